#include "Processor/StereoOversampler.h"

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

// Both run the same blocks, up, through the same change at the doubled rate, and down; every
// sample must come out bit for bit the same, tiny values snapped to zero included.
TEST (StereoOversampler, MatchesTheFrameworkStageExactly)
{
    constexpr int maximumBlockSize = 96;
    StereoOversampler ours;
    ours.prepare (maximumBlockSize);
    auto theirs = makeFrameworkOversampler (maximumBlockSize);

    juce::Random random (7);
    const int blockSizes[] = { 96, 1, 33, 64, 2, 95, 17 };
    for (int round = 0; round < 40; ++round)
    {
        const int n = blockSizes[round % 7];
        juce::AudioBuffer<float> input (2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                input.setSample (ch, i, round % 9 == 8 ? 1e-9f : random.nextFloat() * 2.0f - 1.0f);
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
}
