#include "StereoOversampler.h"

#include <juce_dsp/juce_dsp.h>

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
void StereoOversampler::Cascade::design (float normalisedTransitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (normalisedTransitionWidth, stopbandDb);

    // The delayed path's first entry is the delay itself, not a stage.
    const int directStages = structure.directPath.size();
    const int delayedStages = structure.delayedPath.size() - 1;
    numStages = juce::jmin (maximumStages, juce::jmax (directStages, delayedStages));
    numSharedStages = juce::jmin (numStages, directStages, delayedStages);

    for (int k = 0; k < numStages; ++k)
    {
        const bool direct = k < directStages, delayed = k < delayedStages;
        const float d = direct ? structure.directPath[k]->coefficients[0] : 0.0f;
        const float e = delayed ? structure.delayedPath[k + 1]->coefficients[0] : 0.0f;
        coefficients[(size_t) k] = _mm_setr_ps (d, d, e, e);
        inPath[(size_t) k] = simd::Int4 { direct ? -1 : 0, direct ? -1 : 0, delayed ? -1 : 0, delayed ? -1 : 0 };
    }
    std::fill (std::begin (states), std::end (states), _mm_setzero_ps());
}

// Inline, so that the sample loops below keep the states in registers.
inline EffectDsp::Lanes StereoOversampler::Cascade::process (EffectDsp::Lanes input) noexcept
{
    auto stage = [&] (size_t k)
    {
        const auto output = _mm_add_ps (_mm_mul_ps (coefficients[k], input), states[k]);
        states[k] = _mm_sub_ps (input, _mm_mul_ps (coefficients[k], output));
        return output;
    };

    size_t k = 0;
    for (; k < (size_t) numSharedStages; ++k)
        input = stage (k);
    for (; k < (size_t) numStages; ++k)
        input = simd::select<EffectDsp::Lanes> (inPath[k], stage (k), input);
    return input;
}

void StereoOversampler::Cascade::snapToZero() noexcept
{
    const auto threshold = _mm_set1_ps (1.0e-8f);
    for (auto& state : states)
        state = _mm_and_ps (state, _mm_or_ps (_mm_cmplt_ps (state, _mm_sub_ps (_mm_setzero_ps(), threshold)), _mm_cmpgt_ps (state, threshold)));
}

void StereoOversampler::prepare (int newMaximumBlockSize)
{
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
        std::fill (std::begin (cascade->states), std::end (cascade->states), _mm_setzero_ps());
    delayedDown = _mm_setzero_ps();
}

void StereoOversampler::processUp (const float* left, const float* right, int numSamples) noexcept
{
    float* const outLeft = oversampledLeft.data();
    float* const outRight = oversampledRight.data();
    for (int i = 0; i < numSamples; ++i)
    {
        const auto y = up.process (_mm_setr_ps (left[i], right[i], left[i], right[i]));
        // Each channel's direct output, then its delayed one.
        const auto byChannel = _mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storel_pi (reinterpret_cast<__m64*> (outLeft + 2 * i), byChannel);
        _mm_storeh_pi (reinterpret_cast<__m64*> (outRight + 2 * i), byChannel);
    }
    up.snapToZero();
}

void StereoOversampler::processDown (float* left, float* right, int numSamples) noexcept
{
    const float* const inLeft = oversampledLeft.data();
    const float* const inRight = oversampledRight.data();
    for (int i = 0; i < numSamples; ++i)
    {
        auto pairs = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inLeft + 2 * i));
        pairs = _mm_loadh_pi (pairs, reinterpret_cast<const __m64*> (inRight + 2 * i));
        const auto y = down.process (_mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (3, 1, 2, 0)));

        const auto output = _mm_mul_ps (_mm_add_ps (delayedDown, y), _mm_set1_ps (0.5f));
        delayedDown = _mm_movehl_ps (y, y);

        left[i] = _mm_cvtss_f32 (output);
        if (right != nullptr)
            right[i] = _mm_cvtss_f32 (_mm_shuffle_ps (output, output, _MM_SHUFFLE (1, 1, 1, 1)));
    }
    down.snapToZero();
}
}
