#pragma once

#include "FastExp2.h"
#include "FastMath.h"
#include "OscillatorMath.h"

#include <juce_core/juce_core.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

namespace Vyrn
{
// The unison engine shared by both oscillator kinds: up to eight voices with
// their own phase, detune, gain, stereo position and two slow drift LFOs.
// Each field is an array over the voices, so they are processed side by side.
class UnisonCore
{
public:
    static constexpr int maxVoices = 8;

    // One unison voice's layout and phase, as read back for display and tests.
    struct UnisonVoice
    {
        float phase, increment, detuneSemitones, gain, panLeft, panRight;
    };

    UnisonCore();

    // Picks new drift rates and drift phases and random start phases.
    void prepare (double newSampleRate) noexcept;

    // Drift rates and start phases are drawn in prepare: seed before it for a repeatable sound.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Each setter clamps and recomputes only the part of the layout that depends on it.
    void setFrequency (float hz) noexcept;      // never below 0.001 Hz
    void setNumVoices (int count) noexcept;     // 1..8
    void setDetune (float amount) noexcept;     // 0..1
    void setBlend (float amount) noexcept;      // 0..1, level of the outer voices
    void setSpread (float amount) noexcept;     // 0..1, stereo width

    // Recomputes every voice's detune, gain, pan and increment.
    void updateUnison() noexcept;

    // Note start: phases to 0 with phaseReset, otherwise random.
    void resetPhases() noexcept;
    void randomisePhases() noexcept;

    UnisonVoice getUnisonVoice (int index) const noexcept;
    int getNumVoices() const noexcept  { return numVoices; }
    float getFrequency() const noexcept { return frequency; }
    float getDetune() const noexcept   { return detune; }
    float getBlend() const noexcept    { return blend; }
    float getSpread() const noexcept   { return spread; }

    float drift = 0.25f;                // 0..1, written by the voice
    bool phaseReset = false;            // written by the voice
    float pitchModSemitones = 0.0f;     // written by the voice every sample

    // The modulation of each sample of a chunk: the pitch in semitones and, while the
    // detune is modulated (otherwise null), the detune.
    struct Modulation
    {
        const float* pitchSemitones;
        const float* detunes;
    };

    // Where each voice stands in each sample of a chunk: its phase before the sample and
    // its effective increment, drift and pitch modulation included, with that increment's
    // base-2 logarithm (pieced together from those of the drift, pitch and layout ratios).
    struct PhaseTrack
    {
        alignas (32) float phases[maxChunkSize][maxVoices];
        alignas (32) float increments[maxChunkSize][maxVoices];
        alignas (32) float incrementOctaves[maxChunkSize][maxVoices];
    };

    // One core's part in advancePhases: its modulation, and where its phases go.
    struct Run
    {
        UnisonCore& core;
        Modulation modulation;
        PhaseTrack& track;
    };

    // Takes the modulation of n samples and advances the phases and drift LFOs through them,
    // keeping track of each sample. Two cores go side by side: their drift LFOs' sample-to-
    // sample recurrences overlap.
    static void advancePhases (const Run& run, int n) noexcept;
    static void advancePhases (const Run& first, const Run& second, int n) noexcept;

    // Takes the modulation of n samples without moving: the settings end as if the samples had run.
    void takeModulation (const Modulation& modulation, int n) noexcept;

protected:
    // This sample's modulation: that of the fields as they are.
    Modulation currentModulation() const noexcept { return { &pitchModSemitones, nullptr }; }

    // The waveform over n samples whose phases track holds, with the voices side by side in
    // vectors F of lanesOf<F> voices: before sample i, prepareSample (i) takes that sample's
    // own settings; valueAt (first, t, dt, active) gives the waveform values of the voices
    // first.. at phases t with effective increments dt (lanes outside active belong to
    // silent voices and must come out finite). The voices are panned and summed.
    template <typename F, typename PrepareSample, typename WaveformValue>
    VYRN_ALWAYS_INLINE void renderLanes (float* left, float* right, int n, const PhaseTrack& track,
                                          const PrepareSample& prepareSample, const WaveformValue& valueAt) noexcept
    {
        sumLanes<F> (left, right, n, [&] (int i, int first, simd::IntOf<F> active) __attribute__ ((always_inline))
        {
            if (first == 0)
                prepareSample (i);
            return valueAt (first, simd::load<F> (track.phases[i] + first), simd::load<F> (track.increments[i] + first), active);
        });
    }

