/*
 * Performs two-times stereo oversampling with the up and down cascades. processUp runs each input
 * sample through both paths of the up cascade, which gives two oversampled samples per channel.
 * processDown feeds each even/odd pair into the down cascade's two paths and averages them into
 * one output sample. prepare must run first, because it sizes the buffers and designs both
 * cascades. Each sample loop copies the stage states into locals and writes them back after the
 * block, and each entry point picks the AVX2 build when the processor supports it.
 */
#include "StereoOversampler.h"

#include <juce_dsp/juce_dsp.h>

namespace Vyrn
{
void StereoOversampler::Cascade::design (float normalisedTransitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (normalisedTransitionWidth, stopbandDb);

    // The delayed path's first entry is the delay itself, not a stage.
    const int directStages = structure.directPath.size();
    const int delayedStages = structure.delayedPath.size() - 1;
    // numStages is the longer path, capped at maximumStages. For example, 4 direct and 3 delayed
    // stages give numStages 4 and numSharedStages 3, so stage 3 runs only in the direct lanes.
    numStages = juce::jmin (maximumStages, juce::jmax (directStages, delayedStages));
    numSharedStages = juce::jmin (numStages, directStages, delayedStages);

    for (int k = 0; k < numStages; ++k)
    {
        const bool direct = k < directStages, delayed = k < delayedStages;
        // A path that ends before stage k gets coefficient 0 in its lanes; select then discards
        // what those lanes compute.
        const float d = direct ? structure.directPath[k]->coefficients[0] : 0.0f;
        const float e = delayed ? structure.delayedPath[k + 1]->coefficients[0] : 0.0f;
        coefficients[(size_t) k] = Lanes { d, d, e, e };
        // All-ones lanes take the stage output in process, and zero lanes pass their input on
        // unchanged.
        inPath[(size_t) k] = simd::Int4 { direct ? -1 : 0, direct ? -1 : 0, delayed ? -1 : 0, delayed ? -1 : 0 };
    }
    std::fill (std::begin (states), std::end (states), Lanes {});
}

VYRN_ALWAYS_INLINE EffectDsp::Lanes StereoOversampler::Cascade::process (Lanes input, Lanes (&stageStates)[maximumStages]) const noexcept
{
    #pragma GCC unroll 8
    for (int k = 0; k < maximumStages; ++k)
    {
        // The fixed bound lets the loop unroll, and the break stops it at the designed stage
        // count.
        if (k == numStages)
            break;

        // Computes the first-order all-pass y = a·x + s, then the new state s = x − a·y.
        const Lanes output = coefficients[k] * input + stageStates[k];
        stageStates[k] = input - coefficients[k] * output;
        // Stages that both paths have need no select.
        input = k < numSharedStages ? output : simd::select (inPath[k], output, input);
    }
    return input;
}

void StereoOversampler::Cascade::snapToZero() noexcept
{
    for (auto& state : states)
        state = simd::select ((state < -1.0e-8f) | (state > 1.0e-8f), state, Lanes {});
}

void StereoOversampler::prepare (int newMaximumBlockSize)
{
    // Kept at least 1, so the buffers are never empty.
    maximumBlockSize = juce::jmax (1, newMaximumBlockSize);
    oversampledLeft.assign ((size_t) EffectDsp::roundUpToLanes (2 * maximumBlockSize), 0.0f);
    oversampledRight.assign ((size_t) EffectDsp::roundUpToLanes (2 * maximumBlockSize), 0.0f);
    up.design (0.05f, -90.0f);
    down.design (0.06f, -75.0f);
    reset();
}

void StereoOversampler::reset() noexcept
{
    for (auto* cascade : { &up, &down })
        std::fill (std::begin (cascade->states), std::end (cascade->states), Lanes {});
    delayedDown = Lanes {};
}

VYRN_ALWAYS_INLINE void StereoOversampler::processUpWith (const float* left, const float* right, int numSamples) noexcept
{
    // Locals, which the sample loop keeps in registers.
    Lanes states[Cascade::maximumStages];
    std::copy (std::begin (up.states), std::end (up.states), states);

    float* const outLeft = oversampledLeft.data();
    float* const outRight = oversampledRight.data();
    for (int i = 0; i < numSamples; ++i)
    {
        // The left and right samples enter both paths at once: lanes 0 and 1 go through the direct
        // path, lanes 2 and 3 through the delayed one.
        const Lanes y = up.process (Lanes { left[i], right[i], left[i], right[i] }, states);
        // Each channel's direct output, then its delayed one.
        const Lanes byChannel = __builtin_shufflevector (y, y, 0, 2, 1, 3);
        std::memcpy (outLeft + 2 * i, &byChannel, 2 * sizeof (float));
        std::memcpy (outRight + 2 * i, reinterpret_cast<const float*> (&byChannel) + 2, 2 * sizeof (float));
    }

    std::copy (std::begin (states), std::end (states), up.states);
    // Snapping the written-back states keeps tiny values from carrying into the next block.
    up.snapToZero();
}

VYRN_ALWAYS_INLINE void StereoOversampler::processDownWith (float* left, float* right, int numSamples) noexcept
{
    Lanes states[Cascade::maximumStages];
    std::copy (std::begin (down.states), std::end (down.states), states);
    Lanes delayed = delayedDown;

    const float* const inLeft = oversampledLeft.data();
    const float* const inRight = oversampledRight.data();
    for (int i = 0; i < numSamples; ++i)
    {
        // Even samples through the direct path, odd ones through the delayed path.
        const Lanes y = down.process (Lanes { inLeft[2 * i], inRight[2 * i], inLeft[2 * i + 1], inRight[2 * i + 1] }, states);
        // Averages the delayed path's result from the previous sample with this sample's direct
        // result; lanes 2 and 3 of the sum go unused.
        const Lanes output = (delayed + y) * 0.5f;
        // Moves the delayed lanes into lanes 0 and 1 for the next sample's sum.
        delayed = __builtin_shufflevector (y, y, 2, 3, 2, 3);

        left[i] = output[0];
        if (right != nullptr)
            right[i] = output[1];
    }

    std::copy (std::begin (states), std::end (states), down.states);
    // Kept across blocks, so the one-sample delay carries over block boundaries.
    delayedDown = delayed;
    down.snapToZero();
}

VYRN_TARGET_AVX2 void StereoOversampler::processUpAvx2 (const float* left, const float* right, int numSamples) noexcept
{
    processUpWith (left, right, numSamples);
}

VYRN_TARGET_AVX2 void StereoOversampler::processDownAvx2 (float* left, float* right, int numSamples) noexcept
{
    processDownWith (left, right, numSamples);
}

void StereoOversampler::processUp (const float* left, const float* right, int numSamples) noexcept
{
    if (simd::useAvx2())
        processUpAvx2 (left, right, numSamples);
    else
        processUpWith (left, right, numSamples);
}

void StereoOversampler::processDown (float* left, float* right, int numSamples) noexcept
{
    if (simd::useAvx2())
        processDownAvx2 (left, right, numSamples);
    else
        processDownWith (left, right, numSamples);
}
}
