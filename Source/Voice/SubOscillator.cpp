/*
 * Renders a sub oscillator a chunk at a time and keeps its phase increment in step with pitch,
 * octave and sample rate, since each setter ends in updateIncrement. Triangle and square go sample
 * by sample through getNextSample. A sine first lays out the chunk's phases in order, then takes
 * the weighted sines in vector lanes, with AVX2 or SSE2.
 */
#include "SubOscillator.h"

#include <algorithm>

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
namespace
{
// The sines of n phases times their gains, lanesOf<F> at a time.
template <typename F>
VYRN_ALWAYS_INLINE void weighSines (const float* phases, const float* gains, float* samples, int n) noexcept
{
    constexpr int lanes = simd::lanesOf<F>;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        simd::store (samples + i, simd::sinTwoPi (simd::load<F> (phases + i)) * simd::load<F> (gains + i));
    // The leftover samples, fewer than a vector's lanes, go one at a time: n = 13 with eight lanes
    // leaves five.
    for (; i < n; ++i)
        samples[i] = simd::sinTwoPi (phases[i]) * gains[i];
}

VYRN_TARGET_AVX2_UNFUSED void weighSinesAvx2 (const float* phases, const float* gains, float* samples, int n) noexcept
{
    weighSines<simd::Float8> (phases, gains, samples, n);
}
}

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
                // A silent sample still moves the phase, so the wave goes on in step when its gain
                // returns.
                phase = wrapPhase (phase + increment);
                samples[i] = 0.0f;
            }
        }
        return;
    }

    // The phase in a register from sample to sample.
    float phases[maxChunkSize];
    float p = phase;
    // Each phase depends on the previous one, so this loop is serial; only the sines run side by
    // side.
    for (int i = 0; i < n; ++i)
    {
        phases[i] = p;
        p = wrapPhase (p + increment);
    }
    phase = p;
    // With no gain above zero the sines are skipped, but the phase has already moved on.
    const bool heard = std::any_of (gains, gains + n, [] (float gain) { return gain > 0.0f; });

    if (! heard)
        std::fill (samples, samples + n, 0.0f);
    else if (simd::useAvx2())
        weighSinesAvx2 (phases, gains, samples, n);
    else
        weighSines<simd::Float4> (phases, gains, samples, n);
}

void SubOscillator::updateIncrement() noexcept
{
    // ldexp scales by 2^octave: 440 Hz at octave -1 gives 220 Hz, then cycles per sample.
    increment = cyclesPerSample (std::ldexp (baseFrequency, octave), sampleRate);
}
}
