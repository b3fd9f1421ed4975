#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <emmintrin.h>

#include <cmath>
#include <vector>

// Small building blocks shared by the drive, chorus, delay and reverb.
namespace Vyrn::EffectDsp
{
// Below this an effect's contribution is inaudible and it skips its work.
inline constexpr float silenceThreshold = 0.000001f;

// Effects size their buffers only for a positive, finite rate; otherwise they stay unprepared.
inline bool isUsableSampleRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 && std::isfinite (sampleRate);
}

// One-pole coefficient reaching 1 - 1/e of a step after `seconds`.
inline float timeCoefficient (float sampleRate, float seconds) noexcept
{
    return 1.0f - std::exp (-1.0f / (sampleRate * seconds));
}

// One-pole low-pass coefficient for a cut-off in Hz.
inline float cutoffCoefficient (float sampleRate, float hz) noexcept
{
    return 1.0f - std::exp (-juce::MathConstants<float>::twoPi * hz / sampleRate);
}

// One step of one-pole smoothing (or low-pass filtering) of state towards target.
inline void smooth (float& state, float target, float coefficient) noexcept
{
    state += (target - state) * coefficient;
}

// One-pole smoothing of a field over a block, kept in a local so the loop that uses it need
// not reload it after every store to the buffer; writes the field back when it goes. Once
// a step no longer moves the value, it stays where it is without the per-sample step.
class Smoother
{
public:
    Smoother (float& smoothedField, float targetValue, float coefficientValue) noexcept
        : field (smoothedField), value (smoothedField), target (targetValue), coefficient (coefficientValue),
          settled (value + (target - value) * coefficient == value)
    {
    }

    ~Smoother() { field = value; }

    float next() noexcept
    {
        if (! settled)
            smooth (value, target, coefficient);
        return value;
    }

private:
    float& field;
    float value;
    const float target, coefficient;
    const bool settled;
};

// The two sides of a buffer with at least one channel. A one-channel buffer is both sides:
// it feeds both inputs and only its own channel is written.
struct StereoChannels
{
    explicit StereoChannels (juce::AudioBuffer<float>& buffer) noexcept
        : left (buffer.getWritePointer (0)),
          right (buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left)
    {
    }

    void write (int i, float leftValue, float rightValue) const noexcept
    {
        left[i] = leftValue;
        if (right != left)
            right[i] = rightValue;
    }

    float* const left;
    float* const right;
};

struct ReadPosition
{
    int index = 0;
    float fraction = 0.0f;
};

// Where a read delaySamples behind writeIndex falls on a circular line of `size` samples.
inline ReadPosition readPosition (int writeIndex, float delaySamples, int size) noexcept
{
    float position = (float) writeIndex - delaySamples;
    while (position < 0.0f)
        position += (float) size;
    while (position >= (float) size)
        position -= (float) size;

    const int index = juce::jlimit (0, size - 1, (int) position);
    return { index, position - (float) index };
}

// Linear interpolation of a circular line of `size` samples, delaySamples behind writeIndex.
inline float readLinear (const float* line, int size, int writeIndex, float delaySamples) noexcept
{
    if (size <= 0)
        return 0.0f;

    const auto [index, t] = readPosition (writeIndex, delaySamples, size);
    const float a = line[index];
    const float b = line[index + 1 < size ? index + 1 : 0];
    return a + (b - a) * t;
}

inline float readLinear (const std::vector<float>& line, int writeIndex, float delaySamples) noexcept
{
    return readLinear (line.data(), (int) line.size(), writeIndex, delaySamples);
}

//==============================================================================
// Four lanes at a time (SSE2, which every x86-64 processor has) for the effects' inner loops.
using Lanes = __m128;
using IntLanes = __m128i;

// The smallest multiple of four lanes that holds n.
constexpr int roundUpToLanes (int n) noexcept
{
    return (n + 3) & ~3;
}

