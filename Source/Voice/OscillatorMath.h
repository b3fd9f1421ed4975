#pragma once

#include <cmath>

namespace Vyrn
{
// Phase brought into 0..1 however far it ran past 1, so an increment of a cycle
// per sample or more (a pitch above the sample rate) cannot run away.
inline float wrapPhase (float phase) noexcept
{
    return phase - std::floor (phase);
}

// Phase increment of a frequency; 0 before a sample rate is known.
inline float cyclesPerSample (float hz, double sampleRate) noexcept
{
    return sampleRate > 0.0 ? hz / (float) sampleRate : 0.0f;
}

// PolyBLEP correction of a unit step at phase 0, for phase t and increment dt.
inline float polyBlep (float t, float dt) noexcept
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
}
