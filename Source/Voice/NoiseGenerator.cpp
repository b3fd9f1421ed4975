#include "NoiseGenerator.h"

#include "OscillatorMath.h"

#include <algorithm>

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

void NoiseGenerator::updateCoefficient() noexcept
{
    const float cutoff = 100.0f * std::exp2 (std::log2 (200.0f) * filterAmount);
    coefficient = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * cyclesPerSample (cutoff, sampleRate));
}
}
