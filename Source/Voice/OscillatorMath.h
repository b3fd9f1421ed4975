#pragma once

#include "FastMath.h"

#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

namespace Vyrn
{
// A phase that is not negative brought into 0..1 however far it ran past 1, so an
// increment of a cycle per sample or more (a pitch above the sample rate) cannot run away.
inline float wrapPhase (float phase) noexcept
{
    // Mostly the phase is below 1, or below 2 after a wrap: a subtraction at most.
    if (phase < 1.0f)
        return phase;
    return phase < 2.0f ? phase - 1.0f : simd::fractionOf (phase);
}

// Phase increment of a frequency; 0 before a sample rate is known.
inline float cyclesPerSample (float hz, double sampleRate) noexcept
{
    return sampleRate > 0.0 ? hz / (float) sampleRate : 0.0f;
}

// PolyBLEP correction of a unit step at phase 0, for phase t and increment dt; for a
// float or, lane by lane with the same arithmetic, for a vector of voices.
template <typename F>
VYRN_ALWAYS_INLINE F polyBlep (F t, F dt) noexcept
{
    if constexpr (simd::lanesOf<F> == 1)
    {
        if (t < dt)
        {
            const float x = t / dt;
            return 2.0f * x - x * x - 1.0f;
        }
        if (t > 1.0f - dt)
        {
            const float x = (t - 1.0f) / dt;
            return x * x + 2.0f * x + 1.0f;
        }
        return 0.0f;
    }
    else
    {
        // Lanes far from the step divide too, by a dt that may be 0: their result is dropped.
        const auto nearStart = t < dt;
        const auto nearEnd = t > 1.0f - dt;
        const F x = simd::select (nearStart, t, t - 1.0f) / dt;
        const F startCorrection = 2.0f * x - x * x - 1.0f;
        const F endCorrection = x * x + 2.0f * x + 1.0f;
        return simd::select (nearStart, startCorrection, simd::select (nearEnd, endCorrection, F {}));
    }
}
}

#pragma GCC diagnostic pop
