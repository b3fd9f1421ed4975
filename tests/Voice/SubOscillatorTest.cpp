/*
 * Checks SubOscillator: the octave and its clamp, exact waveform values at known phases, square
 * edges smoothed within one increment, bounded output far above the sample rate, a held phase at
 * rate 0, and renderChunk against getNextSample. The cases show an increment of the base frequency
 * times 2^octave over the sample rate. renderChunk scales each sample by its own gain and must
 * reproduce getNextSample times that gain exactly under each instruction set, including the phase
 * moving on through silent samples.
 */
#include "Voice/RunSamples.h"
#include "Voice/SubOscillator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::SubOscillator;

TEST (SubOscillator, IncrementFollowsOctave)
{
    struct Case { int octave; int expectedOctave; float hz; };
    // Octave is clamped to -2..0: -5 acts as -2 and 3 as 0, so 440 Hz gives 110, 220 or 440 Hz.
    const Case cases[] = { { -2, -2, 110.0f }, { -1, -1, 220.0f }, { 0, 0, 440.0f }, { -5, -2, 110.0f }, { 3, 0, 440.0f } };
    SubOscillator sub;
    sub.prepare (48000.0);
    sub.setBaseFrequency (440.0f);
    for (auto& c : cases)
    {
        sub.setOctave (c.octave);
        EXPECT_EQ (sub.getOctave(), c.expectedOctave);
        EXPECT_FLOAT_EQ (sub.getIncrement(), c.hz / 48000.0f) << c.octave;
    }
}

TEST (SubOscillator, WaveformValuesAtKnownPhases)
{
    // 200 Hz at 25600 Hz: sample k sits at phase k / 128.
    struct Case { int waveform; int sample; float expected; };
    // The first getNextSample gives phase 0, so runSamples (sub, k + 1) reads phase k / 128; 1/128
    // is exact in float, so the phases land exactly and the tolerance can be 1e-6.
    const Case cases[] = {
        { SubOscillator::sine, 0, 0.0f }, { SubOscillator::sine, 32, 1.0f }, { SubOscillator::sine, 96, -1.0f },
        { SubOscillator::triangle, 0, -1.0f }, { SubOscillator::triangle, 32, 0.0f }, { SubOscillator::triangle, 64, 1.0f },
        { SubOscillator::square, 0, 0.0f },     // both edges sit halfway through their step
        { SubOscillator::square, 64, 0.0f },
        { SubOscillator::square, 1, 1.0f }, { SubOscillator::square, 63, 1.0f },
        { SubOscillator::square, 65, -1.0f }, { SubOscillator::square, 127, -1.0f },
        { 3, 10, 0.0f },
    };
    SubOscillator sub;
    sub.prepare (25600.0);
    sub.setOctave (0);
    sub.setBaseFrequency (200.0f);
    for (auto& c : cases)
    {
        sub.waveform = c.waveform;
        // Reset so each case counts its samples from phase 0 after the waveform changes.
        sub.resetPhase();
        EXPECT_NEAR (vyrn::test::runSamples (sub, c.sample + 1), c.expected, 1.0e-6f) << "waveform " << c.waveform << " sample " << c.sample;
    }
}

TEST (SubOscillator, SquareIsSmoothedOnlyNearItsEdges)
{
    SubOscillator sub;
    sub.prepare (48000.0);
    sub.setOctave (-2);
    sub.setBaseFrequency (220.0f);   // 55 Hz: about 873 samples per cycle
    sub.waveform = SubOscillator::square;

    // dt is 55 / 48000, about 0.00115; a float phase kept alongside tells which samples fall
    // within one increment of the edges at 0 and 0.5.
    const float dt = sub.getIncrement();
    float phase = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const float value = sub.getNextSample();
        const bool nearEdge = phase < dt || phase > 1.0f - dt || std::abs (phase - 0.5f) < dt;
        if (! nearEdge)
            EXPECT_EQ (std::abs (value), 1.0f) << "phase " << phase;
        // Near the edges the smoothed value may lie anywhere between, but never beyond 1.
        EXPECT_LE (std::abs (value), 1.0f);
        phase += dt;
        phase -= std::floor (phase);
    }
}

