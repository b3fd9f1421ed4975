#pragma once

#include "FastMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

namespace Vyrn
{
// Per-voice low-frequency oscillator: seven shapes, free or tempo-synced rate,
// optional restart at every note and a linear fade-in after every note.
class Lfo
{
public:
    enum Shape { sine = 0, triangle, sawUp, sawDown, square, sampleAndHold, randomRamp };

    Lfo();

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    // Makes the random shapes repeatable (tests and offline renders).
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); drawRandomValues(); }

    // Held within 0.001..200 Hz; the voice calls this every sample with the modulated rate.
    void setRate (float hz) noexcept
    {
        increment = (double) std::clamp (hz, 0.001f, 200.0f) * secondsPerSample;
    }

    void setFadeInSeconds (float seconds) noexcept;
    // -180..180 degrees map to start phases 0.5..1 and 0..0.5.
    void setStartPhaseDegrees (float degrees) noexcept;

    // Rate of a tempo-synced division; 1 Hz when the tempo or the division is not positive.
    static float syncedRateHz (int divisionIndex, float bpm) noexcept;

    // Restarts the fade-in, and with retrigger the phase and the random values.
    void noteOn() noexcept;

    float getShapeValue() const noexcept
    {
        const float p = (float) phase;
        switch (shape)
        {
            case sampleAndHold: return holdValue;
            case randomRamp:    return randomFrom + (randomTo - randomFrom) * p;
            default:            return cycleValue (p);
        }
    }

    float getNextSample() noexcept
    {
        // At amount 0 the output is 0 whatever the shape: nothing to work out.
        const float value = amount != 0.0f ? getShapeValue() : 0.0f;
        advance();
        return value * amount * nextFadeRamp();
    }

    // n (up to maxChunkSize) samples of getNextSample at once, the shapes that follow the
    // phase alone worked out side by side. Returns whether the output moved: at amount 0
    // it stays 0.
    bool renderChunk (float* samples, int n) noexcept;

    // renderChunk of two LFOs at once, their phases moved on side by side: each phase waits
    // on the sample before, so two chains run in the time of one. Returns whether each moved.
    static std::array<bool, 2> renderChunks (Lfo& first, float* firstSamples, Lfo& second, float* secondSamples, int n) noexcept;

    int shape = sine;
    float amount = 0.0f;
    bool retrigger = false;

private:
    // The value of a shape that follows the phase p alone (every shape but the random
    // ones), for one phase or several side by side.
    template <typename F>
    VYRN_ALWAYS_INLINE F cycleValue (F p) const noexcept
    {
        switch (shape)
        {
            case sine:     return simd::sinTwoPi (p);
            case triangle: return 1.0f - 2.0f * simd::abs (2.0f * p - 1.0f);
            case sawUp:    return 2.0f * p - 1.0f;
            case sawDown:  return 1.0f - 2.0f * p;
            case square:   return simd::select (p < 0.5f, simd::broadcast<F> (1.0f), simd::broadcast<F> (-1.0f));
            default:       return F {};
        }
    }

    // Moves a phase on by one sample; every cycle begins a new random segment.
    void advance (double& p) noexcept
    {
        p += increment;
        if (p >= 1.0)
        {
            p -= std::floor (p);
            nextRandomSegment();
        }
    }

    void advance() noexcept { advance (phase); }

    // The shapes that take new values as the phase wraps run sample by sample.
    bool runsSampleBySample() const noexcept { return amount != 0.0f && (shape == sampleAndHold || shape == randomRamp); }
    // The output of a chunk from the phase of each sample.
    bool shapeChunk (const float* phases, float* samples, int n) noexcept;

    // n samples of the shape at the given phases, times the amount, lanesOf<F> at a time.
    template <typename F>
    void cycleValues (const float* phases, float* samples, int n) const noexcept;
    void cycleValuesAvx2 (const float* phases, float* samples, int n) const noexcept;

    bool isFading() const noexcept { return fadeSamples > 0.0f && fadeCounter < fadeSamples; }

    float nextFadeRamp() noexcept
    {
        if (! isFading())
            return 1.0f;
        const float ramp = fadeCounter / fadeSamples;
        fadeCounter += 1.0f;
        return ramp;
    }

    float nextBipolar() noexcept { return 2.0f * random.nextFloat() - 1.0f; }
    void drawRandomValues() noexcept;
    void nextRandomSegment() noexcept;

    double sampleRate = 48000.0;
    double secondsPerSample = 1.0 / 48000.0;
    // Kept in double: slow rates add increments far below a float phase's resolution.
    double phase = 0.0;
    double increment = 0.0;
    float startPhase = 0.0f;
    float fadeSamples = 0.0f;
    float fadeCounter = 0.0f;
    float holdValue = 0.0f;
    float randomFrom = 0.0f;
    float randomTo = 0.0f;
    juce::Random random;
};
}

#pragma GCC diagnostic pop
