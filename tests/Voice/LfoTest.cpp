/*
 * Tests the LFO's synced rates, start phase, shapes, random shapes, fade-in, slow-rate accuracy,
 * rate cap and zero sample rate. It also checks that renderChunk and the two-LFO renderChunks give
 * exactly what getNextSample gives. The fixture runs at 48 kHz, 1 Hz and full amount. Several
 * tests prepare again at 25600 Hz, where 200 Hz is exactly 128 samples a cycle. Chunk tests copy
 * one LFO after setup and run the copies with forEachInstructionSet, so that each instruction set
 * is compared against the sample-by-sample path.
 */
#include "Voice/Lfo.h"
#include "Voice/RunSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::Lfo;

class LfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lfo.prepare (48000.0);
        lfo.amount = 1.0f;
        lfo.setRate (1.0f);
    }

    float advance (int samples) { return vyrn::test::runSamples (lfo, samples); }

    Lfo lfo;
};

TEST (LfoSync, RatesFromTempoAndDivision)
{
    // At 90 bpm there are 1.5 beats a second, so a 4-beat bar gives 0.375 Hz. A tempo of 0 or
    // below gives 1 Hz, and indices 27 and 99 both give 0.125 Hz at 120 bpm.
    struct Case { int index; float bpm; float hz; };
    const Case cases[] = {
        { 12, 120.0f, 2.0f },                       // 1/4
        { 13, 120.0f, 3.0f },                       // 1/4T
        { 14, 120.0f, 4.0f / 3.0f },                // 1/4D
        { 24, 120.0f, 0.125f },                     // 4 bar
        { 0, 120.0f, 32.0f },                       // 1/64
        { 18, 90.0f, 0.375f },                      // 1 bar
        { 12, 0.0f, 1.0f }, { 0, -1.0f, 1.0f },
        { 25, 120.0f, 2.0f / (16.0f * 0.6666667f) },
        { 26, 120.0f, 2.0f / 24.0f },
        { 27, 120.0f, 0.125f }, { 99, 120.0f, 0.125f },
    };
    for (auto& c : cases)
        EXPECT_NEAR (Lfo::syncedRateHz (c.index, c.bpm), c.hz, c.hz * 1.0e-6f) << c.index << " at " << c.bpm;
}

TEST_F (LfoTest, StartPhaseOfARetriggeredNote)
{
    struct Case { float degrees; float sine; float sawUp; };
    // Saw up is -1 at phase 0, so -90 degrees, which is three quarters of a cycle, gives 0.5.
    // Angles of 450 and -360 wrap to 90 and 0. The tiny negative angle must come out as phase 0,
    // giving -1, not as a phase of 1.
    const Case cases[] = {
        { -90.0f, -1.0f, 0.5f }, { 90.0f, 1.0f, -0.5f }, { 0.0f, 0.0f, -1.0f },
        { 180.0f, 0.0f, 0.0f }, { -180.0f, 0.0f, 0.0f }, { 450.0f, 1.0f, -0.5f },
        { -360.0f, 0.0f, -1.0f }, { -1.0e-6f, 0.0f, -1.0f },
    };
    lfo.retrigger = true;
    for (auto& c : cases)
    {
        lfo.setStartPhaseDegrees (c.degrees);

        lfo.shape = Lfo::sine;
        lfo.noteOn();
        EXPECT_NEAR (lfo.getNextSample(), c.sine, 1.0e-6f) << c.degrees;

        lfo.shape = Lfo::sawUp;
        lfo.noteOn();
        EXPECT_NEAR (lfo.getNextSample(), c.sawUp, 1.0e-6f) << c.degrees;
    }
}