TEST (SubOscillator, StaysBoundedAboveTheSampleRate)
{
    for (int waveform : { SubOscillator::sine, SubOscillator::triangle, SubOscillator::square })
    {
        SubOscillator sub;
        sub.prepare (48000.0);
        sub.setOctave (0);
        // 200 kHz at 48 kHz is an increment of about 4.2 cycles per sample; the test asks only
        // that every waveform stay within 2.
        sub.setBaseFrequency (200000.0f);
        sub.waveform = waveform;
        for (int i = 0; i < 10000; ++i)
        {
            const float value = sub.getNextSample();
            ASSERT_TRUE (std::abs (value) <= 2.0f) << "waveform " << waveform << " sample " << i;
        }
    }
}

TEST (SubOscillator, ZeroSampleRateHoldsThePhase)
{
    SubOscillator sub;
    sub.prepare (0.0);
    sub.waveform = SubOscillator::triangle;
    // Rate 0 gives an increment of 0, so the phase stays at 0 and the triangle holds its lowest
    // value, -1.
    EXPECT_EQ (sub.getIncrement(), 0.0f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (sub.getNextSample(), -1.0f);
}

// A chunk at a time the sub oscillator gives the very samples it gives one by one, each times
// its gain; a sample at gain 0 is silent but moves the phase on.
TEST (SubOscillator, ChunksMatchSampleBySample)
{
    float gains[Vyrn::maxChunkSize];
    for (int i = 0; i < Vyrn::maxChunkSize; ++i)
        gains[i] = i % 7 == 3 ? 0.0f : 0.25f * (float) (i % 5);

    vyrn::test::forEachInstructionSet ([&] (const char* instructionSet)
    {
        for (int waveform : { (int) SubOscillator::sine, (int) SubOscillator::triangle, (int) SubOscillator::square, 3 })
        {
            for (int chunkSize : { 6, Vyrn::maxChunkSize })
            {
                SubOscillator bySample;
                bySample.prepare (8000.0);
                bySample.waveform = waveform;
                bySample.setBaseFrequency (430.0f);   // several cycles a chunk
                // A copy, so both units start from identical phase and settings.
                auto byChunk = bySample;

                for (int done = 0; done < 600; done += chunkSize)
                {
                    float samples[Vyrn::maxChunkSize];
                    // With chunks of 6 only gains 0..5 are used each time, and 600 samples are
                    // exactly 100 chunks.
                    byChunk.renderChunk (samples, gains, chunkSize);
                    for (int i = 0; i < chunkSize; ++i)
                    {
                        const float expected = bySample.getNextSample() * gains[i];
                        // At gain 0 the chunk must hold exactly zero whatever getNextSample gave,
                        // yet the next sample must still match.
                        ASSERT_EQ (samples[i], gains[i] > 0.0f ? expected : 0.0f)
                            << instructionSet << ": waveform " << waveform << ", sample " << done + i;
                    }
                }
            }
        }
    });

    SubOscillator silent;
    silent.prepare (8000.0);
    // Per the message below the sub runs at 500 Hz, an increment of 1/16 at 8 kHz, so eight silent
    // samples move it to phase 0.5, where the triangle reads +1.
    silent.setBaseFrequency (1000.0f);
    const float noGains[8] {};
    float samples[8];
    silent.renderChunk (samples, noGains, 8);
    EXPECT_EQ (samples[7], 0.0f);
    silent.waveform = SubOscillator::triangle;
    EXPECT_EQ (silent.getNextSample(), 1.0f) << "half a cycle of the 500 Hz sub moved on in silence";
}
}
