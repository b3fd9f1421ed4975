#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Vector types and the fast functions of the voice's inner loops. Every function is
// written once for a plain float and for the vector types: the vectors carry the eight
// unison voices side by side (two groups of four with SSE2, one group of eight with AVX2).
// The approximations stay within a few units in the last place of the library functions
// they replace, so no result moves by more than float rounding.

#define VYRN_ALWAYS_INLINE inline __attribute__ ((always_inline))

// The AVX2 versions of the inner loops, with the fused multiply-add that every AVX2 processor
// has; other processors than x86-64 only ever run the four-lane versions.
#if defined (__x86_64__)
 #define VYRN_TARGET_AVX2 __attribute__ ((target ("avx2,fma")))
#else
 #define VYRN_TARGET_AVX2
#endif

// AVX2's width without the fused multiply-add: eight lanes that round exactly as four do, for
// loops whose results must match their one-sample versions bit for bit.
#if defined (__x86_64__)
 #define VYRN_TARGET_AVX2_UNFUSED __attribute__ ((target ("avx2")))
#else
 #define VYRN_TARGET_AVX2_UNFUSED
#endif

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // the eight-lane helpers are only ever inlined into AVX2 code

namespace Vyrn
{
// The voice works in chunks of at most this many samples: the modulation of a chunk first,
// then each source over the whole chunk. Longer chunks spread each chunk's set-up over more
// samples; the chunk's arrays (about 80 KB of stack at this size) must still fit an audio
// thread's stack comfortably.
constexpr int maxChunkSize = 256;
}

