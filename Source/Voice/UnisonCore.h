#pragma once

#include "FastExp2.h"
#include "FastMath.h"
#include "OscillatorMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>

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

    // Only the wavetable oscillator's choice of mip level reads the increments in octaves:
    // a core that does not track them leaves PhaseTrack::incrementOctaves unwritten.
    explicit UnisonCore (bool tracksIncrementOctaves = true);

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
    // detune moves within the chunk (otherwise null), the detune.
    struct Modulation
    {
        const float* pitchSemitones;
        const float* detunes;
    };

    // Where each voice stands in each sample of a chunk: its phase before the sample and
    // its effective increment, drift and pitch modulation included, and, where the core
    // tracks it, that increment's base-2 logarithm (pieced together from those of the
    // drift, pitch and layout ratios).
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

    // The pitch modulation of a chunk as a ratio (and in octaves) for each sample.
    struct PitchRatios
    {
        float ratios[maxChunkSize], octaves[maxChunkSize];
        float largest;
        bool holds;   // every sample's the same: only the first sample's are kept
    };

    // The pitch ratio of each of n samples (in octaves too with withOctaves), through the
    // table only when the modulation moves.
    template <typename F>
    void takePitchModulation (const float* pitchSemitones, int n, PitchRatios& pitch, bool withOctaves) noexcept;

    // advanceRuns over a stretch in which the layouts hold still: the voices' phases and
    // drift LFOs stay in registers from the first sample to the last. tracksOctaves: some
    // core tracks its increments in octaves; wrapsOnce: no increment reaches a cycle per sample;
    // pitchHolds: every core's pitch ratio holds through the chunk.
    template <typename F, bool tracksOctaves, bool wrapsOnce, bool pitchHolds, size_t count>
    static void advanceStretch (const Run* const (&runs)[count], int start, int n, const PitchRatios (&pitches)[count]) noexcept;

    // Turns a drift LFO's sine/cosine pair by one step.
    template <typename F>
    static VYRN_ALWAYS_INLINE void rotate (F& s, F& c, F stepSin, F stepCos) noexcept
    {
        const F nextSin = s * stepCos + c * stepSin;
        const F nextCos = c * stepCos - s * stepSin;
        s = nextSin;
        c = nextCos;
    }

    // The first-order correction that pulls a drift LFO's pair back onto its circle, so
    // rounding never grows or shrinks the LFO. Every second sample is enough: in between, the
    // pair strays from the circle by a rounding or two, and the correction's own rounding,
    // which always leans the same way, moves the LFO's phase less. A radius that is a power
    // of two rounds exactly as the unit circle does.
    template <typename F>
    static VYRN_ALWAYS_INLINE void renormalise (F& s, F& c, float radius) noexcept
    {
        const F correction = 1.5f - 0.5f / (radius * radius) * (s * s + c * c);
        s = s * correction;
        c = c * correction;
    }

    // The fraction of a phase below two cycles: one subtraction gives it, and sooner than a
    // floor. A negative difference has its sign bit set, so as unsigned integers the smaller
    // of the two is the fraction: with AVX2 one minimum picks instead of a blend.
    template <typename F>
    static VYRN_ALWAYS_INLINE F wrapOnce (F advanced) noexcept
    {
        const F wrapped = advanced - 1.0f;
        if constexpr (simd::lanesOf<F> == 8)
        {
            using Unsigned = std::uint32_t __attribute__ ((vector_size (32)));
            const auto a = (Unsigned) advanced, w = (Unsigned) wrapped;
            return (F) (w < a ? w : a);
        }
        else
        {
            return simd::select (simd::bitsOf (wrapped) < 0, advanced, wrapped);
        }
    }

    static constexpr int samplesPerRenormalisation = 2;

    // LFO B counts half as much as LFO A: its pair turns on a circle of that radius.
    static constexpr float driftBRadius = 0.5f;

    static float clampDetune (float amount) noexcept { return std::clamp (amount, 0.0f, 1.0f); }

    void updateDetune() noexcept;
    void updateIncrements() noexcept;
    void updateGains() noexcept;
    void updatePans() noexcept;
    void updateOutputGains() noexcept;

    int numVoices = 1;
    int samplesToRenormalisation = samplesPerRenormalisation;   // counts down sample by sample, whatever the chunks
    float frequency = 440.0f;
    float detune = 0.25f;
    float blend = 0.5f;
    float spread = 0.5f;

    const bool tracksIncrementOctaves;

    // The pitch ratio of the last pitch modulation: it changes far less often than every sample.
    float ratioPitchModSemitones = 0.0f;
    float pitchRatio = fastExp2 (0.0f);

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
