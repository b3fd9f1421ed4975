#pragma once

#include "../Voice/FastMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Four lanes (Lanes) are SSE2's vector of floats, for code that works on them with its intrinsics.
#include <emmintrin.h>

#include <cmath>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // the eight-lane helpers are only ever inlined into AVX2 code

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

// A value (say a product) kept rounded on its own: the compiler may not fuse it into the sum
// it goes into, as the AVX2 code's fused multiply-adds otherwise would. For read positions
// that must come out the same on every instruction set, and for choosing which product of
// a sum the compiler fuses.
template <typename V> VYRN_ALWAYS_INLINE V unfused (V value) noexcept
{
   #if defined (__clang__)
    // Clang fuses only within one expression, never across a call's result.
    return value;
   #else
    if constexpr (std::is_arithmetic_v<V>)
    {
        return __builtin_assoc_barrier (value);
    }
    else
    {
        // The builtin would take a vector of four apart lane by lane; an empty asm keeps it whole.
        asm ("" : "+x" (value));
        return value;
    }
   #endif
}

// One step of one-pole smoothing (or low-pass filtering) of state towards target. Unfused,
// so that smoothed delays read where they do on every instruction set.
template <typename T>
inline void smooth (T& state, T target, T coefficient) noexcept
{
    state += unfused ((target - state) * coefficient);
}

// One-pole smoothing of a field over a block, kept in a local so the loop that uses it need
// not reload it after every store to the buffer; writes the field back when it goes. Once
// a step no longer moves the value, it stays where it is without the per-sample step.
template <typename T>
class Smoother
{
public:
    Smoother (T& smoothedField, T targetValue, T coefficientValue) noexcept
        : field (smoothedField), value (smoothedField), target (targetValue), coefficient (coefficientValue),
          settled (value + (target - value) * coefficient == value)
    {
    }

    ~Smoother() { field = value; }

    T next() noexcept
    {
        if (! settled)
            smooth (value, target, coefficient);
        return value;
    }

private:
    T& field;
    T value;
    const T target, coefficient;
    const bool settled;
};

// The smoothed field's type rules: a target or coefficient of another type is converted.
template <typename T, typename U, typename V> Smoother (T&, U, V) -> Smoother<T>;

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

// An effect's block work on the widest lanes the processor has: its AVX2 function, which runs
// the work on eight lanes, where AVX2 runs, else the work on four lanes.
template <typename Effect>
void processOnWidestLanes (Effect& effect, void (Effect::*avx2) (const StereoChannels&, int) noexcept,
                           void (Effect::*sse2) (const StereoChannels&, int) noexcept, juce::AudioBuffer<float>& buffer)
{
    const StereoChannels channels (buffer);
    (effect.*(simd::useAvx2() ? avx2 : sse2)) (channels, buffer.getNumSamples());
}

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
// The effects' inner loops run on vectors of four lanes (simd::Float4, SSE2, which every
// x86-64 processor has) or of eight (simd::Float8, AVX2 with fused multiply-adds, where the
// processor has it: simd::useAvx2). Each loop is written once, as a template over the vector
// type, inlined into one function per instruction set; the helpers below serve both.
using Lanes = simd::Float4;
using simd::Float4;
using simd::Float8;

// Scratch lines hold whole vectors of the widest lanes beyond n samples.
constexpr int roundUpToLanes (int n) noexcept
{
    return (n + 7) & ~7;
}

using Float2 = float __attribute__ ((vector_size (8)));
using Double2 = double __attribute__ ((vector_size (16)));
using Double4 = double __attribute__ ((vector_size (32)));
using Long2 = std::int64_t __attribute__ ((vector_size (16)));
using Long4 = std::int64_t __attribute__ ((vector_size (32)));

// Half of a vector's lanes in single and in double precision, and the integers as wide as doubles.
template <typename V> struct WideTraits;
template <> struct WideTraits<Float4> { using Half = Float2; using HalfDoubles = Double2; };
template <> struct WideTraits<Float8> { using Half = Float4; using HalfDoubles = Double4; };
template <> struct WideTraits<Double2> { using Longs = Long2; };
template <> struct WideTraits<Double4> { using Longs = Long4; };

// Lane j of a vector, or a plain value itself: for loops written once for both.
template <typename V> VYRN_ALWAYS_INLINE auto laneOf (const V& v, int j) noexcept
{
    if constexpr (std::is_arithmetic_v<V>)
        return v;
    else
        return v[j];
}

template <typename V, typename T> VYRN_ALWAYS_INLINE void setLane (V& v, int j, T value) noexcept
{
    if constexpr (std::is_arithmetic_v<V>)
        v = value;
    else
        v[j] = value;
}

// Whether every lane of a mask is set; a plain comparison's result is its only lane.
template <typename M> VYRN_ALWAYS_INLINE bool allLanes (M mask) noexcept
{
    if constexpr (std::is_arithmetic_v<M>)
        return mask != 0;
    else
        return simd::allOf (mask);
}

