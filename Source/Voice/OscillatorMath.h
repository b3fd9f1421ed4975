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
    // With x = t / dt after the step and (t - 1) / dt before it, the corrections 2x - x^2 - 1
    // and x^2 + 2x + 1 are the squares -(x - 1)^2 and (x + 1)^2, where x - 1 = (t - dt) / dt
    // and x + 1 = (t - (1 - dt)) / dt.
    const F oneMinusDt = 1.0f - dt;
    if constexpr (simd::lanesOf<F> == 1)
    {
        if (t < dt)
        {
            const float y = (t - dt) / dt;
            return -(y * y);
        }
        if (t > oneMinusDt)
        {
            const float y = (t - oneMinusDt) / dt;
            return y * y;
        }
        return 0.0f;
    }
    else
    {
        // Lanes far from the step divide too, by a dt that may be 0: their result is dropped.
        const auto nearStart = t < dt;
        const auto nearEnd = t > oneMinusDt;
        const F y = (t - simd::select (nearStart, dt, oneMinusDt)) / dt;
        const F square = y * y;
        return simd::select (nearStart, -square, simd::select (nearEnd, square, F {}));
    }
}
}

#pragma GCC diagnostic pop
