#pragma once

#include "RestoreAvx2.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vyrn::test
{
// Calls process (start, numSamples) for consecutive blocks that cover totalSamples, taking
// the block sizes in turn.
template <typename Process>
void forEachBlock (int totalSamples, const std::vector<int>& blockSizes, Process&& process)
{
    for (int start = 0, b = 0; start < totalSamples; ++b)
    {
        const int numSamples = juce::jmin (blockSizes[(size_t) b % blockSizes.size()], totalSamples - start);
        process (start, numSamples);
        start += numSamples;
    }
}

// The effect processes the buffer in place, in blocks of the given sizes.
template <typename Effect>
void processInBlocks (Effect& effect, juce::AudioBuffer<float>& buffer, const std::vector<int>& blockSizes)
{
    forEachBlock (buffer.getNumSamples(), blockSizes, [&] (int start, int numSamples)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, numSamples);
        effect.process (block);
    });
}

// Every sample of actual lies within tolerance of expected; stops at the first that does not.
inline void expectSamplesNear (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, float tolerance,
                               const std::string& what)
{
    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (ch, i), expected.getSample (ch, i), tolerance) << what << ", channel " << ch << ", sample " << i;
}

// What render gives with the effects' SSE2 code and with their AVX2 code, in that order; the
// AVX2 code is allowed again afterwards. Only for processors that run AVX2.
template <typename Render>
auto renderWithBothInstructionSets (Render&& render)
{
    RestoreAvx2 restore;
    Vyrn::simd::allowAvx2 (false);
    auto sse2 = render();
    Vyrn::simd::allowAvx2 (true);
    return std::pair { std::move (sse2), render() };
}
}
