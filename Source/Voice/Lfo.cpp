/*
 * Renders one LFO's output, either one sample at a time or in chunks. prepare and reset set the
 * phase back to the start phase. noteOn does the same, but only with retrigger. A chunk is made in
 * two passes: first a scalar loop writes each sample's phase, then shapeChunk turns those phases
 * into values with AVX2 or four-lane vectors and applies the fade-in. The two random shapes take
 * new values as the phase wraps, so they always run sample by sample. renderChunks interleaves the
 * phase loops of two LFOs.
 */
#include "Lfo.h"

#include "Processor/TempoSync.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
Lfo::Lfo()
{
    random.setSeedRandomly();
    drawRandomValues();
}

void Lfo::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // A sample rate of 0 or less gives an increment of 0 in setRate, so the phase stands still and
    // nothing divides by zero.
    secondsPerSample = sampleRate > 0.0 ? 1.0 / sampleRate : 0.0;
    reset();
}

void Lfo::reset() noexcept
{
    phase = startPhase;
    fadeCounter = 0.0f;
    drawRandomValues();
}

void Lfo::setFadeInSeconds (float seconds) noexcept
{
    // This uses the sample rate set at the time of the call; a later prepare does not rescale it.
    fadeSamples = (float) sampleRate * std::max (seconds, 0.0f);
}

void Lfo::setStartPhaseDegrees (float degrees) noexcept
{
    // Example: -90 degrees: fmod gives -90, adding 360 gives 270, and 270/360 gives a start phase
    // of 0.75.
    float wrapped = std::fmod (degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    startPhase = wrapped / 360.0f;
    // A tiny negative angle rounds up to a full turn.
    startPhase -= std::floor (startPhase);
}

float Lfo::syncedRateHz (int divisionIndex, float bpm) noexcept
{
    const float beats = syncIndexToBeats (divisionIndex);
    // The negated test also sends a NaN tempo to 1 Hz.
    if (! (beats > 0.0f && bpm > 0.0f))
        return 1.0f;
    // Example: 120 bpm at a division of 1 beat gives 120 / 60 = 2 Hz.
    return bpm / (60.0f * beats);
}

void Lfo::noteOn() noexcept
{
    if (retrigger)
    {
        phase = startPhase;
        // The held value and the start of the ramp are the same draw, so both shapes begin on one
        // value.
        holdValue = randomFrom = nextBipolar();
        randomTo = nextBipolar();
    }
    fadeCounter = 0.0f;
}

bool Lfo::renderChunk (float* samples, int n) noexcept
{
    if (runsSampleBySample())
    {
        for (int i = 0; i < n; ++i)
            samples[i] = getNextSample();
        return true;
    }

    // The phase in a register from sample to sample.
    float phases[maxChunkSize];
    double p = phase;
    for (int i = 0; i < n; ++i)
    {
        phases[i] = (float) p;
        advance (p);
    }
    phase = p;
    return shapeChunk (phases, samples, n);
}

std::array<bool, 2> Lfo::renderChunks (Lfo& first, float* firstSamples, Lfo& second, float* secondSamples, int n) noexcept
{
    // If either LFO needs per-sample work, each goes through its own renderChunk.
    if (first.runsSampleBySample() || second.runsSampleBySample())
        return { first.renderChunk (firstSamples, n), second.renderChunk (secondSamples, n) };

    // renderChunk's phase loop, for both at once.
    float firstPhases[maxChunkSize], secondPhases[maxChunkSize];
    double p = first.phase, q = second.phase;
    for (int i = 0; i < n; ++i)
    {
        firstPhases[i] = (float) p;
        secondPhases[i] = (float) q;
        first.advance (p);
        second.advance (q);
    }
    first.phase = p;
    second.phase = q;
    return { first.shapeChunk (firstPhases, firstSamples, n), second.shapeChunk (secondPhases, secondSamples, n) };
}

bool Lfo::shapeChunk (const float* phases, float* samples, int n) noexcept
{
    // At amount 0 the phase and the fade-in move on in silence.
    if (amount == 0.0f)
        std::fill (samples, samples + n, 0.0f);
    else if (simd::useAvx2())
        cycleValuesAvx2 (phases, samples, n);
    else
        cycleValues<simd::Float4> (phases, samples, n);

    // A ramp of 1 changes nothing.
    if (isFading())
        for (int i = 0; i < n; ++i)
            samples[i] *= nextFadeRamp();
    // False tells the caller that the whole chunk is zero.
    return amount != 0.0f;
}

template <typename F>
VYRN_ALWAYS_INLINE void Lfo::cycleValues (const float* phases, float* samples, int n) const noexcept
{
    constexpr int lanes = simd::lanesOf<F>;
    int i = 0;
    // Example: with 8 lanes and n = 13, one vector pass covers samples 0..7 and the scalar loop
    // does 8..12.
    for (; i + lanes <= n; i += lanes)
        simd::store (samples + i, cycleValue (simd::load<F> (phases + i)) * amount);
    for (; i < n; ++i)
        samples[i] = cycleValue (phases[i]) * amount;
}

VYRN_TARGET_AVX2_UNFUSED void Lfo::cycleValuesAvx2 (const float* phases, float* samples, int n) const noexcept
{
    cycleValues<simd::Float8> (phases, samples, n);
}

void Lfo::drawRandomValues() noexcept
{
    holdValue = nextBipolar();
    randomFrom = nextBipolar();
    randomTo = nextBipolar();
}

// The random line reaches, at the end of each cycle, the value the sample-and-hold takes next.
void Lfo::nextRandomSegment() noexcept
{
    randomFrom = randomTo;
    randomTo = holdValue = nextBipolar();
}
}
