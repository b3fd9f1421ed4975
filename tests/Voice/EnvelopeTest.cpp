/*
 * Tests the envelope's stage timing, curve shapes, velocity scaling, setter limits and chunked
 * rendering by driving it with noteOn, noteOff and setters and reading its level. The fixture
 * prepares it at 48 kHz with a linear curve, 10 ms attack, 100 ms decay, 0.5 sustain and 100 ms
 * release. advance runs a given number of samples and returns the last one. Free-standing tests
 * build their own envelopes, mostly at 1 or 8 kHz so that stage lengths come out as small whole
 * sample counts.
 */
#include "Voice/Envelope.h"
#include "Voice/RunSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace
{
using Vyrn::Envelope;

class EnvelopeTest : public ::testing::Test
{
protected:
    // At 48 kHz these times give 480 attack samples and 4800 decay and release samples, the counts
    // the tests below check against.
    void SetUp() override
    {
        envelope.prepare (48000.0);
        envelope.setCurve (Envelope::linear);
        envelope.setAttack (0.01f);
        envelope.setDecay (0.1f);
        envelope.setSustain (0.5f);
        envelope.setRelease (0.1f);
    }

    // Runs until the stage changes; returns the last sample and counts the samples taken.
    float finishStage (int& samples)
    {
        // The stage is read once, so the loop stops right after the sample whose step changed it,
        // and that sample is included in the count. The cap of 1000000 ends the loop if a stage
        // never finishes.
        const auto stage = envelope.getStage();
        float value = 0.0f;
        for (samples = 0; envelope.getStage() == stage && samples < 1000000; ++samples)
            value = envelope.getNextSample();
        return value;
    }

    // The tests read its result as the level after the last of the given samples.
    float advance (int samples) { return vyrn::test::runSamples (envelope, samples); }

    Envelope envelope;
};

TEST_F (EnvelopeTest, LinearAttackPeaksAtItsLastSample)
{
    envelope.noteOn (1.0f);

    // The first attack sample is already one step of 1/480 above 0, not 0 itself.
    EXPECT_NEAR (advance (1), 1.0f / 480.0f, 1.0e-7f);
    EXPECT_NEAR (advance (239), 0.5f, 1.0e-5f);
    EXPECT_LT (advance (239), 1.0f);
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::attack);

    // Exact equality: the 480th sample must land on the peak itself, not just near it, before the
    // stage turns to decay.
    EXPECT_EQ (advance (1), 1.0f);   // sample 480
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::decay);
    EXPECT_LT (advance (1), 1.0f);   // the decay moves on its first sample
}