TEST_F (LfoTest, ShapesOverOneCycle)
{
    // 200 Hz at 25600 Hz: 128 samples per cycle, an exact binary increment.
    lfo.prepare (25600.0);
    lfo.setRate (200.0f);
    struct Case { int shape; float at0; float atQuarter; float atHalf; };
    // Shape 9 is none of the named shapes and is expected to give 0 throughout.
    const Case cases[] = {
        { Lfo::sine, 0.0f, 1.0f, 0.0f },
        { Lfo::triangle, -1.0f, 0.0f, 1.0f },
        { Lfo::sawUp, -1.0f, -0.5f, 0.0f },
        { Lfo::sawDown, 1.0f, 0.5f, 0.0f },
        { Lfo::square, 1.0f, 1.0f, -1.0f },
        { 9, 0.0f, 0.0f, 0.0f },
    };
    for (auto& c : cases)
    {
        lfo.reset();
        lfo.shape = c.shape;
        EXPECT_NEAR (lfo.getNextSample(), c.at0, 1.0e-6f) << c.shape;
        EXPECT_NEAR (advance (32), c.atQuarter, 1.0e-6f) << c.shape;
        EXPECT_NEAR (advance (32), c.atHalf, 1.0e-6f) << c.shape;
    }
}

TEST_F (LfoTest, SampleAndHoldAndRandomLineShareTheirValues)
{
    lfo.prepare (25600.0);
    lfo.setRate (200.0f);
    lfo.retrigger = true;

    // Sets the shape and reads its value without advancing, so two shapes can be compared at the
    // same instant.
    auto valueOf = [this] (int shape)
    {
        lfo.shape = shape;
        return lfo.getShapeValue();
    };

    for (int note = 0; note < 20; ++note)
    {
        lfo.noteOn();
        const float held = valueOf (Lfo::sampleAndHold);
        EXPECT_EQ (valueOf (Lfo::randomRamp), held) << "a retriggered line starts at the held value";
        // One cycle at 200 Hz and 25600 Hz is 128 samples, after which a new held value in [-1, 1)
        // is in force.
        advance (128);

        const float cycleHold = valueOf (Lfo::sampleAndHold);
        EXPECT_GE (cycleHold, -1.0f);
        EXPECT_LT (cycleHold, 1.0f);
        EXPECT_EQ (advance (128), cycleHold) << "held for the whole cycle";
        EXPECT_EQ (valueOf (Lfo::randomRamp), cycleHold) << "the line goes on from where the last cycle ended";

        const float target = valueOf (Lfo::sampleAndHold);
        lfo.shape = Lfo::randomRamp;
        // The line moves by at most (target - cycleHold) / 128 a sample, so after 128 samples it
        // is within one step of the target.
        EXPECT_NEAR (advance (128), target, std::abs (target - cycleHold) / 128.0f + 1.0e-6f)
            << "the line reaches the cycle's held value";
    }
}

TEST_F (LfoTest, FadeInRampRestartsWithEveryNote)
{
    // At 0.001 Hz the square stays at 1 over the test, so the output shows the fade alone. The
    // fade rises linearly over 48000 samples, giving 0.25 after 12000 samples and 0.75 after
    // 36000.
    lfo.shape = Lfo::square;
    lfo.setRate (0.001f);
    lfo.setFadeInSeconds (1.0f);

    for (bool retrigger : { false, true })
    {
        lfo.retrigger = retrigger;
        lfo.noteOn();
        EXPECT_EQ (lfo.getNextSample(), 0.0f);
        EXPECT_FLOAT_EQ (advance (12000), 0.25f);
        EXPECT_FLOAT_EQ (advance (24000), 0.75f);
        EXPECT_EQ (advance (12000), 1.0f) << "full amount after 48000 samples";
        EXPECT_EQ (advance (1000), 1.0f);
    }

    // A negative fade time means no fade, so the first sample is already at full amount.
    lfo.setFadeInSeconds (-1.0f);
    lfo.noteOn();
    EXPECT_EQ (lfo.getNextSample(), 1.0f);
}

TEST_F (LfoTest, PhaseStaysOnScheduleAtVerySlowRates)
{
    // At 0.01 Hz and 48 kHz a cycle is 4.8 million samples, so 2.4 million is half a cycle, where
    // saw up is 0. A rate of 0 is raised to 0.001 Hz, so it must land where the second case does.
    struct Case { float hz; int samples; float expectedSawUp; };
    const Case cases[] = {
        { 0.01f, 2400000, 0.0f },    // half a cycle
        { 0.001f, 4800000, -0.8f },  // a tenth of a cycle
        { 0.0f, 4800000, -0.8f },    // held at 0.001 Hz
    };
    lfo.shape = Lfo::sawUp;
    for (auto& c : cases)
    {
        lfo.reset();
        lfo.setRate (c.hz);
        advance (c.samples);
        EXPECT_NEAR (lfo.getNextSample(), c.expectedSawUp, 1.0e-4f) << c.hz;
    }
}

