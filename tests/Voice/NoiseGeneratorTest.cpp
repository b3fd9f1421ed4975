/*
 * Tests the noise generator's colours and output levels. colour passes one given value through the
 * current type's filter, getNextSample draws a random value and colours it, and renderChunk does
 * the same for a chunk, weighting each sample by its gain. setFilter sets the low-pass of the
 * filtered type from an amount, prepare sets the sample rate, and reset clears the filter states.
 */
#include "Voice/NoiseGenerator.h"
#include "Voice/RunSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::NoiseGenerator;

TEST (NoiseGenerator, PinkFilterResponse)
{
    NoiseGenerator noise;
    noise.prepare (48000.0);
    noise.type = NoiseGenerator::pink;

    // The first output from cleared states with input 1 is the pink filter's tap weights summed,
    // scaled by 0.11.
    const float first = (0.0555179f + 0.0750759f + 0.153852f + 0.3104856f + 0.5329522f - 0.016898f + 0.5362f) * 0.11f;
    EXPECT_FLOAT_EQ (noise.colour (1.0f), first);

    // The next sample decays every state and adds the delayed tap.
    const float second = (0.99886f * 0.0555179f + 0.99332f * 0.0750759f + 0.969f * 0.153852f + 0.8665f * 0.3104856f
                          + 0.55f * 0.5329522f + 0.7616f * 0.016898f + 0.115926f) * 0.11f;
    EXPECT_FLOAT_EQ (noise.colour (0.0f), second);

    noise.reset();
    // After reset every state is zero again.
    EXPECT_EQ (noise.colour (0.0f), 0.0f);
}

TEST (NoiseGenerator, FilterCoefficient)
{
    // Cutoff = 100 × 200^amount Hz, with amounts held to 0..1. So 0 gives 100 Hz, 0.5 gives about
    // 1414 Hz, 1 and 2 give 20000 Hz, and -1 gives 100 Hz.
    struct Case { float amount; double sampleRate; float cutoff; };
    const Case cases[] = {
        { 1.0f, 44100.0, 20000.0f }, { 0.0f, 48000.0, 100.0f }, { 0.5f, 48000.0, 100.0f * std::sqrt (200.0f) },
        { 2.0f, 48000.0, 20000.0f }, { -1.0f, 48000.0, 100.0f },
    };
    for (auto& c : cases)
    {
        NoiseGenerator noise;
        noise.prepare (c.sampleRate);
        noise.setFilter (c.amount);
        // The one-pole coefficient 1 - exp(-2π fc / fs).
        const float expected = 1.0f - std::exp (-2.0f * 3.14159265f * c.cutoff / (float) c.sampleRate);
        EXPECT_NEAR (noise.getCoefficient(), expected, expected * 1.0e-5f) << c.amount;
    }
}

// Whatever was set before, and prepared or not, the coefficient is the one of the amount
// last set.
TEST (NoiseGenerator, CoefficientFollowsTheAmountLastSet)
{
    for (float amount : { 0.5f, 0.0f, 1.0f })
    {
        NoiseGenerator fresh, moved;
        // moved first sets a different amount while fresh sets none, and neither is prepared.
        moved.setFilter (amount == 0.5f ? 0.3f : 0.5f);
        fresh.setFilter (amount);
        moved.setFilter (amount);
        EXPECT_EQ (fresh.getCoefficient(), moved.getCoefficient()) << amount;
    }
}

TEST (NoiseGenerator, FilteredNoiseIsAOnePoleLowPass)
{
    NoiseGenerator noise;
    noise.prepare (48000.0);
    noise.setFilter (0.0f);
    noise.type = NoiseGenerator::filtered;

    const float c = noise.getCoefficient();
    // y += c(x - y) from 0: the first input of 1 gives c, the second gives c + (1 - c)c.
    EXPECT_FLOAT_EQ (noise.colour (1.0f), c);
    EXPECT_FLOAT_EQ (noise.colour (1.0f), c + (1.0f - c) * c);
    noise.reset();
    EXPECT_EQ (noise.colour (0.0f), 0.0f);
}

