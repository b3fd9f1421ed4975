#include "UnisonCore.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <algorithm>

namespace Vyrn
{
namespace
{
    // The setters run every block and, with modulation, every sample: the layout is
    // recomputed only when a value really changes.
    template <typename Value>
    bool storeIfChanged (Value& field, Value value) noexcept
    {
        if (value == field)
            return false;
        field = value;
        return true;
    }
}

UnisonCore::UnisonCore (bool tracksOctaves)
    : tracksIncrementOctaves (tracksOctaves)
{
    random.setSeedRandomly();
    std::fill (std::begin (panLeft), std::end (panLeft), 0.70710677f);
    std::fill (std::begin (panRight), std::end (panRight), 0.70710677f);
    updateUnison();
}

void UnisonCore::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Drift LFO A runs at 0.1..0.5 Hz and B at 0.5..2 Hz, each voice with its own
    // rates and start phases.
    for (int i = 0; i < maxVoices; ++i)
    {
        const float stepA = twoPi * cyclesPerSample (0.1f + 0.4f * random.nextFloat(), sampleRate);
        const float stepB = twoPi * cyclesPerSample (0.5f + 1.5f * random.nextFloat(), sampleRate);
        const float startA = twoPi * random.nextFloat();
        const float startB = twoPi * random.nextFloat();
        driftStepSinA[i] = std::sin (stepA);
        driftStepCosA[i] = std::cos (stepA);
        driftStepSinB[i] = std::sin (stepB);
        driftStepCosB[i] = std::cos (stepB);
        driftSinA[i] = std::sin (startA);
        driftCosA[i] = std::cos (startA);
        driftSinB[i] = driftBRadius * std::sin (startB);
        driftCosB[i] = driftBRadius * std::cos (startB);
    }

    samplesToRenormalisation = samplesPerRenormalisation;
    randomisePhases();
    updateUnison();
}

void UnisonCore::setFrequency (float hz) noexcept
{
    if (storeIfChanged (frequency, hz > 0.001f ? hz : 0.001f))
        updateIncrements();
}

void UnisonCore::setNumVoices (int count) noexcept
{
    if (storeIfChanged (numVoices, std::clamp (count, 1, maxVoices)))
        updateUnison();
}

void UnisonCore::setDetune (float amount) noexcept
{
    if (storeIfChanged (detune, clampDetune (amount)))
        updateDetune();
}

void UnisonCore::setBlend (float amount) noexcept
{
    if (storeIfChanged (blend, std::clamp (amount, 0.0f, 1.0f)))
        updateGains();
}

void UnisonCore::setSpread (float amount) noexcept
{
    if (storeIfChanged (spread, std::clamp (amount, 0.0f, 1.0f)))
        updatePans();
}

void UnisonCore::updateUnison() noexcept
{
    // The voices sit evenly from -1 to +1; a single voice sits in the centre.
    for (int i = 0; i < maxVoices; ++i)
        position[i] = numVoices == 1 || i >= numVoices ? 0.0f : 2.0f * (float) i / (float) (numVoices - 1) - 1.0f;

    updateDetune();
    updateGains();
    updatePans();
}

void UnisonCore::resetPhases() noexcept
{
    if (phaseReset)
        std::fill (std::begin (phase), std::end (phase), 0.0f);
    else
        randomisePhases();
}

void UnisonCore::randomisePhases() noexcept
{
    for (auto& p : phase)
        p = random.nextFloat();
}

void UnisonCore::takeModulation (const Modulation& modulation, int n) noexcept
{
    pitchModSemitones = modulation.pitchSemitones[n - 1];
    if (modulation.detunes != nullptr)
        setDetune (modulation.detunes[n - 1]);
}