// An attack of 0 is raised to 0.0001 s, which is 5 samples at 48 kHz, so the peak comes after 5
// samples. Then 2400 samples is half of the 4800-sample decay. The exponential expectation is the
// curve (1 - e^(-5t)) / (1 - e^(-5)) at t = 0.5, and the logarithmic one uses (e^(5t) - 1) / (e^5
// - 1). Curve 7 is none of the named curves and is expected to fall linearly.
TEST_F (EnvelopeTest, CurveMidpoints)
{
    // Decay from 1 to 0.5 over 4800 samples, read at its midpoint.
    struct Case { int curve; float expected; };
    const Case cases[] = {
        { Envelope::linear, 0.75f },
        { Envelope::exponential, 1.0f - 0.5f * (1.0f - std::exp (-2.5f)) / (1.0f - std::exp (-5.0f)) },  // about 0.54
        { Envelope::logarithmic, 1.0f - 0.5f * (std::exp (2.5f) - 1.0f) / (std::exp (5.0f) - 1.0f) },
        { 7, 0.75f },
    };
    for (auto& c : cases)
    {
        envelope.reset();
        envelope.setCurve (c.curve);
        envelope.setAttack (0.0f);
        envelope.noteOn (1.0f);
        EXPECT_EQ (advance (5), 1.0f);
        EXPECT_NEAR (advance (2400), c.expected, 2.0e-4f) << "curve " << c.curve;
    }
    // Both shaped curves map 1 to 1, so a stage shaped by them still ends on its target.
    EXPECT_NEAR (Envelope::applyCurve (Envelope::exponential, 1.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (Envelope::applyCurve (Envelope::logarithmic, 1.0f), 1.0f, 1.0e-6f);
}

// The cases fit a peak of 1 - s + s * v, with velocity v and sensitivity s each held to [0, 1].
// For example, v 0 and s 0.25 give 0.75, v 2 acts as 1, v -1 acts as 0, and s 3 acts as 1, so v
// 0.5 gives 0.5.
TEST_F (EnvelopeTest, VelocityScalesPeakAndSustain)
{
    struct Case { float velocity; float sensitivity; float peak; };
    const Case cases[] = {
        { 0.5f, 1.0f, 0.5f }, { 0.5f, 0.0f, 1.0f }, { 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f },
        { 0.0f, 0.25f, 0.75f }, { 1.0f, 1.0f, 1.0f }, { 2.0f, 1.0f, 1.0f }, { -1.0f, 1.0f, 0.0f },
        { 0.5f, 3.0f, 0.5f },
    };
    for (auto& c : cases)
    {
        envelope.reset();
        envelope.setAttack (0.0f);
        envelope.setDecay (0.0f);
        envelope.setVelocitySensitivity (c.sensitivity);
        envelope.noteOn (c.velocity);
        EXPECT_FLOAT_EQ (advance (5), c.peak) << c.velocity << ", " << c.sensitivity;
        // With attack and decay each raised to 5 samples, six more samples reach the sustain,
        // which is scaled by the same peak.
        EXPECT_FLOAT_EQ (advance (6), c.peak * 0.5f) << "sustain level";
    }
}

// The decay falls from the velocity-scaled peak to the velocity-scaled sustain, every sample
// of it on the line between them, sample by sample and a chunk at a time.
TEST (EnvelopeDecay, FallsToTheVelocityScaledSustain)
{
    // At 1 kHz the attack is one sample and the decay four. Velocity 0.5 at full sensitivity gives
    // a peak of 0.5 and a sustain of 0.5 * 0.5 = 0.25, so the decay steps down by 0.0625 a sample.
    const float expected[] = { 0.5f, 0.4375f, 0.375f, 0.3125f, 0.25f, 0.25f };
    constexpr int length = (int) std::size (expected);

    auto makeEnvelope = []
    {
        Envelope envelope;
        envelope.prepare (1000.0);
        envelope.setCurve (Envelope::linear);
        envelope.setAttack (0.001f);
        envelope.setDecay (0.004f);
        envelope.setSustain (0.5f);
        envelope.setVelocitySensitivity (1.0f);
        envelope.noteOn (0.5f);
        return envelope;
    };

    auto bySample = makeEnvelope();
    for (int i = 0; i < length; ++i)
        EXPECT_FLOAT_EQ (bySample.getNextSample(), expected[i]) << "sample " << i;
    EXPECT_EQ (bySample.getStage(), Envelope::Stage::sustain);

    auto byChunk = makeEnvelope();
    float chunk[length];
    // The whole run goes into one chunk, so the changes from attack to decay and from decay to
    // sustain both fall inside it.
    byChunk.renderChunk (chunk, length);
    for (int i = 0; i < length; ++i)
        EXPECT_FLOAT_EQ (chunk[i], expected[i]) << "chunk sample " << i;
}

// After 144 of the 480 attack samples the level is 144 / 480 = 0.3. The release falls from there
// to 0 over 4800 samples in steps of level / 4800, so it is at half the level after 2400 samples.
TEST_F (EnvelopeTest, NoteOffDuringAttackReleasesFromTheCurrentLevel)
{
    envelope.noteOn (1.0f);
    const float level = advance (144);
    EXPECT_NEAR (level, 0.3f, 1.0e-5f);

    envelope.noteOff();
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::release);
    EXPECT_NEAR (advance (1), level - level / 4800.0f, 1.0e-6f);
    EXPECT_NEAR (advance (2399), level * 0.5f, 1.0e-4f);

    // A new note restarts the attack from here, without a jump to 0.
    const float before = envelope.getOutput();
    // The new attack rises from the current level to 1 in 480 equal steps of (1 - before) / 480.
    envelope.noteOn (1.0f);
    EXPECT_NEAR (advance (1), before + (1.0f - before) / 480.0f, 1.0e-6f);

    // This release starts from a higher level than the first one yet still takes 4800 samples, so
    // its length does not depend on where it starts.
    envelope.noteOff();
    int samples = 0;
    EXPECT_EQ (finishStage (samples), 0.0f);
    EXPECT_NEAR (samples, 4800, 1) << "the stage length is fixed at entry";
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::idle);
}

