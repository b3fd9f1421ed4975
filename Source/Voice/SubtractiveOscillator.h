#pragma once

#include "UnisonCore.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

namespace Vyrn
{
// Virtual-analog oscillator of one oscillator slot: PolyBLEP saw and pulse,
// triangle, sine or white noise, from up to eight unison voices.
class SubtractiveOscillator : public UnisonCore
{
public:
    enum Waveform { saw = 0, pulse, triangle, sine, noise };

    // The waveforms read no increments in octaves.
    SubtractiveOscillator() : UnisonCore (false) {}

    void setPulseWidth (float width) noexcept { pulseWidth = std::clamp (width, 0.05f, 0.95f); }
    float getPulseWidth() const noexcept { return pulseWidth; }

    // One stereo sample; sets left and right. A waveform outside the list is
    // silent while its phases keep running.
    void process (float& left, float& right) noexcept;

    // The waveform over n samples whose phases advancePhases put in track, each sample with
    // its pulse width. silent: the output is not needed (noise still draws, so that its
    // stream goes on as if heard).
    void renderValues (float* left, float* right, int n, const PhaseTrack& track, const float* pulseWidths,
                       bool silent) noexcept;

    // The waveforms at phase t with increment dt, for one voice (float) or several side by side.
    template <typename F>
    static VYRN_ALWAYS_INLINE F sawValue (F t, F dt) noexcept
    {
        return 2.0f * t - 1.0f - polyBlep (t, dt);
    }

    // +1 while t < w, -1 from w on; both edges band-limited.
    template <typename F>
    static VYRN_ALWAYS_INLINE F pulseValue (F t, F dt, float w) noexcept
    {
        const F fromFallingEdge = 1.0f - w + t;
        const F u = simd::select (fromFallingEdge >= 1.0f, fromFallingEdge - 1.0f, fromFallingEdge);
        const F level = simd::select (t < w, simd::broadcast<F> (1.0f), simd::broadcast<F> (-1.0f));
        return level + polyBlep (t, dt) - polyBlep (u, dt);
    }

    template <typename F>
    static VYRN_ALWAYS_INLINE F triangleValue (F t) noexcept
    {
        return simd::select (t < 0.5f, 4.0f * t - 1.0f, 3.0f - 4.0f * t);
    }

    template <typename F>
    static VYRN_ALWAYS_INLINE F sineValue (F t) noexcept
    {
        return simd::sinTwoPi (t);
    }

    int waveform = saw;

private:
    template <typename F>
    void renderValuesWith (float* left, float* right, int n, const PhaseTrack&, const float* pulseWidths, bool silent) noexcept;
    void renderValuesAvx2 (float* left, float* right, int n, const PhaseTrack&, const float* pulseWidths, bool silent) noexcept;

    float pulseWidth = 0.5f;
};
}

#pragma GCC diagnostic pop
