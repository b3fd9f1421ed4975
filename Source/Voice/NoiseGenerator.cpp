#include "NoiseGenerator.h"

#include "OscillatorMath.h"

#include <algorithm>
#include <limits>

namespace Vyrn
{
NoiseGenerator::NoiseGenerator()
{
    random.setSeedRandomly();
}

void NoiseGenerator::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
    updateCoefficient();
}

void NoiseGenerator::reset() noexcept
{
    b0 = b1 = b2 = b3 = b4 = b5 = b6 = 0.0f;
    lastOutput = 0.0f;
}

void NoiseGenerator::setFilter (float amount) noexcept
{
    filterAmount = std::clamp (amount, 0.0f, 1.0f);
    updateCoefficient();
}

void NoiseGenerator::renderChunk (float* samples, const float* gains, int n) noexcept
{
    // The generator's own recurrence with its seed held in a register: the very numbers
    // juce::Random::nextFloat would draw, one after another.
    auto seed = (juce::uint64) random.getSeed();
    auto nextFloat = [&seed]
    {
        seed = (seed * 0x5deece66dULL + 11) & 0xffffffffffffULL;
        const auto result = (float) (juce::uint32) (seed >> 16) / ((float) std::numeric_limits<juce::uint32>::max() + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    };

    if (type == white)
    {
        for (int i = 0; i < n; ++i)
            samples[i] = (2.0f * nextFloat() - 1.0f) * gains[i];
    }
    else
    {
        for (int i = 0; i < n; ++i)
            samples[i] = colour (2.0f * nextFloat() - 1.0f) * gains[i];
    }
    random.setSeed ((juce::int64) seed);
}

void NoiseGenerator::updateCoefficient() noexcept
{
    const float cutoff = 100.0f * std::exp2 (std::log2 (200.0f) * filterAmount);
    coefficient = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * cyclesPerSample (cutoff, sampleRate));
}
}