    // The voices' values over n samples panned and summed: valuesAt (i, first, active) gives
    // those of the voices first.. in sample i, for the samples in order (lanes outside active
    // belong to silent voices and must come out finite).
    template <typename F, typename ValuesAt>
    VYRN_ALWAYS_INLINE void sumLanes (float* left, float* right, int n, const ValuesAt& valuesAt) noexcept
    {
        using I = simd::IntOf<F>;
        constexpr int lanes = simd::lanesOf<F>;
        constexpr auto groups = (size_t) (maxVoices / lanes);

        const int usedGroups = (numVoices + lanes - 1) / lanes;
        F gainsLeft[groups], gainsRight[groups];
        I active[groups];
        for (size_t g = 0; g < groups; ++g)
        {
            const int first = (int) g * lanes;
            gainsLeft[g] = simd::load<F> (leftGain + first);
            gainsRight[g] = simd::load<F> (rightGain + first);
            active[g] = simd::laneIndices<I> (first) < numVoices;
        }

        // Each sample's voices are summed across the lanes for as many samples at once.
        F sumsLeft[maxVoices], sumsRight[maxVoices];
        int pending = 0;
        for (int i = 0; i < n; ++i)
        {
            F sumLeft {}, sumRight {};
            for (size_t g = 0; g < groups && (int) g < usedGroups; ++g)
            {
                const F value = valuesAt (i, (int) g * lanes, active[g]);
                sumLeft += value * gainsLeft[g];
                sumRight += value * gainsRight[g];
            }

            sumsLeft[pending] = sumLeft;
            sumsRight[pending] = sumRight;
            if (++pending == lanes)
            {
                simd::store (left + i + 1 - lanes, simd::sumEachOf (sumsLeft));
                simd::store (right + i + 1 - lanes, simd::sumEachOf (sumsRight));
                pending = 0;
            }
        }

        for (int k = 0; k < pending; ++k)
        {
            left[n - pending + k] = simd::sumOfLanes (sumsLeft[k]);
            right[n - pending + k] = simd::sumOfLanes (sumsRight[k]);
        }
    }

    float nextRandom() noexcept { return random.nextFloat(); }

    alignas (32) float phase[maxVoices] {};
    alignas (32) float increment[maxVoices] {};
    alignas (32) float detuneSemitones[maxVoices] {};
    double sampleRate = 48000.0;

private:
    template <typename F, size_t count>
    static void advanceRuns (const Run* const (&runs)[count], int n) noexcept;
    template <size_t count>
    static void advanceRunsAvx2 (const Run* const (&runs)[count], int n) noexcept;
    template <size_t count>
    static void advanceRuns (const Run* const (&runs)[count], int n) noexcept;

    // advanceRuns over a stretch in which the layouts hold still: the voices' phases and
    // drift LFOs stay in registers from the first sample to the last.
    template <typename F, size_t count>
    static VYRN_ALWAYS_INLINE void advanceStretch (const Run* const (&runs)[count], int start, int n) noexcept
    {
        constexpr int lanes = simd::lanesOf<F>;
        constexpr auto groups = (size_t) (maxVoices / lanes);

        // The pitch ratio of each sample, through the table only when the modulation moves.
        float pitchRatios[count][maxChunkSize], pitchOctaves[count][maxChunkSize];
        const auto& exp2Table = getExp2Table();
        for (size_t c = 0; c < count; ++c)
        {
            auto& core = runs[c]->core;
            const float* pitchSemitones = runs[c]->modulation.pitchSemitones;
            for (int i = start; i < start + n; ++i)
            {
                if (pitchSemitones[i] != core.ratioPitchModSemitones)
                {
                    core.ratioPitchModSemitones = pitchSemitones[i];
                    core.pitchRatio = fastExp2 (pitchSemitones[i] / 12.0f, exp2Table);
                    core.pitchRatioOctaves = simd::log2 (core.pitchRatio);
                }
                pitchRatios[c][i] = core.pitchRatio;
                pitchOctaves[c][i] = core.pitchRatioOctaves;
            }
            core.pitchModSemitones = pitchSemitones[start + n - 1];
        }

        // Drift in cents is (sA + 0.5 sB) x 0.6666667 x drift x 10: within +-10 cents at
        // full drift. z is that deviation as the natural logarithm of the frequency ratio.
        constexpr float ln2 = 0.693147181f;
        float zPerUnit[count];
        int usedGroups[count];
        F phases[count][groups], sinA[count][groups], cosA[count][groups], sinB[count][groups], cosB[count][groups];
        F stepSinA[count][groups], stepCosA[count][groups], stepSinB[count][groups], stepCosB[count][groups];
        F increments[count][groups], incrementOctaves[count][groups];
        for (size_t c = 0; c < count; ++c)
        {
            const auto& core = runs[c]->core;
            zPerUnit[c] = 0.6666667f * (core.drift * 10.0f) / 1200.0f * ln2;
            usedGroups[c] = (core.numVoices + lanes - 1) / lanes;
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
                incrementOctaves[c][g] = simd::log2 (increments[c][g]);
            }
        }

