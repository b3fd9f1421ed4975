/*
 * Tests the stereo chorus by reading its internal fields directly: line lengths per sample rate,
 * tap placement and averaging, the equal-power mix, the depth sweep, the cubic delay read and mono
 * handling. Two tests rebuild the output sample by sample from those fields and require the block
 * code to match, and one compares the AVX2 and SSE2 paths. Depth and mix set before prepare are
 * where the smoothers start; values set after prepare become targets the smoothers glide toward.
 */
#include "EffectTestHelpers.h"
#include "Processor/ChorusEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::ChorusEffect;

// A chorus at 48 kHz whose smoothers start settled on the given depth and mix.
ChorusEffect makeChorus (float depth, float mix, int numVoices = 2, float spread = 1.0f)
{
    ChorusEffect chorus;
    chorus.setDepth (depth);
    chorus.setMix (mix);
    chorus.setNumVoices (numVoices);
    chorus.setSpread (spread);
    // prepare comes last so that the smoothed depth and mix start on the values just set instead
    // of gliding toward them.
    chorus.prepare (48000.0);
    return chorus;
}

TEST (ChorusEffect, LineLengthsFollowTheRate)
{
    struct Case { double rate; int bufferSize; float baseDelay, depthSamples; };
    // The base delay is 12 ms and the depth 6 ms in samples: 44100 x 0.012 = 529.2 and 44100 x
    // 0.006 = 264.6. Each buffer is longer than the deepest read of 18 ms, which at 48 kHz is 864
    // samples against 1059.
    const Case cases[] = {
        { 44100.0, 974, 529.2f, 264.6f },
        { 48000.0, 1059, 576.0f, 288.0f },
        { 96000.0, 2115, 1152.0f, 576.0f },
    };

    for (const auto& c : cases)
    {
        ChorusEffect chorus;
        chorus.prepare (c.rate);
        EXPECT_EQ (chorus.bufferSize, c.bufferSize) << c.rate;
        EXPECT_EQ ((int) chorus.bufferLeft.size(), c.bufferSize) << c.rate;
        EXPECT_EQ ((int) chorus.bufferRight.size(), c.bufferSize) << c.rate;
        EXPECT_FLOAT_EQ (chorus.baseDelaySamples, c.baseDelay) << c.rate;
        EXPECT_FLOAT_EQ (chorus.depthSamples, c.depthSamples) << c.rate;
    }
}

