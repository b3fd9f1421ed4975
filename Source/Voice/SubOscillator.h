#pragma once

#include "OscillatorMath.h"

#include <juce_core/juce_core.h>

namespace Vyrn
{
// Mono sine, triangle or band-limited square zero to two octaves below the voice's pitch.
class SubOscillator
{
public:
    enum Waveform { sine = 0, triangle, square };

    void prepare (double newSampleRate) noexcept;
    void resetPhase() noexcept { phase = 0.0f; }

    // -2..0 octaves below the base frequency.
    void setOctave (int newOctave) noexcept;
    // The voice's pitch without the oscillator slots' offsets.
    void setBaseFrequency (float hz) noexcept;

    float getNextSample() noexcept
    {
        const float p = phase;
        float value = 0.0f;
        switch (waveform)
        {
            case sine:     value = simd::sinTwoPi (p); break;
            case triangle: value = 1.0f - 2.0f * std::abs (2.0f * p - 1.0f); break;
            case square:
                value = (p < 0.5f ? 1.0f : -1.0f) + polyBlep (p, increment) - polyBlep (wrapPhase (p + 0.5f), increment);
                break;
            default: break;
        }
        phase = wrapPhase (p + increment);
        return value;
    }

    // n (up to maxChunkSize) samples, each times its gain (0 or more). A sample at gain 0
    // only advances; a sine is worked out for several samples side by side.
    void renderChunk (float* samples, const float* gains, int n) noexcept;

    int getOctave() const noexcept         { return octave; }
    float getIncrement() const noexcept    { return increment; }

    int waveform = sine;

private:
    void updateIncrement() noexcept;

    double sampleRate = 48000.0;
    int octave = -1;
    float baseFrequency = 440.0f;
    float phase = 0.0f;
    float increment = 0.0f;
};
}
