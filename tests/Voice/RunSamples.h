#pragma once

#include "RestoreAvx2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vyrn::test
{
// The left output of an oscillator's next n samples.
template <typename Oscillator>
std::vector<float> renderLeft (Oscillator& osc, int samples)
{
    std::vector<float> out ((size_t) samples);
    float right;
    for (auto& x : out)
        osc.process (x, right);
    return out;
}

// Takes a unit's next sample n times and returns the last one.
template <typename Unit>
float runSamples (Unit& unit, int samples)
{
    float value = 0.0f;
    for (int i = 0; i < samples; ++i)
        value = unit.getNextSample();
    return value;
}

// Takes two copies of a unit through the same numSamples: bySample with getNextSample,
// byChunk with renderChunk (unit, samples, n) in chunks of chunkSize (the last one
// shorter). Every sample must come out the same.
template <typename Unit, typename RenderChunk>
::testing::AssertionResult chunksMatchSamples (Unit& bySample, Unit& byChunk, int numSamples, int chunkSize,
                                               RenderChunk&& renderChunk)
{
    float chunk[Vyrn::maxChunkSize];
    for (int done = 0; done < numSamples; done += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - done);
        renderChunk (byChunk, chunk, n);
        for (int i = 0; i < n; ++i)
            if (const float expected = bySample.getNextSample(); chunk[i] != expected)
                return ::testing::AssertionFailure() << "sample " << done + i << " of chunks of " << chunkSize << ": "
                                                     << chunk[i] << " where sample by sample gives " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Runs check (const char* instructionSet) on the SSE2 versions of the inner loops and, where
// the processor has them, on the AVX2 ones.
template <typename Check>
void forEachInstructionSet (Check&& check)
{
    RestoreAvx2 restore;
    for (bool avx2 : { false, true })
    {
        Vyrn::simd::allowAvx2 (avx2);
        if (Vyrn::simd::useAvx2() == avx2)
            check (avx2 ? "AVX2" : "SSE2");
    }
}
}
