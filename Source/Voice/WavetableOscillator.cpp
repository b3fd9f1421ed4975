#include "WavetableOscillator.h"

namespace Vyrn
{
void WavetableOscillator::prepare (double newSampleRate) noexcept
{
    UnisonCore::prepare (newSampleRate);
    std::fill (std::begin (syncPhase), std::end (syncPhase), 0.0f);
}

void WavetableOscillator::resetPhases() noexcept
{
    UnisonCore::resetPhases();
    std::copy (std::begin (phase), std::end (phase), std::begin (syncPhase));
}

void WavetableOscillator::randomisePhases() noexcept
{
    UnisonCore::randomisePhases();
    std::fill (std::begin (syncPhase), std::end (syncPhase), 0.0f);
}

float WavetableOscillator::readWarped (int voice, float t, float dt) noexcept
{
    float readPhase = t;
    float mipFactor = 1.0f; // how much faster than t the warp runs through the table at its fastest

    switch (warpMode)
    {
        case warpBend:
        {
            // The cycle's midpoint moves to the knee: one half plays before it, the other after.
            const float g = std::clamp (warpAmount, -0.99f, 0.99f);
            const float knee = 0.5f - 0.45f * g;
            readPhase = t < knee ? 0.5f * t / std::max (knee, 0.001f)
                                 : 0.5f + 0.5f * (t - knee) / std::max (1.0f - knee, 0.001f);
            mipFactor = 1.0f / std::max (1.0f - std::abs (g), 0.05f);
            break;
        }

        case warpSync:
        {
            // The table's cycle runs 1 to 4 times per cycle and restarts when the phase wraps.
            const float ratio = 1.0f + 3.0f * std::clamp (warpAmount, 0.0f, 1.0f);
            auto& sync = syncPhase[voice];
            readPhase = sync;
            sync = t + dt >= 1.0f ? 0.0f : wrapPhase (sync + ratio * dt);
            mipFactor = ratio;
            break;
        }

        case warpMirror:
        {
            // Blends in a fold that plays the first half of the cycle forward, then backward.
            const float c = std::clamp (warpAmount, 0.0f, 1.0f);
            const float fold = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
            readPhase = t + (fold - t) * c;
            mipFactor = 1.0f + c;
            break;
        }

        default:
            break;
    }

    const float hz = dt * (float) sampleRate;
    return table->getSample (position, readPhase, table->getLevelForFrequency (mipFactor * hz, sampleRate));
}
}
