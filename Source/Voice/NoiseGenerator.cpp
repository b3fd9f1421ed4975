#include "NoiseGenerator.h"

#include "OscillatorMath.h"

#include <algorithm>
#include <limits>

namespace Vyrn
{
NoiseGenerator::NoiseGenerator()
{
    random.setSeedRandomly();
    updateCoefficient();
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
    // The voice sets it every block: the coefficient is worked out only when it moves.
    const float clamped = std::clamp (amount, 0.0f, 1.0f);
    if (clamped == filterAmount)
        return;
    filterAmount = clamped;
    updateCoefficient();
}

namespace
{
// The recurrence of juce::Random: seed' = (seed x multiplier + 11) mod 2^48, and how four of
// its steps add up to one.
constexpr juce::uint64 seedMask = 0xffffffffffffULL;
constexpr juce::uint64 seedMultiplier = 0x5deece66dULL;
constexpr juce::uint64 seedIncrement = 11;
constexpr juce::uint64 fourStepMultiplier = seedMultiplier * seedMultiplier * seedMultiplier * seedMultiplier;
constexpr juce::uint64 fourStepIncrement = seedIncrement * (1 + seedMultiplier + seedMultiplier * seedMultiplier
                                                                + seedMultiplier * seedMultiplier * seedMultiplier);

constexpr juce::uint64 nextSeed (juce::uint64 seed, juce::uint64 multiplier = seedMultiplier, juce::uint64 increment = seedIncrement)
{
    return (seed * multiplier + increment) & seedMask;
}

// juce::Random::nextFloat of the draw that left the generator at seed.
float unitFloatOf (juce::uint64 seed) noexcept
{
    const auto result = (float) (juce::uint32) (seed >> 16) / ((float) std::numeric_limits<juce::uint32>::max() + 1.0f);
    return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
}
}

void NoiseGenerator::renderChunk (float* samples, const float* gains, int n) noexcept
{
    // The very numbers the generator would draw one after another, drawn four apart in four
    // interleaved sequences so that no sample waits for the one before.
    auto seed = (juce::uint64) random.getSeed();
    int i = 0;
    if (n >= 4)
    {
        juce::uint64 seeds[4];
        for (auto& laneSeed : seeds)
            laneSeed = seed = nextSeed (seed);
        for (; i + 4 <= n; i += 4)
        {
            for (int lane = 0; lane < 4; ++lane)
                samples[i + lane] = unitFloatOf (seeds[lane]);
            seed = seeds[3];
            for (auto& laneSeed : seeds)
                laneSeed = nextSeed (laneSeed, fourStepMultiplier, fourStepIncrement);
        }
    }
    for (; i < n; ++i)
    {
        seed = nextSeed (seed);
        samples[i] = unitFloatOf (seed);
    }
    random.setSeed ((juce::int64) seed);

    if (type == white)
    {
        for (i = 0; i < n; ++i)
            samples[i] = (2.0f * samples[i] - 1.0f) * gains[i];
    }
    else
    {
        for (i = 0; i < n; ++i)
            samples[i] = colour (2.0f * samples[i] - 1.0f) * gains[i];
    }
}

void NoiseGenerator::updateCoefficient() noexcept
{
    const float cutoff = 100.0f * std::exp2 (std::log2 (200.0f) * filterAmount);
    coefficient = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * cyclesPerSample (cutoff, sampleRate));
}
}