template <typename F>
VYRN_ALWAYS_INLINE void UnisonCore::takePitchModulation (const float* pitchSemitones, int n, PitchRatios& pitch,
                                                         bool withOctaves) noexcept
{
    constexpr int lanes = simd::lanesOf<F>;
    pitchModSemitones = pitchSemitones[n - 1];

    // Mostly the modulation holds through the chunk.
    simd::IntOf<F> moved {};
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        moved |= simd::load<F> (pitchSemitones + i) != ratioPitchModSemitones;
    bool holds = ! simd::anyOf (moved);
    for (; i < n && holds; ++i)
        holds = pitchSemitones[i] == ratioPitchModSemitones;

    // A pitch that holds is read from the first sample only.
    pitch.holds = holds;
    if (holds)
    {
        pitch.ratios[0] = pitchRatio;
        if (withOctaves)
            pitch.octaves[0] = simd::log2 (pitchRatio);
        pitch.largest = pitchRatio;
        return;
    }

    const auto& exp2Table = getExp2Table();
    pitch.largest = 0.0f;
    for (i = 0; i < n; ++i)
    {
        if (pitchSemitones[i] != ratioPitchModSemitones)
        {
            ratioPitchModSemitones = pitchSemitones[i];
            pitchRatio = fastExp2 (pitchSemitones[i] / 12.0f, exp2Table);
        }
        pitch.ratios[i] = pitchRatio;
        pitch.largest = std::max (pitch.largest, pitchRatio);
    }

    if (withOctaves)
    {
        for (i = 0; i + lanes <= n; i += lanes)
            simd::store (pitch.octaves + i, simd::log2 (simd::load<F> (pitch.ratios + i)));
        for (; i < n; ++i)
            pitch.octaves[i] = simd::log2 (pitch.ratios[i]);
    }
}

template <typename F, size_t count>
VYRN_ALWAYS_INLINE void UnisonCore::advanceRuns (const Run* const (&runs)[count], int n) noexcept
{
    PitchRatios pitches[count];
    bool tracksOctaves = false, wrapsOnce = true, pitchesHold = true;
    for (auto* run : runs)
        tracksOctaves = tracksOctaves || run->core.tracksIncrementOctaves;
    for (size_t c = 0; c < count; ++c)
    {
        auto& core = runs[c]->core;
        core.template takePitchModulation<F> (runs[c]->modulation.pitchSemitones, n, pitches[c], tracksOctaves);

        // Below 0.9 cycle per sample before detune (at most 0.3 semitone) and drift (at most
        // 10 cents), no increment reaches a whole cycle.
        wrapsOnce = wrapsOnce && cyclesPerSample (core.frequency, core.sampleRate) * pitches[c].largest < 0.9f;
        pitchesHold = pitchesHold && pitches[c].holds;
    }

    // Unless every core's pitch holds, each sample's is read.
    for (auto& pitch : pitches)
    {
        if (pitch.holds && ! pitchesHold)
        {
            std::fill (pitch.ratios, pitch.ratios + n, pitch.ratios[0]);
            if (tracksOctaves)
                std::fill (pitch.octaves, pitch.octaves + n, pitch.octaves[0]);
        }
    }

    auto advanceStretches = [&] (auto withOctaves, auto wrappingOnce, auto holding) __attribute__ ((always_inline))
    {
        // A modulated detune lays the unison out again whenever it moves within its range
        // (held at a limit it stays put): each stretch between those moves runs at once.
        for (int start = 0; start < n;)
        {
            int end = n;
            for (auto* run : runs)
            {
                if (const float* detunes = run->modulation.detunes)
                {
                    run->core.setDetune (detunes[start]);
                    int same = start + 1;
                    while (same < end && clampDetune (detunes[same]) == run->core.detune)
                        ++same;
                    end = same;
                }
            }
            advanceStretch<F, decltype (withOctaves)::value, decltype (wrappingOnce)::value, decltype (holding)::value> (
                runs, start, end - start, pitches);
            start = end;
        }
    };

    auto withPitches = [&] (auto withOctaves, auto wrappingOnce) __attribute__ ((always_inline))
    {
        if (pitchesHold)
            advanceStretches (withOctaves, wrappingOnce, std::true_type());
        else
            advanceStretches (withOctaves, wrappingOnce, std::false_type());
    };

    if (tracksOctaves)
    {
        if (wrapsOnce)
            withPitches (std::true_type(), std::true_type());
        else
            withPitches (std::true_type(), std::false_type());
    }
    else
    {
        if (wrapsOnce)
            withPitches (std::false_type(), std::true_type());
        else
            withPitches (std::false_type(), std::false_type());
    }
}