// Lanes of `index` that reached `size` start again at 0.
template <typename I> VYRN_ALWAYS_INLINE I wrapToZero (I index, I size) noexcept
{
    return index & (I) (index < size);
}

// LFO phases in 0..1 advanced by one step, wrapped once.
template <typename F> VYRN_ALWAYS_INLINE F advancePhase (F phase, F increment) noexcept
{
    phase += increment;
    return phase - simd::select (phase >= 1.0f, simd::broadcast<F> (1.0f), F {});
}

// The smallest phase from which a step of `increment` reaches 1 once rounded: from there on
// advancePhase wraps.
inline float wrapThreshold (float increment) noexcept
{
    float threshold = 1.0f - increment;
    while (threshold > 0.0f && threshold + increment >= 1.0f)
        threshold = std::nextafter (threshold, 0.0f);
    while (threshold + increment < 1.0f)
        threshold = std::nextafter (threshold, 2.0f);
    return threshold;
}

// advancePhase, with the wrap decided from the phase before the step (wrapFrom holding each
// lane's wrapThreshold): the comparison runs beside the addition instead of after it, which
// shortens the chain from one phase to the next.
template <typename F> VYRN_ALWAYS_INLINE F advancePhase (F phase, F increment, F wrapFrom) noexcept
{
    const auto wraps = phase >= wrapFrom;
    return (phase + increment) - simd::select (wraps, simd::broadcast<F> (1.0f), F {});
}

// Where reads delay samples behind writeIndex fall on circular lines of `size` samples, for
// delays no longer than the lines: the same positions readPosition finds.
template <typename F, typename I> VYRN_ALWAYS_INLINE F readPositions (I writeIndex, F delay, F size) noexcept
{
    F position = simd::toFloat ((simd::IntOf<F>) writeIndex) - delay;
    position += simd::select (position < 0.0f, size, F {});
    // A tiny negative position can round up to the full size when the line is added.
    return position - simd::select (position >= size, size, F {});
}

using simd::catmullRom;