TEST_F (LfoTest, RateIsHeldAt200Hz)
{
    lfo.prepare (25600.0);
    lfo.shape = Lfo::sawUp;
    // 5000 Hz is held to 200 Hz, which is 128 samples a cycle here, so 64 samples is half a cycle.
    lfo.setRate (5000.0f);
    EXPECT_EQ (lfo.getNextSample(), -1.0f);
    EXPECT_EQ (advance (64), 0.0f);
    EXPECT_EQ (advance (64), -1.0f) << "128 samples per cycle";
}

TEST_F (LfoTest, PhaseCarriesOverWithoutRetrigger)
{
    // 12000 samples at 1 Hz and 48 kHz is a quarter cycle. Without retrigger, noteOn keeps the
    // phase, so saw up reads -0.5.
    lfo.shape = Lfo::sawUp;
    advance (12000);
    lfo.noteOn();
    EXPECT_NEAR (lfo.getNextSample(), -0.5f, 1.0e-5f);
}

TEST_F (LfoTest, ZeroSampleRateHoldsStill)
{
    // With a sample rate of 0 the phase does not move, and the fade does not scale the output
    // either: saw up stays at -1.
    lfo.prepare (0.0);
    lfo.shape = Lfo::sawUp;
    lfo.setRate (5.0f);
    lfo.setFadeInSeconds (1.0f);
    EXPECT_EQ (advance (100), -1.0f);
}

// A chunk at a time the LFO gives the very values it gives sample by sample: every shape at a
// slow and a fast rate (several cycles a chunk), through a fade-in and a retrigger.
TEST (LfoChunks, MatchSampleBySampleForEveryShape)
{
    auto render = [] (Lfo& lfo, float* samples, int n) { lfo.renderChunk (samples, n); };

    vyrn::test::forEachInstructionSet ([&] (const char* instructionSet)
    {
        // The loop takes the shape constants from sine to randomRamp as consecutive integers.
        for (int shape = Lfo::sine; shape <= Lfo::randomRamp; ++shape)
        {
            for (float hz : { 0.7f, 200.0f })
            {
                for (float amount : { 0.0f, 0.6f })
                {
                    for (int chunkSize : { 5, Vyrn::maxChunkSize })
                    {
                        Lfo bySample;
                        bySample.prepare (8000.0);
                        bySample.setRandomSeed (3);
                        bySample.shape = shape;
                        bySample.amount = amount;
                        bySample.retrigger = true;
                        bySample.setRate (hz);
                        bySample.setFadeInSeconds (0.02f);
                        bySample.setStartPhaseDegrees (-90.0f);
                        bySample.noteOn();
                        auto byChunk = bySample;

                        EXPECT_TRUE (vyrn::test::chunksMatchSamples (bySample, byChunk, 500, chunkSize, render))
                            << instructionSet << ": shape " << shape << ", " << hz << " Hz, amount " << amount;
                        bySample.noteOn();
                        byChunk.noteOn();
                        EXPECT_TRUE (vyrn::test::chunksMatchSamples (bySample, byChunk, 300, chunkSize, render))
                            << instructionSet << ", retriggered: shape " << shape << ", " << hz << " Hz, amount " << amount;
                    }
                }
            }
        }
    });
}