// A noteOff with no note playing leaves the output at 0.
TEST_F (EnvelopeTest, NoteOffWhileIdleStaysIdle)
{
    envelope.noteOff();
    EXPECT_FALSE (envelope.isActive());
    EXPECT_EQ (advance (10), 0.0f);
}

// Five samples of attack plus 2400 of decay put the envelope halfway down the decay when the
// sustain is changed.
TEST_F (EnvelopeTest, SustainFollowsLiveButDecayTargetIsFixedAtEntry)
{
    envelope.setAttack (0.0f);
    envelope.noteOn (1.0f);
    advance (5 + 2400);   // the attack and half the decay
    envelope.setSustain (0.0f);
    int samples = 0;
    EXPECT_EQ (finishStage (samples), 0.5f) << "the decay keeps the target it entered with";
    EXPECT_NEAR (samples, 2400, 1);
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::sustain);
    EXPECT_EQ (advance (1), 0.0f) << "the sustain stage reads the new level";

    envelope.setSustain (0.25f);
    EXPECT_EQ (advance (1), 0.25f);
}

// The test reads the public fields directly. Times below 0.0001 s are raised to it, sustain is
// capped at 1 and sensitivity is floored at 0.
TEST_F (EnvelopeTest, SettersClamp)
{
    envelope.setAttack (-1.0f);
    envelope.setDecay (0.0f);
    envelope.setRelease (0.00005f);
    envelope.setSustain (1.5f);
    envelope.setVelocitySensitivity (-0.5f);
    EXPECT_EQ (envelope.attack, 0.0001f);
    EXPECT_EQ (envelope.decay, 0.0001f);
    EXPECT_EQ (envelope.release, 0.0001f);
    EXPECT_EQ (envelope.sustain, 1.0f);
    EXPECT_EQ (envelope.velocitySensitivity, 0.0f);
}

TEST_F (EnvelopeTest, ShortestStageLastsAtLeastOneSample)
{
    // 0.0001 s: 4.8 samples at 48 kHz, less than one at 8 kHz.
    struct Case { double sampleRate; int samplesToPeak; };
    // The counts fit the stage length rounded up with a minimum of one sample: 4.8 gives 5, 4.41
    // gives 5, 9.6 gives 10 and 0.8 gives 1.
    const Case cases[] = { { 48000.0, 5 }, { 44100.0, 5 }, { 96000.0, 10 }, { 8000.0, 1 } };
    for (auto& c : cases)
    {
        envelope.prepare (c.sampleRate);
        envelope.setAttack (0.0f);
        envelope.noteOn (1.0f);
        EXPECT_LT (advance (c.samplesToPeak - 1), 1.0f) << c.sampleRate;
        EXPECT_EQ (advance (1), 1.0f) << c.sampleRate;
        EXPECT_EQ (envelope.getStage(), Envelope::Stage::decay) << c.sampleRate;
    }
}

// With a sample rate of 0 each stage lasts one sample. The attack reaches 1, the decay reaches the
// 0.5 sustain on the next sample, and the release reaches 0 and goes idle after one.
TEST_F (EnvelopeTest, ZeroSampleRateStillEndsEveryStage)
{
    envelope.prepare (0.0);
    envelope.noteOn (1.0f);
    EXPECT_EQ (advance (1), 1.0f);
    EXPECT_EQ (advance (1), 0.5f);
    envelope.noteOff();
    EXPECT_EQ (advance (1), 0.0f);
    EXPECT_FALSE (envelope.isActive());
}