// Depth 0 holds every tap at 12 ms; the sides average their taps and the spread blends them.
TEST (ChorusEffect, ImpulseReturnsAfterTwelveMilliseconds)
{
    struct Case { int numVoices; float spread, left, right; };
    // The left output is (sumL - mid) x spread + mid, with mid the mean of both sides. An impulse
    // on the left only gives sumL 1, sumR 0 and mid 0.5, so spread 0.5 yields 0.75 and 0.25.
    const Case cases[] = {
        { 2, 1.0f, 1.0f, 0.0f },
        { 2, 0.0f, 0.5f, 0.5f },
        { 2, 0.5f, 0.75f, 0.25f },
        { 3, 1.0f, 1.0f, 0.0f },   // two left taps averaged
        { 4, 1.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto chorus = makeChorus (0.0f, 1.0f, c.numVoices, c.spread);
        juce::AudioBuffer<float> buffer (2, 1000);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        chorus.process (buffer);

        for (int i = 0; i < 1000; ++i)
        {
            // 12 ms at 48 kHz is sample 576, and with depth 0 nothing is smeared around it.
            const bool echo = i == 576;
            EXPECT_NEAR (buffer.getSample (0, i), echo ? c.left : 0.0f, 1e-6f) << c.numVoices << " voices, sample " << i;
            EXPECT_NEAR (buffer.getSample (1, i), echo ? c.right : 0.0f, 1e-6f) << c.numVoices << " voices, sample " << i;
        }
    }
}

TEST (ChorusEffect, OddTapsReadTheRightLine)
{
    // With three voices, taps 0 and 2 read the left line and tap 1 reads the right, so an impulse
    // on the right channel alone reaches only the right output.
    auto chorus = makeChorus (0.0f, 1.0f, 3, 1.0f);
    juce::AudioBuffer<float> buffer (2, 600);
    buffer.clear();
    buffer.setSample (1, 0, 1.0f);
    chorus.process (buffer);

    EXPECT_NEAR (buffer.getSample (0, 576), 0.0f, 1e-6f);
    EXPECT_NEAR (buffer.getSample (1, 576), 1.0f, 1e-6f);   // the single right tap is not halved
}

TEST (ChorusEffect, MixIsEqualPower)
{
    struct Case { float mix, settled; };
    // The mix angle is mix x pi / 2, with the wet signal scaled by its sine and the dry by its
    // cosine. With a settled constant input of 1 the wet signal also reads 1, so mix 0.5 sums to 2
    // x 0.7071 and mix 1 leaves only the wet signal.
    const Case cases[] = {
        { 0.5f, 2.0f * std::sqrt (0.5f) },   // dry and wet both at 0.7071
        { 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto chorus = makeChorus (0.0f, c.mix);
        juce::AudioBuffer<float> buffer (2, 1000);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 1000);
        chorus.process (buffer);
        EXPECT_NEAR (buffer.getSample (0, 999), c.settled, 1e-5f) << c.mix;
        EXPECT_NEAR (buffer.getSample (1, 999), c.settled, 1e-5f) << c.mix;
    }
}

TEST (ChorusEffect, SettledMixZeroLeavesBufferUntouched)
{
    auto chorus = makeChorus (0.3f, 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, std::sin ((float) i * 0.1f));
        buffer.setSample (1, i, std::cos ((float) i * 0.1f));
    }
    const auto input = buffer;
    chorus.process (buffer);

    // A settled mix of zero must return the input bit for bit and must not advance the write
    // index.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
    EXPECT_EQ (chorus.writeIndex, 0);
}

TEST (ChorusEffect, DepthSweepsBetweenSixAndEighteenMilliseconds)
{
    // A ramp makes each output sample tell the delay it was read at.
    auto chorus = makeChorus (1.0f, 1.0f);
    // At 20 Hz one sweep takes 2400 samples, so the 9600 samples span four full sweeps.
    chorus.setRate (20.0f);
    juce::AudioBuffer<float> buffer (2, 9600);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 9600; ++i)
            buffer.setSample (ch, i, (float) i);
    chorus.process (buffer);

    float shortest = 1e9f, longest = 0.0f;
    // Starting at 1000 skips the first 864 samples, where a tap can reach back to before the first
    // written sample.
    for (int i = 1000; i < 9600; ++i)
    {
        const float delay = (float) i - buffer.getSample (0, i);
        shortest = juce::jmin (shortest, delay);
        longest = juce::jmax (longest, delay);
    }
    // Depth 1 swings the 576-sample base by 288 either way, giving 288 to 864 samples, which is 6
    // to 18 ms.
    EXPECT_NEAR (shortest, 288.0f, 0.5f);
    EXPECT_NEAR (longest, 864.0f, 0.5f);
}

TEST (ChorusEffect, CubicReadIsExactOnSamplesAndLinesAndWraps)
{
    ChorusEffect chorus;
    chorus.prepare (48000.0);
    std::vector<float> line ((size_t) chorus.bufferSize);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = (float) i;
    // Reads count back from the write index: a delay of 100 from 500 lands on 400, and a delay of
    // 600 wraps to bufferSize - 100.
    chorus.writeIndex = 500;

    EXPECT_FLOAT_EQ (chorus.readCubic (line, 100.0f), 400.0f);
    EXPECT_FLOAT_EQ (chorus.readCubic (line, 100.5f), 399.5f);   // Catmull-Rom keeps a ramp straight
    EXPECT_FLOAT_EQ (chorus.readCubic (line, 600.0f), (float) chorus.bufferSize - 100.0f);
    // An empty line reads as silence.
    EXPECT_EQ (chorus.readCubic ({}, 10.0f), 0.0f);
}