        for (int i = start; i < start + n; ++i)
        {
            for (size_t c = 0; c < count; ++c)
            {
                auto& track = runs[c]->track;
                for (size_t g = 0; g < groups && (int) g < usedGroups[c]; ++g)
                {
                    // e^z for |z| < 0.006: the cubic's error (below 5e-11) lies far inside float
                    // precision, and without a table lookup the voices run side by side.
                    const F z = (sinA[c][g] + 0.5f * sinB[c][g]) * zPerUnit[c];
                    const F driftRatio = 1.0f + z * (1.0f + z * (0.5f + z * (1.0f / 6.0f)));
                    const F dt = driftRatio * pitchRatios[c][i] * increments[c][g];

                    // Voices beyond the sounding ones turn too, but keep their state (below).
                    rotate (sinA[c][g], cosA[c][g], stepSinA[c][g], stepCosA[c][g]);
                    rotate (sinB[c][g], cosB[c][g], stepSinB[c][g], stepCosB[c][g]);

                    // The cubic is e^z within float precision: z / ln 2 octaves.
                    const F octaves = z * 1.44269504f + (pitchOctaves[c][i] + incrementOctaves[c][g]);

                    const int first = (int) g * lanes;
                    simd::store (track.phases[i] + first, phases[c][g]);
                    simd::store (track.increments[i] + first, dt);
                    simd::store (track.incrementOctaves[i] + first, octaves);
                    phases[c][g] = simd::fractionOf (phases[c][g] + dt);
                }
            }
        }

        for (size_t c = 0; c < count; ++c)
        {
            auto& core = runs[c]->core;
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

    // Turns a drift LFO's sine/cosine pair by one step. The first-order correction pulls the
    // pair back onto the unit circle, so rounding never grows or shrinks the LFO.
    template <typename F>
    static VYRN_ALWAYS_INLINE void rotate (F& s, F& c, F stepSin, F stepCos) noexcept
    {
        const F nextSin = s * stepCos + c * stepSin;
        const F nextCos = c * stepCos - s * stepSin;
        const F correction = 1.5f - 0.5f * (nextSin * nextSin + nextCos * nextCos);
        s = nextSin * correction;
        c = nextCos * correction;
    }

    void updateDetune() noexcept;
    void updateIncrements() noexcept;
    void updateGains() noexcept;
    void updatePans() noexcept;
    void updateOutputGains() noexcept;

    int numVoices = 1;
    float frequency = 440.0f;
    float detune = 0.25f;
    float blend = 0.5f;
    float spread = 0.5f;

    // The pitch ratio of the last pitch modulation: it changes far less often than every sample.
    float ratioPitchModSemitones = 0.0f;
    float pitchRatio = fastExp2 (0.0f);
    float pitchRatioOctaves = simd::log2 (pitchRatio);

    alignas (32) float position[maxVoices] {};      // -1..1 across the unison
    alignas (32) float detuneRatio[maxVoices] {};   // 2^(detuneSemitones / 12)
    alignas (32) float gain[maxVoices] {};
    alignas (32) float panLeft[maxVoices] {};
    alignas (32) float panRight[maxVoices] {};
    alignas (32) float leftGain[maxVoices] {};      // gain x panLeft
    alignas (32) float rightGain[maxVoices] {};     // gain x panRight

    // The drift LFOs as sine/cosine pairs turned by a fixed rotation each sample.
    alignas (32) float driftSinA[maxVoices] {};
    alignas (32) float driftCosA[maxVoices] {};
    alignas (32) float driftSinB[maxVoices] {};
    alignas (32) float driftCosB[maxVoices] {};
    alignas (32) float driftStepSinA[maxVoices] {};
    alignas (32) float driftStepCosA[maxVoices] {};
    alignas (32) float driftStepSinB[maxVoices] {};
    alignas (32) float driftStepCosB[maxVoices] {};

    juce::Random random;
};
}

#pragma GCC diagnostic pop