// Rows turned into columns: afterwards rows[k] holds every former row's lane k.
template <typename F> VYRN_ALWAYS_INLINE void transpose (F (&rows)[simd::lanesOf<F>]) noexcept
{
    if constexpr (simd::lanesOf<F> == 8)
    {
        F t[8], u[8];
        for (int k = 0; k < 8; k += 2)
        {
            t[k] = __builtin_shufflevector (rows[k], rows[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[k + 1] = __builtin_shufflevector (rows[k], rows[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }
        for (int k = 0; k < 8; k += 4)
            for (int h = 0; h < 2; ++h)
            {
                u[k + h] = __builtin_shufflevector (t[k + h], t[k + h + 2], 0, 1, 8, 9, 4, 5, 12, 13);
                u[k + h + 2] = __builtin_shufflevector (t[k + h], t[k + h + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            }
        // u[0..3] hold lanes 0, 2, 1, 3 of rows 0 to 3 (and 4, 6, 5, 7 in their upper halves); u[4..7] those of rows 4 to 7.
        const int order[4] = { 0, 2, 1, 3 };
        for (int k = 0; k < 4; ++k)
        {
            rows[order[k]] = __builtin_shufflevector (u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            rows[order[k] + 4] = __builtin_shufflevector (u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    }
    else
    {
        const F copy[4] = { rows[0], rows[1], rows[2], rows[3] };
        simd::transposeRows (copy, rows);
    }
}

// sin x for |x| up to a few thousand, to within 1e-11: sin x = +-sin r, with r the remainder
// of x by pi (reduced in two parts) and a Taylor polynomial for |r| <= pi/2.
template <typename D> VYRN_ALWAYS_INLINE D sinDouble (D x) noexcept
{
    using L = typename WideTraits<D>::Longs;
    // Adding 1.5 x 2^52 rounds to a whole number of half turns, k, which then fills the
    // mantissa's low bits.
    constexpr double roundingShift = 6755399441055744.0;
    const D shifted = x * 0.3183098861837907 + roundingShift;
    const D k = shifted - roundingShift;
    D r = x - k * 3.1415926534682512;
    r = r - k * 1.2154201013012384e-10;

    const D r2 = r * r;
    D poly = D {} + -1.0 / 1307674368000.0;
    for (const double c : { 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0 })
        poly = poly * r2 + c;
    const D sinR = r + (r * r2) * poly;

    // An odd number of half turns flips the sign: bit 0 of k moved to each double's sign bit.
    return (D) ((L) sinR ^ ((L) shifted << 63));
}

// A function of double-precision lanes applied to each half of x, rounded back to float.
template <typename F, typename Function>
VYRN_ALWAYS_INLINE F inDoublePrecision (F x, Function function) noexcept
{
    using Half = typename WideTraits<F>::Half;
    using HalfDoubles = typename WideTraits<F>::HalfDoubles;
    Half low, high;
    if constexpr (simd::lanesOf<F> == 8)
    {
        low = __builtin_shufflevector (x, x, 0, 1, 2, 3);
        high = __builtin_shufflevector (x, x, 4, 5, 6, 7);
    }
    else
    {
        low = __builtin_shufflevector (x, x, 0, 1);
        high = __builtin_shufflevector (x, x, 2, 3);
    }

    const Half lowResult = __builtin_convertvector (function (__builtin_convertvector (low, HalfDoubles)), Half);
    const Half highResult = __builtin_convertvector (function (__builtin_convertvector (high, HalfDoubles)), Half);
    if constexpr (simd::lanesOf<F> == 8)
        return __builtin_shufflevector (lowResult, highResult, 0, 1, 2, 3, 4, 5, 6, 7);
    else
        return __builtin_shufflevector (lowResult, highResult, 0, 1, 2, 3);
}

// sin x rounded from double precision: the nearest float, as std::sin gives in all but rare
// cases, for |x| up to a few thousand.
template <typename F> VYRN_ALWAYS_INLINE F fastSin (F x) noexcept
{
    return inDoublePrecision (x, [] (auto wide) __attribute__ ((always_inline)) { return sinDouble (wide); });
}

// sin x and cos x, each the nearest float as fastSin gives it; cos x is sin (x + pi/2), the
// sum taken in double precision.
template <typename F> VYRN_ALWAYS_INLINE void fastSinCos (F x, F& sinX, F& cosX) noexcept
{
    sinX = fastSin (x);
    cosX = inDoublePrecision (x, [] (auto wide) __attribute__ ((always_inline))
    {
        return sinDouble (wide + juce::MathConstants<double>::halfPi);
    });
}

inline float fastSin (float x) noexcept
{
    return fastSin (simd::broadcast<Lanes> (x))[0];
}

// sin (2 pi phase) for LFO phases in 0..1 that move well under 1e-3 of a cycle per step:
// exact sine and cosine at an anchor phase, then a second-order Taylor step from there to
// the phase itself (a wrap past 1 since the anchor counts as the small step it is). The
// owner anchors again often enough to keep the steps small.
template <typename F = Lanes>
struct SlowSine
{
    VYRN_ALWAYS_INLINE void anchor (F phase) noexcept
    {
        anchorPhase = phase;
        fastSinCos (phase * juce::MathConstants<float>::twoPi, anchorSin, anchorCos);
    }

    VYRN_ALWAYS_INLINE F operator() (F phase) const noexcept
    {
        F cycles = phase - anchorPhase;
        cycles += simd::select (cycles < -0.5f, simd::broadcast<F> (1.0f), F {});
        const F d = cycles * juce::MathConstants<float>::twoPi;
        // Each product rounded on its own, unfused: with sines that move read positions, the
        // AVX2 code must read where the SSE2 code does.
        const F slope = anchorCos - unfused ((0.5f * d) * anchorSin);
        return anchorSin + unfused (d * slope);
    }

    F anchorPhase {}, anchorSin {}, anchorCos = simd::broadcast<F> (1.0f);
};

// e^x for x in -80..80, within a few units in the last place of std::exp: 2^n times a Taylor
// polynomial over the remaining |r| <= ln 2 / 2.
template <typename F> VYRN_ALWAYS_INLINE F fastExp (F x) noexcept
{
    // Adding 1.5 x 2^23 rounds to the nearest whole n.
    constexpr float roundingShift = 12582912.0f;
    const F n = (x * 1.44269502f + roundingShift) - roundingShift;
    F r = x - n * 0.6923828125f;
    r = r - n * 7.643680437467992e-4f;

    F p = simd::broadcast<F> (1.0f / 5040.0f);
    for (const float c : { 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f })
        p = p * r + c;

    return p * simd::fromBits ((simd::truncate (n) + 127) << 23);
}

// tanh x within 2e-7 of std::tanh: an odd Taylor polynomial near 0, where the exponential
// form would cancel, and 1 - 2 / (e^2|x| + 1) with the sign of x elsewhere.
template <typename F> VYRN_ALWAYS_INLINE F fastTanh (F x) noexcept
{
    const F magnitude = simd::abs (x);

    const F x2 = x * x;
    F p = simd::broadcast<F> (21844.0f / 6081075.0f);
    for (const float c : { -1382.0f / 155925.0f, 62.0f / 2835.0f, -17.0f / 315.0f, 2.0f / 15.0f, -1.0f / 3.0f })
        p = p * x2 + c;
    const F nearZero = x + (x * x2) * p;
    const auto isNearZero = magnitude < 0.4f;
    if (simd::allOf (isNearZero))
        return nearZero;

    // From 10 on, tanh is 1 in single precision.
    const F e = fastExp (simd::min (magnitude, simd::broadcast<F> (10.0f)) * 2.0f);
    const F away = 1.0f - 2.0f / (e + 1.0f);
    const F awayWithSign = simd::fromBits (simd::bitsOf (away) | (simd::bitsOf (x) & (std::int32_t) 0x80000000));

    return simd::select (isNearZero, nearZero, awayWithSign);
}

inline float fastTanh (float x) noexcept
{
    return fastTanh (simd::broadcast<Lanes> (x))[0];
}
}

#pragma GCC diagnostic pop
