#pragma once

#include "FastMath.h"

#include <juce_core/juce_core.h>

#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

namespace Vyrn
{
// Trapezoidal (topology-preserving) state-variable filter with a tanh drive stage:
// 12 and 24 dB low-pass, high-pass, band-pass and notch. A voice runs one per
// channel with identical settings.
class StateVariableFilter
{
public:
    enum Type { lowPass12 = 0, lowPass24, highPass, bandPass, notch };

    struct Coefficients
    {
        float g = 0.0f;    // tan (pi fc / fs)
        float k = 1.0f;    // damping, 1/Q
        float a1 = 1.0f;
        float a2 = 0.0f;
        float a3 = 0.0f;
    };

    // The settings of every sample of a chunk. The drive's and the coefficients' each either
    // move from sample to sample or hold those of sample 0 for the whole chunk.
    struct SettingsTrack
    {
        float driveGain[maxChunkSize];
        float driveNormaliser[maxChunkSize];
        float k[maxChunkSize], a1[maxChunkSize], a2[maxChunkSize], a3[maxChunkSize];
        bool driveMoves = false;
        bool coefficientsMove = false;
    };

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    static constexpr float minCutoff = 20.0f, maxCutoff = 20000.0f;

    // Cut-off held within 20..20000 Hz and resonance within 0..1. Returns whether the
    // coefficients were recomputed, which happens only when either value changes.
    bool setCutoffAndResonance (float newCutoff, float newResonance) noexcept;
    void setDrive (float amount) noexcept;

    // Takes another filter's type, cut-off, resonance, drive and coefficients but
    // keeps its own states: the second channel of a voice follows the first
    // without computing the coefficients again.
    void copySettingsFrom (const StateVariableFilter& other) noexcept;

    // Keeps the settings of n samples as those of a chunk, and takes the last sample's. The
    // cut-offs and resonances (held within their ranges as setCutoffAndResonance holds them)
    // give one value per sample when coefficientsMove, else only the first, which holds for
    // the chunk; the drives (within 0..1) likewise with driveMoves.
    void recordSettings (SettingsTrack& track, const float* cutoffs, const float* resonances, bool coefficientsMove,
                         const float* drives, bool driveMoves, int n) noexcept;

    float processSample (float x) noexcept
    {
        return filter (simd::tanh (driveGain * x) * driveNormaliser, x, coefficients);
    }

    // Filters n (up to maxChunkSize) samples of a stereo pair in place, with the
    // settings of each sample from track: the channels share their settings but keep their
    // own states.
    static void processPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                             float* rightSamples, int n, const SettingsTrack& track) noexcept;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    float getCutoff() const noexcept                     { return cutoff; }
    float getResonance() const noexcept                  { return resonance; }
    float getDrive() const noexcept                      { return drive; }

    int type = lowPass12;

private:
    void updateCoefficients() noexcept;

    // The drive stage's gain 4 drive + 1, and 1 / sqrt (gain) after the tanh.
    static float driveGainOf (float amount) noexcept      { return 4.0f * amount + 1.0f; }
    static float driveNormaliserOf (float gain) noexcept  { return 1.0f / std::sqrt (gain); }