template <typename F, bool tracksOctaves, bool wrapsOnce, bool pitchHolds, size_t count>
VYRN_ALWAYS_INLINE void UnisonCore::advanceStretch (const Run* const (&runs)[count], int start, int n,
                                                    const PitchRatios (&pitches)[count]) noexcept
{
    constexpr int lanes = simd::lanesOf<F>;
    constexpr auto groups = (size_t) (maxVoices / lanes);

    // Drift in cents is (sA + 0.5 sB) x 0.6666667 x drift x 10: within +-10 cents at full
    // drift. z = u x zPerUnit, with u = sA + 0.5 sB (LFO B's pair already on its half-size
    // circle), is that deviation as the natural logarithm of the frequency ratio; e^z is
    // taken as a cubic in u.
    constexpr float ln2 = 0.693147181f;
    float zPerUnit[count], zSquaredHalf[count], zCubedSixth[count], octavesPerUnit[count];
    int usedGroups[count], samplesToRenormalisation[count];
    PhaseTrack* tracks[count];
    F phases[count][groups], sinA[count][groups], cosA[count][groups], sinB[count][groups], cosB[count][groups];
    F stepSinA[count][groups], stepCosA[count][groups], stepSinB[count][groups], stepCosB[count][groups];
    F increments[count][groups], incrementOctaves[count][groups];
    F heldPitchOctaves[count][groups];
    for (size_t c = 0; c < count; ++c)
    {
        const auto& core = runs[c]->core;
        zPerUnit[c] = 0.6666667f * (core.drift * 10.0f) / 1200.0f * ln2;
        zSquaredHalf[c] = zPerUnit[c] * zPerUnit[c] * 0.5f;
        zCubedSixth[c] = zPerUnit[c] * zPerUnit[c] * zPerUnit[c] * (1.0f / 6.0f);
        octavesPerUnit[c] = zPerUnit[c] * 1.44269504f;
        usedGroups[c] = (core.numVoices + lanes - 1) / lanes;

        // Locals, so that the stores into the tracks leave them in registers.
        samplesToRenormalisation[c] = core.samplesToRenormalisation;
        tracks[c] = &runs[c]->track;

        for (size_t g = 0; g < groups; ++g)
        {
            const int first = (int) g * lanes;
            phases[c][g] = simd::load<F> (core.phase + first);
            sinA[c][g] = simd::load<F> (core.driftSinA + first);
            cosA[c][g] = simd::load<F> (core.driftCosA + first);
            sinB[c][g] = simd::load<F> (core.driftSinB + first);
            cosB[c][g] = simd::load<F> (core.driftCosB + first);
            stepSinA[c][g] = simd::load<F> (core.driftStepSinA + first);
            stepCosA[c][g] = simd::load<F> (core.driftStepCosA + first);
            stepSinB[c][g] = simd::load<F> (core.driftStepSinB + first);
            stepCosB[c][g] = simd::load<F> (core.driftStepCosB + first);
            increments[c][g] = simd::load<F> (core.increment + first);
            if constexpr (tracksOctaves)
                incrementOctaves[c][g] = simd::log2 (increments[c][g]);

            // A pitch that holds through the chunk gives the same sum every sample.
            if constexpr (pitchHolds && tracksOctaves)
                heldPitchOctaves[c][g] = pitches[c].octaves[0] + incrementOctaves[c][g];
        }
    }

    for (int i = start; i < start + n; ++i)
    {
        for (size_t c = 0; c < count; ++c)
        {
            auto& track = *tracks[c];
            const bool renormalises = --samplesToRenormalisation[c] == 0;
            if (renormalises)
                samplesToRenormalisation[c] = samplesPerRenormalisation;

            for (size_t g = 0; g < groups && (int) g < usedGroups[c]; ++g)
            {
                // The cubic's error (below 5e-11 for |z| < 0.006) lies far inside float
                // precision, and without a table lookup the voices run side by side.
                const F u = sinA[c][g] + sinB[c][g];
                const F driftRatio = 1.0f + u * (zPerUnit[c] + u * (zSquaredHalf[c] + u * zCubedSixth[c]));
                const F dt = driftRatio * pitches[c].ratios[pitchHolds ? 0 : i] * increments[c][g];

                // Voices beyond the sounding ones turn too, but keep their state (below).
                rotate (sinA[c][g], cosA[c][g], stepSinA[c][g], stepCosA[c][g]);
                rotate (sinB[c][g], cosB[c][g], stepSinB[c][g], stepCosB[c][g]);
                if (renormalises)
                {
                    renormalise (sinA[c][g], cosA[c][g], 1.0f);
                    renormalise (sinB[c][g], cosB[c][g], driftBRadius);
                }

                const int first = (int) g * lanes;
                if constexpr (tracksOctaves)
                {
                    // The cubic is e^z within float precision: z / ln 2 octaves.
                    const F octaves = u * octavesPerUnit[c]
                                    + (pitchHolds ? heldPitchOctaves[c][g] : pitches[c].octaves[i] + incrementOctaves[c][g]);
                    simd::store (track.incrementOctaves[i] + first, octaves);
                }
                simd::store (track.phases[i] + first, phases[c][g]);
                simd::store (track.increments[i] + first, dt);

                const F advanced = phases[c][g] + dt;
                if constexpr (wrapsOnce)
                    phases[c][g] = wrapOnce (advanced);
                else
                    phases[c][g] = simd::fractionOf (advanced);
            }
        }
    }

    for (size_t c = 0; c < count; ++c)
    {
        auto& core = runs[c]->core;
        core.samplesToRenormalisation = samplesToRenormalisation[c];
        for (size_t g = 0; g < groups; ++g)
        {
            const int first = (int) g * lanes;
            const auto active = simd::laneIndices<simd::IntOf<F>> (first) < core.numVoices;
            auto keep = [&] (float* stored, F value) __attribute__ ((always_inline))
            {
                simd::store (stored, simd::select (active, value, simd::load<F> (stored)));
            };
            keep (core.phase + first, phases[c][g]);
            keep (core.driftSinA + first, sinA[c][g]);
            keep (core.driftCosA + first, cosA[c][g]);
            keep (core.driftSinB + first, sinB[c][g]);
            keep (core.driftCosB + first, cosB[c][g]);
        }
    }
}

