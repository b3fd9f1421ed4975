#pragma once

#include <juce_core/juce_core.h>

namespace Vyrn
{
// Mono white, pink or low-pass-filtered noise.
class NoiseGenerator
{
public:
    enum Type { white = 0, pink, filtered };

    NoiseGenerator();

    void prepare (double newSampleRate) noexcept;
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }
    // Clears the pink and low-pass states.
    void reset() noexcept;

    // 0..1 moves the low-pass cut-off of "filtered" noise from 100 Hz to 20 kHz.
    void setFilter (float amount) noexcept;

    float getNextSample() noexcept
    {
        // Drawn every sample whatever the type, so switching type keeps the stream.
        return colour (2.0f * random.nextFloat() - 1.0f);
    }

    // n samples of getNextSample at once, each times its gain.
    void renderChunk (float* samples, const float* gains, int n) noexcept;

    // The type's colouring of one white sample.
    float colour (float w) noexcept
    {
        switch (type)
        {
            case white:
                return w;
            case pink:
            {
                // Paul Kellet's refined pink filter.
                b0 = 0.99886f * b0 + 0.0555179f * w;
                b1 = 0.99332f * b1 + 0.0750759f * w;
                b2 = 0.969f * b2 + 0.153852f * w;
                b3 = 0.8665f * b3 + 0.3104856f * w;
                b4 = 0.55f * b4 + 0.5329522f * w;
                b5 = -0.7616f * b5 - 0.016898f * w;
                const float pinkValue = b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w;
                b6 = 0.115926f * w;
                return pinkValue * 0.11f;
            }
            case filtered:
                lastOutput += (w - lastOutput) * coefficient;
                return lastOutput;
            default:
                return 0.0f;
        }
    }

    float getCoefficient() const noexcept { return coefficient; }

    int type = white;

private:
    void updateCoefficient() noexcept;

    double sampleRate = 48000.0;
    float filterAmount = 0.5f;
    juce::Random random;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
    float lastOutput = 0.0f;
    float coefficient = 0.0f;   // set from filterAmount on construction
};
}