// A chunk at a time the envelope gives the very levels it gives sample by sample: through
// every stage and curve, with stages that end inside a chunk, a sustain change, a release
// and a retrigger in the middle of a stage, and a one-sample attack.
TEST (EnvelopeChunks, MatchSampleBySampleThroughEveryStageAndCurve)
{
    // Hands renderChunk to chunksMatchSamples as the chunked path, which is compared against
    // bySample run one sample at a time.
    auto render = [] (Envelope& envelope, float* samples, int n) { envelope.renderChunk (samples, n); };

    for (int curve : { Envelope::linear, Envelope::exponential, Envelope::logarithmic })
    {
        // A chunk size of 13 divides none of the stage lengths 80, 160 and 120, so stages end
        // inside chunks.
        for (int chunkSize : { 1, 3, 4, 13, Vyrn::maxChunkSize })
        {
            // At 8 kHz: attack 80 samples, decay 160, release 120; the shortest stage is one sample.
            Envelope bySample;
            bySample.prepare (8000.0);
            bySample.setCurve (curve);
            bySample.setAttack (0.01f);
            bySample.setDecay (0.02f);
            bySample.setSustain (0.4f);
            bySample.setRelease (0.015f);
            bySample.setVelocitySensitivity (0.5f);
            // byChunk starts as a copy of bySample, so any later difference comes from the way the
            // two are rendered.
            auto byChunk = bySample;

            // Each change goes to both envelopes between comparisons, so the two stay in step.
            auto both = [&] (auto&& change)
            {
                change (bySample);
                change (byChunk);
            };
            auto expectSameFor = [&] (int samples, const char* what)
            {
                EXPECT_TRUE (vyrn::test::chunksMatchSamples (bySample, byChunk, samples, chunkSize, render))
                    << what << ", curve " << curve;
            };

            expectSameFor (50, "idle");
            both ([] (Envelope& e) { e.noteOn (0.8f); });
            expectSameFor (400, "attack, decay, sustain");
            both ([] (Envelope& e) { e.setSustain (0.7f); });
            expectSameFor (50, "a new sustain level");
            both ([] (Envelope& e) { e.noteOff(); });
            expectSameFor (60, "half a release");
            both ([] (Envelope& e) { e.noteOn (0.3f); });
            expectSameFor (30, "an attack from the release's level");
            both ([] (Envelope& e) { e.noteOff(); });
            expectSameFor (200, "a release from the middle of the attack, then idle");
            both ([] (Envelope& e) { e.setAttack (0.0f); e.noteOn (1.0f); });
            expectSameFor (300, "a one-sample attack");
        }
    }
}

// renderChunk returns true for chunks that run attack, decay or release, and false for chunks
// spent wholly in idle or sustain, where every sample holds one level.
TEST (EnvelopeChunks, TheLevelHoldsThroughSustainAndIdle)
{
    Envelope envelope;
    envelope.prepare (8000.0);
    envelope.setAttack (0.001f);   // 8 samples
    envelope.setDecay (0.001f);
    envelope.setSustain (0.25f);
    envelope.setRelease (0.001f);
    float samples[Vyrn::maxChunkSize];

    EXPECT_FALSE (envelope.renderChunk (samples, 10));
    EXPECT_EQ (samples[9], 0.0f);

    envelope.noteOn (1.0f);
    // At 8 kHz each 1 ms stage is 8 samples, so attack and decay take 16 of the 20 samples.
    EXPECT_TRUE (envelope.renderChunk (samples, 20)) << "attack and decay end inside the chunk";
    EXPECT_EQ (samples[19], 0.25f);
    EXPECT_EQ (envelope.getStage(), Envelope::Stage::sustain);
    EXPECT_FALSE (envelope.renderChunk (samples, 20));
    EXPECT_EQ (samples[0], 0.25f);
    EXPECT_EQ (samples[19], 0.25f);

    envelope.noteOff();
    EXPECT_TRUE (envelope.renderChunk (samples, 20));
    EXPECT_EQ (samples[19], 0.0f);
    EXPECT_FALSE (envelope.isActive());
    EXPECT_FALSE (envelope.renderChunk (samples, 1));
}
}