inline Lanes select (Lanes mask, Lanes ifTrue, Lanes ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

// Lanes of `index` that reached `size` start again at 0.
inline IntLanes wrapToZero (IntLanes index, IntLanes size) noexcept
{
    return _mm_and_si128 (index, _mm_cmplt_epi32 (index, size));
}

// LFO phases in 0..1 advanced by one step, wrapped once.
inline Lanes advancePhase (Lanes phase, Lanes increment) noexcept
{
    const auto one = _mm_set1_ps (1.0f);
    phase = _mm_add_ps (phase, increment);
    return _mm_sub_ps (phase, _mm_and_ps (_mm_cmpge_ps (phase, one), one));
}

// Where reads delay samples behind writeIndex fall on circular lines of `size` samples, for
// delays no longer than the lines: the same positions readPosition finds.
inline Lanes readPositions (IntLanes writeIndex, Lanes delay, Lanes size) noexcept
{
    auto position = _mm_sub_ps (_mm_cvtepi32_ps (writeIndex), delay);
    position = _mm_add_ps (position, _mm_and_ps (_mm_cmplt_ps (position, _mm_setzero_ps()), size));
    // A tiny negative position can round up to the full size when the line is added.
    return _mm_sub_ps (position, _mm_and_ps (_mm_cmpge_ps (position, size), size));
}

// Catmull-Rom interpolation between y1 and y2 at t (0..1), y0 and y3 their outer neighbours;
// the terms are summed in one fixed order, so every caller gets the same bits.
inline Lanes catmullRom (Lanes y0, Lanes y1, Lanes y2, Lanes y3, Lanes t) noexcept
{
    const auto half = _mm_set1_ps (0.5f), oneAndHalf = _mm_set1_ps (1.5f);
    const auto slope = _mm_sub_ps (_mm_mul_ps (half, y2), _mm_mul_ps (half, y0));
    const auto curve = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (y0, _mm_mul_ps (_mm_set1_ps (2.5f), y1)), _mm_mul_ps (_mm_set1_ps (2.0f), y2)),
                                   _mm_mul_ps (half, y3));
    const auto cubic = _mm_add_ps (_mm_sub_ps (_mm_sub_ps (_mm_mul_ps (oneAndHalf, y1), _mm_mul_ps (half, y0)), _mm_mul_ps (oneAndHalf, y2)),
                                   _mm_mul_ps (half, y3));
    return _mm_add_ps (y1, _mm_mul_ps (t, _mm_add_ps (slope, _mm_mul_ps (t, _mm_add_ps (curve, _mm_mul_ps (t, cubic))))));
}

// sin x for |x| up to a few thousand, to within 1e-11: sin x = +-sin r, with r the remainder
// of x by pi (reduced in two parts) and a Taylor polynomial for |r| <= pi/2.
inline __m128d sinDouble (__m128d x) noexcept
{
    const auto halfTurns = _mm_cvtpd_epi32 (_mm_mul_pd (x, _mm_set1_pd (0.3183098861837907)));
    const auto k = _mm_cvtepi32_pd (halfTurns);
    auto r = _mm_sub_pd (x, _mm_mul_pd (k, _mm_set1_pd (3.1415926534682512)));
    r = _mm_sub_pd (r, _mm_mul_pd (k, _mm_set1_pd (1.2154201013012384e-10)));

    const auto r2 = _mm_mul_pd (r, r);
    auto poly = _mm_set1_pd (-1.0 / 1307674368000.0);
    for (const double c : { 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0 })
        poly = _mm_add_pd (_mm_mul_pd (poly, r2), _mm_set1_pd (c));
    const auto sinR = _mm_add_pd (r, _mm_mul_pd (_mm_mul_pd (r, r2), poly));

    // An odd number of half turns flips the sign: bit 0 of k moved to each double's sign bit.
    const auto oddTurns = _mm_slli_epi64 (_mm_unpacklo_epi32 (halfTurns, halfTurns), 63);
    return _mm_xor_pd (sinR, _mm_castsi128_pd (oddTurns));
}

// sin x rounded from double precision: the nearest float, as std::sin gives in all but rare
// cases, for |x| up to a few thousand.
inline Lanes fastSin (Lanes x) noexcept
{
    return _mm_movelh_ps (_mm_cvtpd_ps (sinDouble (_mm_cvtps_pd (x))), _mm_cvtpd_ps (sinDouble (_mm_cvtps_pd (_mm_movehl_ps (x, x)))));
}

// sin x and cos x, each the nearest float as fastSin gives it; cos x is sin (x + pi/2), the
// sum taken in double precision.
inline void fastSinCos (Lanes x, Lanes& sinX, Lanes& cosX) noexcept
{
    const auto quarterTurn = _mm_set1_pd (juce::MathConstants<double>::halfPi);
    const auto low = _mm_cvtps_pd (x), high = _mm_cvtps_pd (_mm_movehl_ps (x, x));
    sinX = _mm_movelh_ps (_mm_cvtpd_ps (sinDouble (low)), _mm_cvtpd_ps (sinDouble (high)));
    cosX = _mm_movelh_ps (_mm_cvtpd_ps (sinDouble (_mm_add_pd (low, quarterTurn))), _mm_cvtpd_ps (sinDouble (_mm_add_pd (high, quarterTurn))));
}