// Two LFOs rendered together give what each gives alone, sample for sample, and say the same
// about moving: shapes that follow the phase, beside each other and beside a random shape, with
// different rates, fades and amounts (one of them 0).
TEST (LfoChunks, RenderedTogetherMatchRenderedAlone)
{
    struct Setting { int shape; float hz; float amount; float fadeSeconds; };
    const std::pair<Setting, Setting> pairs[] = {
        { { Lfo::sine, 90.0f, 0.8f, 0.0f }, { Lfo::triangle, 200.0f, 0.5f, 0.01f } },
        { { Lfo::sawUp, 0.05f, 1.0f, 0.03f }, { Lfo::square, 170.0f, 0.0f, 0.0f } },
        { { Lfo::sampleAndHold, 120.0f, 0.7f, 0.0f }, { Lfo::sine, 9.0f, 1.0f, 0.0f } },
        { { Lfo::sawDown, 45.0f, 0.3f, 0.0f }, { Lfo::randomRamp, 60.0f, 0.9f, 0.02f } },
    };

    // The two LFOs get different seeds, 5 and 6, so their random values differ.
    auto make = [] (const Setting& setting, juce::int64 seed)
    {
        Lfo lfo;
        lfo.prepare (8000.0);
        lfo.setRandomSeed (seed);
        lfo.shape = setting.shape;
        lfo.amount = setting.amount;
        lfo.setRate (setting.hz);
        lfo.setFadeInSeconds (setting.fadeSeconds);
        lfo.noteOn();
        return lfo;
    };

    vyrn::test::forEachInstructionSet ([&] (const char* instructionSet)
    {
        for (const auto& [firstSetting, secondSetting] : pairs)
        {
            Lfo firstAlone = make (firstSetting, 5), secondAlone = make (secondSetting, 6);
            Lfo firstTogether = firstAlone, secondTogether = secondAlone;
            // The chunks run one after another, so each size continues from the state the previous
            // one left.
            for (int chunkSize : { 1, 7, Vyrn::maxChunkSize, 100 })
            {
                float firstExpected[Vyrn::maxChunkSize], secondExpected[Vyrn::maxChunkSize];
                float firstActual[Vyrn::maxChunkSize], secondActual[Vyrn::maxChunkSize];
                const bool firstMoved = firstAlone.renderChunk (firstExpected, chunkSize);
                const bool secondMoved = secondAlone.renderChunk (secondExpected, chunkSize);
                const auto moved = Lfo::renderChunks (firstTogether, firstActual, secondTogether, secondActual, chunkSize);

                const auto context = ::testing::Message() << instructionSet << ": shapes " << firstSetting.shape << " and "
                                                          << secondSetting.shape << ", chunk of " << chunkSize;
                EXPECT_EQ (moved[0], firstMoved) << context;
                EXPECT_EQ (moved[1], secondMoved) << context;
                for (int i = 0; i < chunkSize; ++i)
                {
                    ASSERT_EQ (firstActual[i], firstExpected[i]) << context << ", sample " << i;
                    ASSERT_EQ (secondActual[i], secondExpected[i]) << context << ", sample " << i;
                }
            }
            // And both carry on from the same phases and the same random values, which every
            // wrap moves on whatever the shape.
            for (auto* lfo : { &firstAlone, &secondAlone, &firstTogether, &secondTogether })
            {
                lfo->shape = Lfo::sampleAndHold;
                lfo->amount = 1.0f;
            }
            for (int i = 0; i < 200; ++i)
            {
                ASSERT_EQ (firstTogether.getNextSample(), firstAlone.getNextSample()) << instructionSet << ", sample " << i;
                ASSERT_EQ (secondTogether.getNextSample(), secondAlone.getNextSample()) << instructionSet << ", sample " << i;
            }
        }
    });
}

TEST_F (LfoTest, ChunksMoveUnlessTheAmountIsZero)
{
    // The fixture's state carries across shapes. A true result comes even for the square, whose
    // level stays the same over 16 samples at 1 Hz, so the flag follows a nonzero amount rather
    // than a change in value.
    float samples[Vyrn::maxChunkSize];
    for (int shape = Lfo::sine; shape <= Lfo::randomRamp; ++shape)
    {
        lfo.shape = shape;
        lfo.amount = 0.0f;
        EXPECT_FALSE (lfo.renderChunk (samples, 16)) << shape;
        EXPECT_EQ (samples[15], 0.0f) << shape;
        lfo.amount = 1.0f;
        EXPECT_TRUE (lfo.renderChunk (samples, 16)) << shape;
    }
}
}
