#pragma once

#include "FastMath.h"

#include <cmath>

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

    // The settings of every sample of a chunk: recorded sample by sample while modulation
    // moves them, then applied to the whole chunk at once. Settings recorded for the first
    // sample alone hold for the whole chunk.
    struct SettingsTrack
    {
        static constexpr int capacity = 64;
        float driveGain[capacity];
        float driveNormaliser[capacity];
        Coefficients coefficients[capacity];
        int recorded = 0;
    };

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    // Cut-off held within 20..20000 Hz and resonance within 0..1. Returns whether the
    // coefficients were recomputed, which happens only when either value changes.
    bool setCutoffAndResonance (float newCutoff, float newResonance) noexcept;
    void setDrive (float amount) noexcept;

    // Takes another filter's type, cut-off, resonance, drive and coefficients but
    // keeps its own states: the second channel of a voice follows the first
    // without computing the coefficients again.
    void copySettingsFrom (const StateVariableFilter& other) noexcept;

    // Keeps the current settings as those of one sample of a chunk (samples in order from 0).
    void recordSettings (SettingsTrack& track, int sample) const noexcept;

    float processSample (float x) noexcept
    {
        return filter (simd::tanh (driveGain * x) * driveNormaliser, x, coefficients);
    }

    // Filters n (up to the track's capacity) samples of a stereo pair in place, with the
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

    // The same for a type known in advance; the first stage runs for every type.
    template <int filterType>
    VYRN_ALWAYS_INLINE float filter (float u, float x, const Coefficients& c) noexcept
    {
        float band, low;
        runStage (u, ic1eq, ic2eq, band, low, c);

        if constexpr (filterType == lowPass12)
            return low;
        if constexpr (filterType == lowPass24)
        {
            float band2, low2;
            runStage (low, ic1eqStage2, ic2eqStage2, band2, low2, c);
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
    static void processPairAs (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples, float* rightSamples,
                               const float* drivenLeft, const float* drivenRight, int n, const SettingsTrack& track) noexcept;

    static void runStage (float input, float& s1, float& s2, float& band, float& low, const Coefficients& c) noexcept
    {
        const float w = input - s2;
        band = c.a1 * s1 + c.a2 * w;
        low = s2 + c.a2 * s1 + c.a3 * w;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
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