TEST (ChorusEffect, MonoBufferFeedsBothLinesAndWritesOnlyItsChannel)
{
    auto fill = [] (juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, std::sin ((float) i * 0.05f));
    };

    auto monoChorus = makeChorus (0.5f, 0.7f, 2, 0.3f);
    auto stereoChorus = makeChorus (0.5f, 0.7f, 2, 0.3f);
    juce::AudioBuffer<float> mono (1, 2000), stereo (2, 2000);
    fill (mono);
    fill (stereo);
    // The mono channel must come out as the stereo left channel of an identical input, and its
    // right line must hold the same samples, so the single channel feeds both lines.
    monoChorus.process (mono);
    stereoChorus.process (stereo);

    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
    EXPECT_EQ (monoChorus.bufferRight, stereoChorus.bufferRight);
}

TEST (ChorusEffect, RateClampsAndSetsTheIncrement)
{
    struct Case { float hz, rate; };
    const Case cases[] = { { 50.0f, 20.0f }, { 0.0f, 0.01f }, { 2.0f, 2.0f } };

    for (const auto& c : cases)
    {
        ChorusEffect chorus;
        chorus.prepare (48000.0);
        chorus.setRate (c.hz);
        // Rates clamp to the range 0.01 to 20 Hz, and the phase moves by rate / sampleRate each
        // sample.
        EXPECT_EQ (chorus.rate, c.rate) << c.hz;
        EXPECT_FLOAT_EQ (chorus.phaseIncrement, c.rate / 48000.0f) << c.hz;
    }
}

// The block processing runs the taps side by side and works out a chunk's delays ahead; it
// must sound as the chorus does sample by sample through its own cubic read.
TEST (ChorusEffect, BlocksSoundAsTheTapsSampleBySample)
{
    struct Case { double rate; int numVoices; float rateHz; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 4, 0.5f, { 512 } },
        { 44100.0, 3, 20.0f, { 1, 63, 64, 65, 1000 } },
        { 96000.0, 2, 3.0f, { 7, 256 } },
    };

    for (const auto& c : cases)
    {
        // One chorus runs through the block code, and the other is stepped by hand below from its
        // own fields.
        ChorusEffect blocks, taps;
        for (auto* chorus : { &blocks, &taps })
        {
            chorus->setNumVoices (c.numVoices);
            chorus->setSpread (0.7f);
            chorus->setDepth (0.9f);
            chorus->setMix (0.6f);
            chorus->prepare (c.rate);
            chorus->setRate (c.rateHz);
            chorus->setMix (1.0f);   // the mix glides from 0.6
        }

        const int length = 12000;
        juce::AudioBuffer<float> input (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                input.setSample (ch, i, 0.6f * std::sin (0.05f * (float) i + (float) ch) + 0.3f * std::sin (0.21f * (float) i));
        auto processed = input;
        // A block size of 1 forces single-sample blocks, and 63, 64 and 65 sit either side of 64,
        // so block boundaries fall at different offsets.
        vyrn::test::processInBlocks (blocks, processed, c.blockSizes);

        for (int i = 0; i < length; ++i)
        {
            // Each sample first moves the smoothed depth and mix one step toward their targets,
            // then writes the input before any tap reads.
            taps.depthSmoothed += (taps.depth - taps.depthSmoothed) * taps.smoothCoeff;
            taps.mixSmoothed += (taps.mix - taps.mixSmoothed) * taps.smoothCoeff;
            const float xL = input.getSample (0, i), xR = input.getSample (1, i);
            taps.bufferLeft[(size_t) taps.writeIndex] = xL;
            taps.bufferRight[(size_t) taps.writeIndex] = xR;

            float sumL = 0.0f, sumR = 0.0f;
            for (int k = 0; k < c.numVoices; ++k)
            {
                auto& phase = taps.phases[(size_t) k];
                // Each tap's delay is the base plus its sine swing scaled by the smoothed depth;
                // even taps read the left line and odd taps read the right.
                const float d = std::sin (juce::MathConstants<float>::twoPi * phase) * taps.depthSmoothed * taps.depthSamples + taps.baseDelaySamples;
                (k % 2 == 0 ? sumL : sumR) += taps.readCubic (k % 2 == 0 ? taps.bufferLeft : taps.bufferRight, d);
                phase += taps.phaseIncrement;
                if (phase >= 1.0f)
                    phase -= 1.0f;
            }
            // Each side is the mean of its own taps; with three voices that is two taps on the
            // left and one on the right.
            sumL /= (float) ((c.numVoices + 1) / 2);
            sumR /= (float) (c.numVoices / 2);

            const float mid = (sumL + sumR) * 0.5f;
            const float angle = taps.mixSmoothed * juce::MathConstants<float>::halfPi;
            // The spread widens each side about the mid, and then the equal-power mix blends in
            // the dry input.
            input.setSample (0, i, std::sin (angle) * ((sumL - mid) * taps.spread + mid) + std::cos (angle) * xL);
            input.setSample (1, i, std::sin (angle) * ((sumR - mid) * taps.spread + mid) + std::cos (angle) * xR);
            taps.writeIndex = (taps.writeIndex + 1) % taps.bufferSize;
        }

        // The tolerance allows for rounding differences between the block sums and the
        // hand-stepped sums, while the phases and the write index must match exactly.
        vyrn::test::expectSamplesNear (processed, input, 5e-5f, std::to_string (c.rate) + " Hz");
        EXPECT_EQ (blocks.phases, taps.phases);
        EXPECT_EQ (blocks.writeIndex, taps.writeIndex);
    }
}