TEST (NoiseGenerator, LevelPerType)
{
    // White noise in -1..1 has an RMS of 1/sqrt 3; the one-pole low-pass at 1414 Hz keeps
    // c / (2 - c) of its power; the pink filter's RMS is about 0.19 and its peaks stay
    // near 1 (a statistical bound, far beyond what 100000 samples reach).
    const float c = 1.0f - std::exp (-2.0f * 3.14159265f * 100.0f * std::sqrt (200.0f) / 48000.0f);
    struct Case { int type; float peak; double rms; };
    const Case cases[] = {
        { NoiseGenerator::white, 1.0f, 1.0 / std::sqrt (3.0) },
        { NoiseGenerator::pink, 1.5f, 0.194 },
        { NoiseGenerator::filtered, 1.0f, std::sqrt (c / (2.0f - c) / 3.0f) },
    };
    for (auto& testCase : cases)
    {
        NoiseGenerator noise;
        noise.prepare (48000.0);
        noise.type = testCase.type;
        double sum = 0.0, sumOfSquares = 0.0;
        constexpr int length = 100000;
        for (int i = 0; i < length; ++i)
        {
            const float value = noise.getNextSample();
            ASSERT_LE (std::abs (value), testCase.peak) << "type " << testCase.type;
            sum += value;
            sumOfSquares += (double) value * value;
        }
        EXPECT_NEAR (sum / length, 0.0, 0.05) << "type " << testCase.type;
        EXPECT_NEAR (std::sqrt (sumOfSquares / length), testCase.rms, testCase.rms * 0.1) << "type " << testCase.type;
    }

    NoiseGenerator silent;
    // Type 3 is outside the three colours and yields 0.
    silent.type = 3;
    EXPECT_EQ (silent.getNextSample(), 0.0f);
}

TEST (NoiseGenerator, ZeroSampleRateGivesNoFilteredNoise)
{
    NoiseGenerator noise;
    // With a sample rate of 0 the coefficient is 0, so the filtered output never leaves 0.
    noise.prepare (0.0);
    noise.type = NoiseGenerator::filtered;
    EXPECT_EQ (noise.getCoefficient(), 0.0f);
    EXPECT_EQ (noise.getNextSample(), 0.0f);
}

// A chunk at a time the generator draws the very numbers the framework's generator draws
// sample by sample, whatever the colour, and weighs each sample by its gain.
TEST (NoiseGenerator, ChunksDrawTheSameNoiseAsSampleBySample)
{
    float ones[Vyrn::maxChunkSize], gains[Vyrn::maxChunkSize];
    std::fill (std::begin (ones), std::end (ones), 1.0f);
    for (int i = 0; i < Vyrn::maxChunkSize; ++i)
        gains[i] = (float) (i % 5) * 0.5f;

    for (int type : { (int) NoiseGenerator::white, (int) NoiseGenerator::pink, (int) NoiseGenerator::filtered, 3 })
    {
        for (int chunkSize : { 7, Vyrn::maxChunkSize })
        {
            NoiseGenerator bySample;
            bySample.prepare (48000.0);
            bySample.setRandomSeed (11);
            bySample.type = type;
            // Copied after seeding and setting the type, so both draw the same sequence.
            auto byChunk = bySample;

            EXPECT_TRUE (vyrn::test::chunksMatchSamples (bySample, byChunk, 1000, chunkSize,
                                                         [&] (NoiseGenerator& noise, float* samples, int n)
                                                         { noise.renderChunk (samples, ones, n); }))
                << "type " << type;

            float samples[Vyrn::maxChunkSize];
            // The gains cycle through 0, 0.5, 1, 1.5 and 2, including a zero gain.
            byChunk.renderChunk (samples, gains, chunkSize);
            for (int i = 0; i < chunkSize; ++i)
                EXPECT_EQ (samples[i], bySample.getNextSample() * gains[i]) << "type " << type << ", sample " << i;
        }
    }
}
}
