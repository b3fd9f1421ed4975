#include "SubtractiveOscillator.h"

// The vector lambdas below are always inlined into their AVX2 or SSE2 caller, so their
// by-value vector arguments never cross a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
template <typename F>
VYRN_ALWAYS_INLINE void SubtractiveOscillator::renderValuesWith (float* left, float* right, int n, const PhaseTrack& track,
                                                                 const float* pulseWidths, bool silent) noexcept
{
    using I = simd::IntOf<F>;

    // Only the pulse reads its width sample by sample; the others take the chunk's last.
    auto render = [&] (const auto& valueAt) __attribute__ ((always_inline))
    {
        renderLanes<F> (left, right, n, track, [] (int) {}, valueAt);
    };

    // Noise draws on even when silent: the stream goes on as if it were heard.
    switch (silent && waveform != noise ? -1 : waveform)
    {
        case saw:
            render ([] (int, F t, F dt, I) __attribute__ ((always_inline)) { return sawValue (t, dt); });
            break;
        case pulse:
            renderLanes<F> (left, right, n, track, [&] (int i) __attribute__ ((always_inline)) { setPulseWidth (pulseWidths[i]); },
                            [this] (int, F t, F dt, I) __attribute__ ((always_inline)) { return pulseValue (t, dt, pulseWidth); });
            break;
        case triangle:
            render ([] (int, F t, F, I) __attribute__ ((always_inline)) { return triangleValue (t); });
            break;
        case sine:
            render ([] (int, F t, F, I) __attribute__ ((always_inline)) { return sineValue (t); });
            break;
        case noise:
            // One independent draw per sounding voice, in voice order.
            render ([this] (int first, F, F, I) __attribute__ ((always_inline))
            {
                alignas (32) float draws[maxVoices] {};
                for (int i = 0; i < simd::lanesOf<F> && first + i < getNumVoices(); ++i)
                    draws[i] = 2.0f * nextRandom() - 1.0f;
                return simd::load<F> (draws);
            });
            break;
        default:
            render ([] (int, F, F, I) __attribute__ ((always_inline)) { return F {}; });
            break;
    }
    setPulseWidth (pulseWidths[n - 1]);
}

void SubtractiveOscillator::renderValues (float* left, float* right, int n, const PhaseTrack& track,
                                          const float* pulseWidths, bool silent) noexcept
{
    if (simd::useAvx2())
        renderValuesAvx2 (left, right, n, track, pulseWidths, silent);
    else
        renderValuesWith<simd::Float4> (left, right, n, track, pulseWidths, silent);
}

VYRN_TARGET_AVX2 void SubtractiveOscillator::renderValuesAvx2 (float* left, float* right, int n, const PhaseTrack& track,
                                                                const float* pulseWidths, bool silent) noexcept
{
    renderValuesWith<simd::Float8> (left, right, n, track, pulseWidths, silent);
}

void SubtractiveOscillator::process (float& left, float& right) noexcept
{
    PhaseTrack track;
    advancePhases ({ *this, currentModulation(), track }, 1);
    renderValues (&left, &right, 1, track, &pulseWidth, false);
}
}
