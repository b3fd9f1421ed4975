#pragma once

#include "EffectDsp.h"

#include <vector>

namespace Vyrn
{
// Two-times up- and down-sampling of a stereo signal through the framework's polyphase IIR
// half-band design at its highest quality: first-order all-passes in a direct and a delayed
// path, the same filters and arithmetic as juce::dsp::Oversampling's polyphase IIR stage.
// Both channels and both paths run side by side in one vector, one pass through the stages
// per sample instead of four. Where AVX2 runs, its fused multiply-adds round each all-pass
// step once where the framework rounds twice.
class StereoOversampler
{
public:
    // Designs the filters and makes room for blocks of up to maximumBlockSize input samples.
    void prepare (int maximumBlockSize);
    void reset() noexcept;

    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

    // numSamples of each input become 2 x numSamples in getChannel (0) and getChannel (1),
    // which have room for whole vectors of eight beyond them.
    void processUp (const float* left, const float* right, int numSamples) noexcept;
    float* getChannel (int channel) noexcept { return channel == 0 ? oversampledLeft.data() : oversampledRight.data(); }

    // Filters the oversampled channels and keeps every other sample, numSamples into each
    // output; a null right output leaves the right channel out.
    void processDown (float* left, float* right, int numSamples) noexcept;

private:
    using Lanes = EffectDsp::Lanes;

    // A cascade of all-pass stages; the lanes are left direct, right direct, left delayed and
    // right delayed. A path with fewer stages than the other passes its last ones unchanged.
    struct Cascade
    {
        static constexpr int maximumStages = 8;

        void design (float normalisedTransitionWidth, float stopbandDb);
        // One sample through the stages, with the caller's copy of the states.
        Lanes process (Lanes input, Lanes (&stageStates)[maximumStages]) const noexcept;
        // Below 1e-8 the states are set to 0, as the framework's stage does after each block.
        void snapToZero() noexcept;

        Lanes coefficients[maximumStages] {}, states[maximumStages] {};
        simd::Int4 inPath[maximumStages] {};
        int numStages = 0, numSharedStages = 0;
    };

    // The sample loops, inlined into a plain and an AVX2 version each.
    void processUpWith (const float* left, const float* right, int numSamples) noexcept;
    void processDownWith (float* left, float* right, int numSamples) noexcept;
    void processUpAvx2 (const float* left, const float* right, int numSamples) noexcept;
    void processDownAvx2 (float* left, float* right, int numSamples) noexcept;

    Cascade up, down;
    Lanes delayedDown {};   // the delayed path's previous output, lanes 0 and 1
    std::vector<float> oversampledLeft, oversampledRight;
    int maximumBlockSize = 0;
};
}