namespace Vyrn::simd
{
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = std::int32_t __attribute__ ((vector_size (32)));

template <typename F> struct VectorTraits;
template <> struct VectorTraits<float>  { using Int = std::int32_t; static constexpr int lanes = 1; };
template <> struct VectorTraits<Float4> { using Int = Int4; static constexpr int lanes = 4; };
template <> struct VectorTraits<Float8> { using Int = Int8; static constexpr int lanes = 8; };

template <typename F> using IntOf = typename VectorTraits<F>::Int;
template <typename F> constexpr int lanesOf = VectorTraits<F>::lanes;

// True when the processor runs the AVX2 versions of the inner loops; the first call decides.
bool useAvx2() noexcept;
// Tests compare both versions: false keeps every caller on SSE2 from now on.
void allowAvx2 (bool allowed) noexcept;

//==============================================================================
template <typename F> VYRN_ALWAYS_INLINE F load (const float* p) noexcept
{
    F v;
    std::memcpy (&v, p, sizeof (F));
    return v;
}

template <typename F> VYRN_ALWAYS_INLINE void store (float* p, F v) noexcept
{
    std::memcpy (p, &v, sizeof (F));
}

template <typename I> VYRN_ALWAYS_INLINE I loadInt (const std::int32_t* p) noexcept
{
    I v;
    std::memcpy (&v, p, sizeof (I));
    return v;
}

template <typename I> VYRN_ALWAYS_INLINE void storeInt (std::int32_t* p, I v) noexcept
{
    std::memcpy (p, &v, sizeof (I));
}

// a where the mask is set, else b: a comparison of floats gives a bool, of vectors a lane mask.
VYRN_ALWAYS_INLINE float select (bool mask, float a, float b) noexcept { return mask ? a : b; }

template <typename F, typename = std::enable_if_t<(lanesOf<F> > 1)>>
VYRN_ALWAYS_INLINE F select (IntOf<F> mask, F a, F b) noexcept
{
    using I = IntOf<F>;
    return (F) ((mask & (I) a) | (~mask & (I) b));
}

VYRN_ALWAYS_INLINE std::int32_t bitsOf (float x) noexcept
{
    std::int32_t i;
    std::memcpy (&i, &x, sizeof (i));
    return i;
}

VYRN_ALWAYS_INLINE float fromBits (std::int32_t i) noexcept
{
    float x;
    std::memcpy (&x, &i, sizeof (x));
    return x;
}

template <typename F> VYRN_ALWAYS_INLINE IntOf<F> bitsOf (F x) noexcept  { return (IntOf<F>) x; }
template <typename I> VYRN_ALWAYS_INLINE auto fromBits (I i) noexcept
{
    if constexpr (sizeof (I) == sizeof (Float4))
        return (Float4) i;
    else
        return (Float8) i;
}

// Truncation toward zero and back (valid for |x| < 2^31).
VYRN_ALWAYS_INLINE std::int32_t truncate (float x) noexcept { return (std::int32_t) x; }
VYRN_ALWAYS_INLINE float toFloat (std::int32_t i) noexcept   { return (float) i; }
template <typename F> VYRN_ALWAYS_INLINE IntOf<F> truncate (F x) noexcept { return __builtin_convertvector (x, IntOf<F>); }
template <typename I> VYRN_ALWAYS_INLINE auto toFloat (I i) noexcept
{
    if constexpr (sizeof (I) == sizeof (Float4))
        return __builtin_convertvector (i, Float4);
    else
        return __builtin_convertvector (i, Float8);
}

template <typename F> VYRN_ALWAYS_INLINE F abs (F x) noexcept   { return fromBits (bitsOf (x) & 0x7fffffff); }
template <typename F> VYRN_ALWAYS_INLINE F min (F a, F b) noexcept { return select (a < b, a, b); }
template <typename F> VYRN_ALWAYS_INLINE F max (F a, F b) noexcept { return select (a > b, a, b); }

template <typename F> VYRN_ALWAYS_INLINE F broadcast (float x) noexcept { return F {} + x; }
template <> VYRN_ALWAYS_INLINE float broadcast<float> (float x) noexcept { return x; }

// Lane i holds first + i: for masking the voices beyond the sounding ones.
template <typename I> VYRN_ALWAYS_INLINE I laneIndices (int first) noexcept
{
    if constexpr (sizeof (I) == sizeof (Int4))
        return Int4 { 0, 1, 2, 3 } + first;
    else
        return Int8 { 0, 1, 2, 3, 4, 5, 6, 7 } + first;
}

// The sum of each of lanesOf<F> vectors, lane j of the result holding that of vectors[j].
template <typename F> VYRN_ALWAYS_INLINE F sumEachOf (const F* vectors) noexcept
{
    auto pairSums = [] (F a, F b) __attribute__ ((always_inline))
    {
        if constexpr (sizeof (F) == sizeof (Float8))
            return __builtin_shufflevector (a, b, 0, 8, 2, 10, 4, 12, 6, 14) + __builtin_shufflevector (a, b, 1, 9, 3, 11, 5, 13, 7, 15);
        else
            return __builtin_shufflevector (a, b, 0, 4, 2, 6) + __builtin_shufflevector (a, b, 1, 5, 3, 7);
    };

    if constexpr (sizeof (F) == sizeof (Float8))
    {
        const F t01 = pairSums (vectors[0], vectors[1]), t23 = pairSums (vectors[2], vectors[3]);
        const F t45 = pairSums (vectors[4], vectors[5]), t67 = pairSums (vectors[6], vectors[7]);
        const F u0123 = __builtin_shufflevector (t01, t23, 0, 1, 8, 9, 4, 5, 12, 13) + __builtin_shufflevector (t01, t23, 2, 3, 10, 11, 6, 7, 14, 15);
        const F u4567 = __builtin_shufflevector (t45, t67, 0, 1, 8, 9, 4, 5, 12, 13) + __builtin_shufflevector (t45, t67, 2, 3, 10, 11, 6, 7, 14, 15);
        return __builtin_shufflevector (u0123, u4567, 0, 1, 2, 3, 8, 9, 10, 11) + __builtin_shufflevector (u0123, u4567, 4, 5, 6, 7, 12, 13, 14, 15);
    }
    else
    {
        const F t01 = pairSums (vectors[0], vectors[1]), t23 = pairSums (vectors[2], vectors[3]);
        return __builtin_shufflevector (t01, t23, 0, 1, 4, 5) + __builtin_shufflevector (t01, t23, 2, 3, 6, 7);
    }
}

// One bit per lane of a four-lane mask, lane 0 lowest.
VYRN_ALWAYS_INLINE int bitsOfMask (Int4 mask) noexcept
{
   #if defined (__SSE__)
    return __builtin_ia32_movmskps ((Float4) mask);
   #else
    return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
   #endif
}

// One bit per lane of a mask, lane 0 lowest.
template <typename I> VYRN_ALWAYS_INLINE int laneBits (I mask) noexcept
{
    if constexpr (sizeof (I) == sizeof (Int8))
        return bitsOfMask (__builtin_shufflevector (mask, mask, 0, 1, 2, 3)) | bitsOfMask (__builtin_shufflevector (mask, mask, 4, 5, 6, 7)) << 4;
    else
        return bitsOfMask (mask);
}

// Whether every lane of a mask is set, or any.
template <typename I> VYRN_ALWAYS_INLINE bool allOf (I mask) noexcept
{
    if constexpr (sizeof (I) == sizeof (Int8))
        return allOf (__builtin_shufflevector (mask, mask, 0, 1, 2, 3) & __builtin_shufflevector (mask, mask, 4, 5, 6, 7));
    else
        return bitsOfMask (mask) == 15;
}

template <typename I> VYRN_ALWAYS_INLINE bool anyOf (I mask) noexcept
{
    if constexpr (sizeof (I) == sizeof (Int8))
        return anyOf (__builtin_shufflevector (mask, mask, 0, 1, 2, 3) | __builtin_shufflevector (mask, mask, 4, 5, 6, 7));
    else
        return bitsOfMask (mask) != 0;
}

template <typename F> VYRN_ALWAYS_INLINE float sumOfLanes (F x) noexcept
{
    if constexpr (sizeof (F) == sizeof (Float8))
    {
        const Float4 low = __builtin_shufflevector (x, x, 0, 1, 2, 3);
        const Float4 high = __builtin_shufflevector (x, x, 4, 5, 6, 7);
        return sumOfLanes (low + high);
    }
    else
    {
        const Float4 pairs = x + __builtin_shufflevector (x, x, 2, 3, 0, 1);
        return pairs[0] + pairs[1];
    }
}

// Four rows of four samples in each four lanes of F turned into four columns: column k holds
// sample k of every row, each four lanes of a row going to the same four lanes of the columns.
template <typename F>
VYRN_ALWAYS_INLINE void transposeWithinFours (const F (&rows)[4], F (&columns)[4]) noexcept
{
    if constexpr (sizeof (F) == sizeof (Float8))
    {
        const F t0 = __builtin_shufflevector (rows[0], rows[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const F t1 = __builtin_shufflevector (rows[2], rows[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const F t2 = __builtin_shufflevector (rows[0], rows[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const F t3 = __builtin_shufflevector (rows[2], rows[3], 2, 10, 3, 11, 6, 14, 7, 15);
        columns[0] = __builtin_shufflevector (t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        columns[1] = __builtin_shufflevector (t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
        columns[2] = __builtin_shufflevector (t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        columns[3] = __builtin_shufflevector (t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    }
    else
    {
        const F t0 = __builtin_shufflevector (rows[0], rows[1], 0, 4, 1, 5);
        const F t1 = __builtin_shufflevector (rows[2], rows[3], 0, 4, 1, 5);
        const F t2 = __builtin_shufflevector (rows[0], rows[1], 2, 6, 3, 7);
        const F t3 = __builtin_shufflevector (rows[2], rows[3], 2, 6, 3, 7);
        columns[0] = __builtin_shufflevector (t0, t1, 0, 1, 4, 5);
        columns[1] = __builtin_shufflevector (t0, t1, 2, 3, 6, 7);
        columns[2] = __builtin_shufflevector (t2, t3, 0, 1, 4, 5);
        columns[3] = __builtin_shufflevector (t2, t3, 2, 3, 6, 7);
    }
}

// Four-sample rows, one per lane of F, turned into four columns: column k holds every
// row's sample k.
template <typename F>
VYRN_ALWAYS_INLINE void transposeRows (const Float4* rows, F (&columns)[4]) noexcept
{
    if constexpr (sizeof (F) == sizeof (Float8))
    {
        // Rows i and i + 4 side by side, then the four-by-four transpose in both halves at once.
        auto pair = [rows] (int i) __attribute__ ((always_inline))
        {
            return __builtin_shufflevector (rows[i], rows[i + 4], 0, 1, 2, 3, 4, 5, 6, 7);
        };
        transposeWithinFours<F> ({ pair (0), pair (1), pair (2), pair (3) }, columns);
    }
    else
    {
        transposeWithinFours<F> ({ rows[0], rows[1], rows[2], rows[3] }, columns);
    }
}

//==============================================================================
// x - floor (x) for 0 <= x < 2^31: the fraction of a phase that ran past 1.
template <typename F> VYRN_ALWAYS_INLINE F fractionOf (F x) noexcept
{
    return x - toFloat (truncate (x));
}

// sin (x) for |x| < 1000, within 2e-7 of the library's sine of the same float.
template <typename F> VYRN_ALWAYS_INLINE F sin (F x) noexcept
{
    // x - k 2pi with 2pi split in a short head (k x head is exact) and a tail: r in -pi..pi.
    constexpr float roundingShift = 12582912.0f;
    const F k = (x * 0.159154943f + roundingShift) - roundingShift;
    const F r = (x - k * 6.28125f) - k * 1.93530717e-3f;

    // sin (pi - r) = sin r folds r into -pi/2..pi/2, pi split the same way.
    const auto sign = bitsOf (r) & (std::int32_t) 0x80000000;
    const F piHead = fromBits (sign | bitsOf (3.140625f));
    const F piTail = fromBits (sign | bitsOf (9.67653589793e-4f));
    const F y = select (abs (r) > 1.57079633f, (piHead - r) + piTail, r);

    // Taylor series up to y^13: the next term stays below 1e-9 on |y| <= pi/2.
    const F y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6.0f + y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f + y2 * (1.0f / 362880.0f
                    + y2 * (-1.0f / 39916800.0f + y2 * (1.0f / 6227020800.0f)))))));
}

// sin (2 pi t), the phase turned into radians as the library call would be given it.
template <typename F> VYRN_ALWAYS_INLINE F sinTwoPi (F t) noexcept
{
    return sin<F> (t * 6.28318548f);
}

VYRN_ALWAYS_INLINE float sinTwoPi (float t) noexcept
{
    return sinTwoPi<Float4> (broadcast<Float4> (t))[0];
}

// e^x within 2 units in the last place; below -87 it returns 0, above 88 a huge finite value.
template <typename F> VYRN_ALWAYS_INLINE F exp (F x) noexcept
{
    const F clamped = min (max (x, broadcast<F> (-87.0f)), broadcast<F> (88.0f));

    // x = n ln2 + r with |r| <= ln2 / 2, ln2 split in two so that n ln2 is exact.
    constexpr float roundingShift = 12582912.0f;
    const F n = (clamped * 1.44269504f + roundingShift) - roundingShift;
    const F r = (clamped - n * 0.693359375f) - n * -2.12194440e-4f;

    // Taylor series of e^r up to r^7.
    const F p = 1.0f + r * (1.0f + r * (0.5f + r * (1.0f / 6.0f + r * (1.0f / 24.0f + r * (1.0f / 120.0f
                      + r * (1.0f / 720.0f + r * (1.0f / 5040.0f)))))));
    const auto scale = fromBits ((truncate (n) + 127) << 23);
    const F result = p * scale;
    return select (x < -87.0f, F {}, result);
}

VYRN_ALWAYS_INLINE float exp (float x) noexcept
{
    return exp<Float4> (broadcast<Float4> (x))[0];
}

// log2 (x) for normal positive x, within 1e-7 of the library's.
template <typename F> VYRN_ALWAYS_INLINE F log2 (F x) noexcept
{
    const auto bits = bitsOf (x);
    auto exponent = (bits >> 23) - 127;
    F m = fromBits ((bits & 0x007fffff) | 0x3f800000);

    // m in 1..2, moved to 0.71..1.42 so that the series below converges fast.
    const auto large = m > 1.41421356f;
    m = select (large, m * 0.5f, m);
    if constexpr (lanesOf<F> == 1)
        exponent += large ? 1 : 0;
    else
        exponent -= large; // a true lane of a vector comparison is -1

    // ln m = 2 atanh (s) with s = (m - 1) / (m + 1), |s| <= 0.172.
    const F s = (m - 1.0f) / (m + 1.0f);
    const F s2 = s * s;
    const F lnM = 2.0f * s * (1.0f + s2 * (1.0f / 3.0f + s2 * (1.0f / 5.0f + s2 * (1.0f / 7.0f + s2 * (1.0f / 9.0f + s2 * (1.0f / 11.0f))))));
    return toFloat (exponent) + lnM * 1.44269504f;
}

// tanh (x) within 2e-7 of the library's.
template <typename F> VYRN_ALWAYS_INLINE F tanh (F x) noexcept
{
    const F a = abs (x);

    // Near 0 the Taylor series up to x^13 (next term below 1e-10 for |x| < 0.3)...
    const F a2 = a * a;
    const F nearZero = a * (1.0f + a2 * (-1.0f / 3.0f + a2 * (2.0f / 15.0f + a2 * (-17.0f / 315.0f + a2 * (62.0f / 2835.0f
                           + a2 * (-1382.0f / 155925.0f + a2 * (21844.0f / 6081075.0f)))))));
    // ...elsewhere 1 - 2 / (e^2|x| + 1).
    const F away = 1.0f - 2.0f / (exp<F> (a + a) + 1.0f);

    const F magnitude = select (a < 0.3f, nearZero, away);
    return fromBits (bitsOf (magnitude) | (bitsOf (x) & (std::int32_t) 0x80000000));
}

VYRN_ALWAYS_INLINE float tanh (float x) noexcept
{
    return tanh<Float4> (broadcast<Float4> (x))[0];
}

// tan (x) for 0 <= x < pi / 2 within 3e-7 relative, from a continued fraction (the
// filter's cut-off warp).
template <typename F> VYRN_ALWAYS_INLINE F tan (F x) noexcept
{
    // Beyond pi/4, tan x = 1 / tan (pi/2 - x), with pi/2 split in two so that the
    // difference is exact.
    const auto beyondQuarter = x > 0.785398163f;
    const F y = select (beyondQuarter, (1.57079637f - x) + -4.37113883e-8f, x);
    const F y2 = y * y;
    const F numerator = y * (10395.0f + y2 * (-1260.0f + y2 * 21.0f));
    const F denominator = 10395.0f + y2 * (-4725.0f + y2 * (210.0f - y2));
    return select (beyondQuarter, denominator, numerator) / select (beyondQuarter, numerator, denominator);
}

// Catmull-Rom interpolation between y1 and y2 at t (0..1), y0 and y3 their outer neighbours;
// the terms are summed in one fixed order, so every caller gets the same bits.
template <typename F> VYRN_ALWAYS_INLINE F catmullRom (F y0, F y1, F y2, F y3, F t) noexcept
{
    const F slope = 0.5f * y2 - 0.5f * y0;
    const F curve = ((y0 - 2.5f * y1) + 2.0f * y2) - 0.5f * y3;
    const F cubic = ((1.5f * y1 - 0.5f * y0) - 1.5f * y2) + 0.5f * y3;
    return y1 + t * (slope + t * (curve + t * cubic));
}
}

#pragma GCC diagnostic pop
