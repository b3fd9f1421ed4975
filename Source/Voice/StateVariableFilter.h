#pragma once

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

    float processSample (float x) noexcept
    {
        const float u = std::tanh (driveGain * x) * driveNormaliser;

        float band, low;
        runStage (u, ic1eq, ic2eq, band, low);

        switch (type)
        {
            case lowPass12:
                return low;
            case lowPass24:
            {
                float band2, low2;
                runStage (low, ic1eqStage2, ic2eqStage2, band2, low2);
                return low2;
            }
            case highPass:
                return highPassOf (u, band, low);
            case bandPass:
                return band;
            case notch:
                return low + highPassOf (u, band, low);
            default:
                return x;
        }
    }

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    float getCutoff() const noexcept                     { return cutoff; }
    float getResonance() const noexcept                  { return resonance; }
    float getDrive() const noexcept                      { return drive; }

    int type = lowPass12;

private:
    void updateCoefficients() noexcept;

    void runStage (float input, float& s1, float& s2, float& band, float& low) const noexcept
    {
        const float w = input - s2;
        band = coefficients.a1 * s1 + coefficients.a2 * w;
        low = s2 + coefficients.a2 * s1 + coefficients.a3 * w;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
    }

    float highPassOf (float u, float band, float low) const noexcept
    {
        return u - coefficients.k * band - low;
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