// The AVX2 code reads eight samples of a tap at once and works out two samples' sines at a
// time, with fused multiply-adds: it must sound as the SSE2 code does to within float
// rounding, down to rates too low for groups of eight, and leave the taps where it does.
TEST (ChorusEffect, BothInstructionSetsSoundAlike)
{
    if (! Vyrn::simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    struct Case { double rate; int numChannels, numVoices; float rateHz; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 2, 4, 0.5f, { 512 } },
        { 44100.0, 1, 3, 20.0f, { 1, 63, 64, 65, 1000 } },
        { 96000.0, 2, 2, 3.0f, { 7, 256 } },
        { 1000.0, 2, 4, 5.0f, { 33 } },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> input (c.numChannels, 12000);
        for (int ch = 0; ch < c.numChannels; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (ch, i, 0.6f * std::sin (0.05f * (float) i + (float) ch) + 0.3f * std::sin (0.21f * (float) i));

        // The counter gives each run of the lambda its own instance, in the order the helper makes
        // the runs, so both runs start from untouched state.
        ChorusEffect states[2];
        int run = 0;
        const auto [sse2, avx2] = vyrn::test::renderWithBothInstructionSets ([&]
        {
            auto& chorus = states[run++];
            chorus.setNumVoices (c.numVoices);
            chorus.setSpread (0.7f);
            // The values set before prepare are where the smoothers start.
            chorus.setDepth (0.2f);
            chorus.setMix (0.6f);
            chorus.prepare (c.rate);
            chorus.setRate (c.rateHz);
            chorus.setDepth (0.9f);   // depth and mix glide
            chorus.setMix (1.0f);
            auto output = input;
            vyrn::test::processInBlocks (chorus, output, c.blockSizes);
            return output;
        });

        // 2e-6 allows for fused multiply-adds rounding differently, while the tap phases, the
        // write index and the smoothed depth must still agree exactly.
        vyrn::test::expectSamplesNear (avx2, sse2, 2e-6f, std::to_string (c.rate) + " Hz");
        EXPECT_EQ (states[1].phases, states[0].phases);
        EXPECT_EQ (states[1].writeIndex, states[0].writeIndex);
        EXPECT_EQ (states[1].depthSmoothed, states[0].depthSmoothed);
    }
}
}