template <size_t count>
VYRN_TARGET_AVX2 void UnisonCore::advanceRunsAvx2 (const Run* const (&runs)[count], int n) noexcept
{
    advanceRuns<simd::Float8> (runs, n);
}

template <size_t count>
void UnisonCore::advanceRuns (const Run* const (&runs)[count], int n) noexcept
{
    if (simd::useAvx2())
        advanceRunsAvx2 (runs, n);
    else
        advanceRuns<simd::Float4> (runs, n);
}

void UnisonCore::advancePhases (const Run& run, int n) noexcept
{
    const Run* const runs[] { &run };
    advanceRuns (runs, n);
}

void UnisonCore::advancePhases (const Run& first, const Run& second, int n) noexcept
{
    const Run* const runs[] { &first, &second };
    advanceRuns (runs, n);
}

UnisonCore::UnisonVoice UnisonCore::getUnisonVoice (int index) const noexcept
{
    const auto i = std::clamp (index, 0, maxVoices - 1);
    return { phase[i], increment[i], detuneSemitones[i], gain[i], panLeft[i], panRight[i] };
}

// The quadratic law puts the outermost voices at most 0.3 semitone either way.
void UnisonCore::updateDetune() noexcept
{
    const float outerSemitones = detune * detune * 30.0f / 100.0f;
    for (int i = 0; i < numVoices; ++i)
    {
        detuneSemitones[i] = outerSemitones * position[i];
        detuneRatio[i] = std::exp2 (detuneSemitones[i] / 12.0f);
    }
    updateIncrements();
}

void UnisonCore::updateIncrements() noexcept
{
    for (int i = 0; i < maxVoices; ++i)
        increment[i] = i < numVoices ? cyclesPerSample (detuneRatio[i] * frequency, sampleRate) : 0.0f;
}

// The centre has gain 1, the outermost voices `blend`; the sum is normalised to
// keep the loudness of a wide unison close to a single voice's.
void UnisonCore::updateGains() noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < maxVoices; ++i)
    {
        gain[i] = i < numVoices ? std::max (0.0f, 1.0f - std::abs (position[i]) * (1.0f - blend)) : 0.0f;
        sum += gain[i];
    }

    if (sum > 0.0f)
    {
        const float normaliser = 1.0f / std::sqrt (sum);
        for (auto& g : gain)
            g *= normaliser;
    }
    updateOutputGains();
}

// Equal-power pan; position -1 at full spread is hard left.
void UnisonCore::updatePans() noexcept
{
    for (int i = 0; i < numVoices; ++i)
    {
        const float angle = (std::clamp (position[i] * spread, -1.0f, 1.0f) + 1.0f) * juce::MathConstants<float>::pi / 4.0f;
        panLeft[i] = std::cos (angle);
        panRight[i] = std::sin (angle);
    }
    updateOutputGains();
}

void UnisonCore::updateOutputGains() noexcept
{
    for (int i = 0; i < maxVoices; ++i)
    {
        leftGain[i] = gain[i] * panLeft[i];
        rightGain[i] = gain[i] * panRight[i];
    }
}
}