inline float fastSin (float x) noexcept
{
    return _mm_cvtss_f32 (fastSin (_mm_set1_ps (x)));
}

// sin (2 pi phase) for LFO phases in 0..1 that move well under 1e-3 of a cycle per step:
// exact sine and cosine at an anchor phase, then a second-order Taylor step from there to
// the phase itself (a wrap past 1 since the anchor counts as the small step it is). The
// owner anchors again often enough to keep the steps small.
struct SlowSine
{
    void anchor (Lanes phase) noexcept
    {
        anchorPhase = phase;
        fastSinCos (_mm_mul_ps (phase, _mm_set1_ps (juce::MathConstants<float>::twoPi)), anchorSin, anchorCos);
    }

    Lanes operator() (Lanes phase) const noexcept
    {
        auto cycles = _mm_sub_ps (phase, anchorPhase);
        cycles = _mm_add_ps (cycles, _mm_and_ps (_mm_cmplt_ps (cycles, _mm_set1_ps (-0.5f)), _mm_set1_ps (1.0f)));
        const auto d = _mm_mul_ps (cycles, _mm_set1_ps (juce::MathConstants<float>::twoPi));
        const auto slope = _mm_sub_ps (anchorCos, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.5f), d), anchorSin));
        return _mm_add_ps (anchorSin, _mm_mul_ps (d, slope));
    }

    Lanes anchorPhase = _mm_setzero_ps(), anchorSin = _mm_setzero_ps(), anchorCos = _mm_set1_ps (1.0f);
};

// e^x for x in -80..80, within a few units in the last place of std::exp: 2^n times a Taylor
// polynomial over the remaining |r| <= ln 2 / 2.
inline Lanes fastExp (Lanes x) noexcept
{
    const auto n = _mm_cvtps_epi32 (_mm_mul_ps (x, _mm_set1_ps (1.44269502f)));
    const auto nf = _mm_cvtepi32_ps (n);
    auto r = _mm_sub_ps (x, _mm_mul_ps (nf, _mm_set1_ps (0.6923828125f)));
    r = _mm_sub_ps (r, _mm_mul_ps (nf, _mm_set1_ps (7.643680437467992e-4f)));

    auto p = _mm_set1_ps (1.0f / 5040.0f);
    for (const float c : { 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f })
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (c));

    const auto twoToTheN = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23));
    return _mm_mul_ps (p, twoToTheN);
}

// tanh x within 2e-7 of std::tanh: an odd Taylor polynomial near 0, where the exponential
// form would cancel, and 1 - 2 / (e^2|x| + 1) with the sign of x elsewhere.
inline Lanes fastTanh (Lanes x) noexcept
{
    const auto signBit = _mm_set1_ps (-0.0f);
    const auto magnitude = _mm_andnot_ps (signBit, x);

    const auto x2 = _mm_mul_ps (x, x);
    auto p = _mm_set1_ps (21844.0f / 6081075.0f);
    for (const float c : { -1382.0f / 155925.0f, 62.0f / 2835.0f, -17.0f / 315.0f, 2.0f / 15.0f, -1.0f / 3.0f })
        p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (c));
    const auto nearZero = _mm_add_ps (x, _mm_mul_ps (_mm_mul_ps (x, x2), p));
    const auto isNearZero = _mm_cmplt_ps (magnitude, _mm_set1_ps (0.4f));
    if (_mm_movemask_ps (isNearZero) == 0xf)
        return nearZero;

    // From 10 on, tanh is 1 in single precision.
    const auto e = fastExp (_mm_mul_ps (_mm_min_ps (magnitude, _mm_set1_ps (10.0f)), _mm_set1_ps (2.0f)));
    const auto one = _mm_set1_ps (1.0f);
    const auto away = _mm_sub_ps (one, _mm_div_ps (_mm_set1_ps (2.0f), _mm_add_ps (e, one)));
    const auto awayWithSign = _mm_or_ps (away, _mm_and_ps (signBit, x));

    return select (isNearZero, nearZero, awayWithSign);
}

inline float fastTanh (float x) noexcept
{
    return _mm_cvtss_f32 (fastTanh (_mm_set1_ps (x)));
}
}