    // The coefficients of a cut-off and resonance within their ranges, for one sample or several.
    template <typename F>
    static VYRN_ALWAYS_INLINE void computeCoefficients (F newCutoff, F newResonance, float rate, F& g, F& k, F& a1, F& a2, F& a3) noexcept
    {
        // At most 99 % of the Nyquist frequency, where the tangent is still finite.
        const F fc = simd::select (newCutoff < 10.0f, simd::broadcast<F> (10.0f), simd::min (newCutoff, simd::broadcast<F> (0.5f * 0.99f * rate)));
        g = rate > 0.0f ? simd::tan (juce::MathConstants<float>::pi * fc / rate) : F {};
        k = simd::max (2.0f * (1.0f - newResonance * newResonance), simd::broadcast<F> (0.05f));
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    // The settings of sample i of a chunk.
    static Coefficients coefficientsOf (const SettingsTrack& track, int i) noexcept
    {
        return { 0.0f, track.k[i], track.a1[i], track.a2[i], track.a3[i] };
    }

    // One sample after the drive stage: u is the driven input, x the input itself.
    float filter (float u, float x, const Coefficients& c) noexcept
    {
        switch (type)
        {
            case lowPass12: return filter<lowPass12> (u, x, c);
            case lowPass24: return filter<lowPass24> (u, x, c);
            case highPass:  return filter<highPass> (u, x, c);
            case bandPass:  return filter<bandPass> (u, x, c);
            case notch:     return filter<notch> (u, x, c);
            default:        return filter<-1> (u, x, c);
        }
    }

    // The same for a type known in advance, for one channel (float) or both channels side by
    // side; the first stage runs for every type.
    template <int filterType, typename F>
    static VYRN_ALWAYS_INLINE F filter (F u, F x, F& s1, F& s2, F& t1, F& t2, const Coefficients& c) noexcept
    {
        F band, low;
        runStage (u, s1, s2, band, low, c);

        if constexpr (filterType == lowPass12)
            return low;
        if constexpr (filterType == lowPass24)
        {
            F band2, low2;
            runStage (low, t1, t2, band2, low2, c);
            return low2;
        }
        if constexpr (filterType == highPass)
            return u - c.k * band - low;
        if constexpr (filterType == bandPass)
            return band;
        if constexpr (filterType == notch)
            return low + (u - c.k * band - low);
        return x;
    }

    template <int filterType>
    VYRN_ALWAYS_INLINE float filter (float u, float x, const Coefficients& c) noexcept
    {
        return filter<filterType> (u, x, ic1eq, ic2eq, ic1eqStage2, ic2eqStage2, c);
    }

    // The coefficients of n samples' cut-offs and resonances, for lanesOf<F> samples at a time.
    template <typename F>
    static void recordCoefficients (SettingsTrack& track, const float* cutoffs, const float* resonances, float rate, int n) noexcept;
    static void recordCoefficientsAvx2 (SettingsTrack& track, const float* cutoffs, const float* resonances, float rate, int n) noexcept;

    // The drive stage of n samples of one channel, tanh (gain x) x normaliser with each
    // sample's settings, for lanesOf<F> samples at a time.
    template <typename F>
    static void driveChunk (const float* samples, float* driven, int n, const SettingsTrack& track) noexcept;
    static void driveChunkAvx2 (const float* samples, float* driven, int n, const SettingsTrack& track) noexcept;

    template <int filterType>
    static void processPairAs (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples, float* rightSamples,
                               const float* drivenLeft, const float* drivenRight, int n, const SettingsTrack& track) noexcept;
    // The filter stages of processPairAs, in SSE2 or in AVX2 with fused multiply-adds.
    template <int filterType>
    static void filterPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples, float* rightSamples,
                            const float* drivenLeft, const float* drivenRight, int n, const SettingsTrack& track) noexcept;
    template <int filterType>
    static void filterPairAvx2 (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples, float* rightSamples,
                                const float* drivenLeft, const float* drivenRight, int n, const SettingsTrack& track) noexcept;

    // One stage: band and low from the integrators s1 and s2, which then move on. Their
    // update s1' = 2 band - s1, s2' = 2 low - s2 is taken multiplied out, so that from one
    // sample to the next it is a multiply and two adds long.
    template <typename F>
    static VYRN_ALWAYS_INLINE void runStage (F input, F& s1, F& s2, F& band, F& low, const Coefficients& c) noexcept
    {
        const F w = input - s2;
        band = c.a1 * s1 + c.a2 * w;
        low = s2 + c.a2 * s1 + c.a3 * w;

        const float twoA2 = 2.0f * c.a2;
        const F nextS1 = (2.0f * c.a1 - 1.0f) * s1 + (twoA2 * input - twoA2 * s2);
        const F nextS2 = twoA2 * s1 + ((1.0f - 2.0f * c.a3) * s2 + 2.0f * c.a3 * input);
        s1 = nextS1;
        s2 = nextS2;
    }

    double sampleRate = 48000.0;
    float cutoff = 8000.0f;
    float resonance = 0.1f;
    float drive = 0.0f;
    float driveGain = 1.0f;          // 4 drive + 1
    float driveNormaliser = 1.0f;    // 1 / sqrt (driveGain)
    float ic1eq = 0.0f, ic2eq = 0.0f;
    float ic1eqStage2 = 0.0f, ic2eqStage2 = 0.0f;
    Coefficients coefficients;
};
}

#pragma GCC diagnostic pop
