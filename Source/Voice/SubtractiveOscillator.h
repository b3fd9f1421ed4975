#pragma once

#include "UnisonCore.h"

namespace Vyrn
{
// Virtual-analog oscillator of one oscillator slot: PolyBLEP saw and pulse,
// triangle, sine or white noise, from up to eight unison voices.
class SubtractiveOscillator : public UnisonCore
{
public:
    enum Waveform { saw = 0, pulse, triangle, sine, noise };

    void setPulseWidth (float width) noexcept;   // 0.05..0.95
    float getPulseWidth() const noexcept { return pulseWidth; }

    // One stereo sample; sets left and right. A waveform outside the list is
    // silent while its phases keep running.
    void process (float& left, float& right) noexcept
    {
        switch (waveform)
        {
            case saw:
                renderUnison (left, right, [] (int, float t, float dt) { return sawValue (t, dt); });
                break;
            case pulse:
                renderUnison (left, right, [w = pulseWidth] (int, float t, float dt) { return pulseValue (t, dt, w); });
                break;
            case triangle:
                renderUnison (left, right, [] (int, float t, float) { return triangleValue (t); });
                break;
            case sine:
                renderUnison (left, right, [] (int, float t, float) { return sineValue (t); });
                break;
            case noise:
                // One independent draw per unison voice.
                renderUnison (left, right, [this] (int, float, float) { return 2.0f * nextRandom() - 1.0f; });
                break;
            default:
                renderUnison (left, right, [] (int, float, float) { return 0.0f; });
                break;
        }
    }

    static float sawValue (float t, float dt) noexcept
    {
        return 2.0f * t - 1.0f - polyBlep (t, dt);
    }

    // +1 while t < w, -1 from w on; both edges band-limited.
    static float pulseValue (float t, float dt, float w) noexcept
    {
        const float fromFallingEdge = 1.0f - w + t;
        const float u = fromFallingEdge >= 1.0f ? fromFallingEdge - 1.0f : fromFallingEdge;
        return (t < w ? 1.0f : -1.0f) + polyBlep (t, dt) - polyBlep (u, dt);
    }

    static float triangleValue (float t) noexcept
    {
        return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    }

    static float sineValue (float t) noexcept
    {
        return std::sin (juce::MathConstants<float>::twoPi * t);
    }

    int waveform = saw;

private:
    float pulseWidth = 0.5f;
};
}
