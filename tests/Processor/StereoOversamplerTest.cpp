#include "Processor/StereoOversampler.h"
#include "RestoreAvx2.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

namespace
{
using Vyrn::StereoOversampler;
using FrameworkOversampling = juce::dsp::Oversampling<float>;

// The framework's stage at its highest quality, as the drive used it before.
std::unique_ptr<FrameworkOversampling> makeFrameworkOversampler (int maximumBlockSize)
{
    auto oversampling = std::make_unique<FrameworkOversampling> (2, 1, FrameworkOversampling::filterHalfBandPolyphaseIIR, true, false);
    oversampling->initProcessing ((size_t) maximumBlockSize);
    return oversampling;
}

// The input of one round: blocks of changing sizes up to 96 samples, noise or, every ninth
// round, values tiny enough for the states to be snapped to zero.
juce::AudioBuffer<float> makeRound (juce::Random& random, int round)
{
    const int blockSizes[] = { 96, 1, 33, 64, 2, 95, 17 };
    const int n = blockSizes[round % 7];
    juce::AudioBuffer<float> input (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            input.setSample (ch, i, round % 9 == 8 ? 1e-9f : random.nextFloat() * 2.0f - 1.0f);
    return input;
}

using vyrn::test::RestoreAvx2;

// Both run the same blocks, up, through the same change at the doubled rate, and down; every
// sample must come out bit for bit the same, tiny values snapped to zero included. (This is
// the SSE2 code; the AVX2 code's fused multiply-adds round differently, tested below.)
TEST (StereoOversampler, MatchesTheFrameworkStageExactly)
{
    RestoreAvx2 restore;
    Vyrn::simd::allowAvx2 (false);
    constexpr int maximumBlockSize = 96;
    StereoOversampler ours;
    ours.prepare (maximumBlockSize);
    auto theirs = makeFrameworkOversampler (maximumBlockSize);

    juce::Random random (7);
    for (int round = 0; round < 40; ++round)
    {
        const auto input = makeRound (random, round);
        const int n = input.getNumSamples();
        auto ourOutput = input;
        auto theirOutput = input;

        ours.processUp (ourOutput.getReadPointer (0), ourOutput.getReadPointer (1), n);
        juce::dsp::AudioBlock<float> theirBlock (theirOutput);
        auto theirUp = theirs->processSamplesUp (theirBlock);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2 * n; ++i)
            {
                ASSERT_EQ (ours.getChannel (ch)[i], theirUp.getSample (ch, i)) << "up, round " << round << " channel " << ch << " sample " << i;
                const float changed = std::tanh (3.0f * theirUp.getSample (ch, i));
                ours.getChannel (ch)[i] = changed;
                theirUp.setSample (ch, i, changed);
            }

        ours.processDown (ourOutput.getWritePointer (0), ourOutput.getWritePointer (1), n);
        theirs->processSamplesDown (theirBlock);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (ourOutput.getSample (ch, i), theirOutput.getSample (ch, i)) << "down, round " << round << " channel " << ch << " sample " << i;
    }
}

TEST (StereoOversampler, LeftOnlyDownsamplingLeavesTheRightAlone)
{
    StereoOversampler oversampler;
    oversampler.prepare (16);
    float left[16], right[16];
    for (int i = 0; i < 16; ++i)
        left[i] = right[i] = std::sin (0.3f * (float) i);

    oversampler.processUp (left, left, 16);
    oversampler.processDown (left, nullptr, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (right[i], std::sin (0.3f * (float) i));
}

TEST (StereoOversampler, ResetForgetsThePast)
{
    StereoOversampler oversampler;
    oversampler.prepare (8);
    float loud[8] = { 1, -1, 1, -1, 1, -1, 1, -1 }, silence[8] {};
    oversampler.processUp (loud, loud, 8);
    oversampler.reset();
    oversampler.processUp (silence, silence, 8);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (oversampler.getChannel (0)[i], 0.0f) << i;
}

// The AVX2 code runs the same filters with fused multiply-adds: through the same blocks and
// the same change at the doubled rate it stays within float rounding of the SSE2 code.
TEST (StereoOversampler, BothInstructionSetsAgreeWithinFloatRounding)
{
    if (! Vyrn::simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    RestoreAvx2 restore;
    StereoOversampler sse2, avx2;
    sse2.prepare (96);
    avx2.prepare (96);

    juce::Random random (3);
    for (int round = 0; round < 40; ++round)
    {
        const auto input = makeRound (random, round);
        const int n = input.getNumSamples();
        auto sse2Output = input, avx2Output = input;

        Vyrn::simd::allowAvx2 (false);
        sse2.processUp (input.getReadPointer (0), input.getReadPointer (1), n);
        Vyrn::simd::allowAvx2 (true);
        avx2.processUp (input.getReadPointer (0), input.getReadPointer (1), n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2 * n; ++i)
            {
                ASSERT_NEAR (avx2.getChannel (ch)[i], sse2.getChannel (ch)[i], 1e-6f) << "up, round " << round << " channel " << ch << " sample " << i;
                sse2.getChannel (ch)[i] = avx2.getChannel (ch)[i] = std::tanh (3.0f * sse2.getChannel (ch)[i]);
            }

        Vyrn::simd::allowAvx2 (false);
        sse2.processDown (sse2Output.getWritePointer (0), sse2Output.getWritePointer (1), n);
        Vyrn::simd::allowAvx2 (true);
        avx2.processDown (avx2Output.getWritePointer (0), avx2Output.getWritePointer (1), n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR (avx2Output.getSample (ch, i), sse2Output.getSample (ch, i), 1e-6f) << "down, round " << round << " channel " << ch << " sample " << i;
    }
}
}
