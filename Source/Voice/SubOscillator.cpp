#include "SubOscillator.h"

#include <algorithm>

namespace Vyrn
{
void SubOscillator::prepare (double newSampleRate) noexcept
{
    phase = 0.0f;
    sampleRate = newSampleRate;
    updateIncrement();
}

void SubOscillator::setOctave (int newOctave) noexcept
{
    octave = std::clamp (newOctave, -2, 0);
    updateIncrement();
}

void SubOscillator::setBaseFrequency (float hz) noexcept
{
    baseFrequency = hz;
    updateIncrement();
}

void SubOscillator::renderChunk (float* samples, const float* gains, int n) noexcept
{
    if (waveform != sine)
    {
        for (int i = 0; i < n; ++i)
        {
            if (gains[i] > 0.0f)
            {
                samples[i] = getNextSample() * gains[i];
            }
            else
            {
                phase = wrapPhase (phase + increment);
                samples[i] = 0.0f;
            }
        }
        return;
    }

    // The phase in a register from sample to sample.
    float phases[maxChunkSize];
    float p = phase;
    for (int i = 0; i < n; ++i)
    {
        phases[i] = p;
        p = wrapPhase (p + increment);
    }
    phase = p;
    const bool heard = std::any_of (gains, gains + n, [] (float gain) { return gain > 0.0f; });

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        using simd::Float4;
        const auto values = heard ? simd::sinTwoPi (simd::load<Float4> (phases + i)) : Float4 {};
        simd::store (samples + i, values * simd::load<Float4> (gains + i));
    }
    for (; i < n; ++i)
        samples[i] = heard ? simd::sinTwoPi (phases[i]) * gains[i] : 0.0f;
}

void SubOscillator::updateIncrement() noexcept
{
    increment = cyclesPerSample (std::ldexp (baseFrequency, octave), sampleRate);
}
}
