/*
 * Builds the exp2 table and computes 2^x for whole arrays. With AVX2 it works eight values per
 * step, reading the table through gathers. Otherwise it works four values per step over
 * sixteen-value chunks, with the table read lane by lane. Any group holding a value outside
 * -16..16, or a NaN, takes the one-value fastExp2 for every member. That keeps batch results equal
 * to single calls.
 */
#include "FastExp2.h"

#include "FastMath.h"

#include <algorithm>

#if defined (__x86_64__)
 #include <immintrin.h>
#endif

namespace Vyrn
{
void buildExp2Table (Exp2Table& table) noexcept
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::exp2 ((float) i * 32.0f / 4095.0f - 16.0f);
}

namespace
{
#if defined (__x86_64__)
// Eight values at a time, the table read through gathers; unfused, the arithmetic rounds as
// for one value. A group with a value outside the table (or NaN) takes its values one by one.
VYRN_TARGET_AVX2_UNFUSED void fastExp2Avx2 (const float* x, float* results, int n, const Exp2Table& table) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256 values = _mm256_loadu_ps (x + i);
        // The ordered comparisons are false for NaN, so a NaN lane clears its mask bit and sends
        // the group to the fallback.
        const __m256 inTable = _mm256_and_ps (_mm256_cmp_ps (values, _mm256_set1_ps (-16.0f), _CMP_GE_OQ),
                                              _mm256_cmp_ps (values, _mm256_set1_ps (16.0f), _CMP_LE_OQ));
        if (_mm256_movemask_ps (inTable) != 0xff)
        {
            for (int k = i; k < i + 8; ++k)
                results[k] = fastExp2 (x[k], table);
            continue;
        }

        // 127.96875 is 4095 / 32, so x = 16 gives position 4095 and x = -16 gives position 0.
        const __m256 position = _mm256_mul_ps (_mm256_add_ps (values, _mm256_set1_ps (16.0f)), _mm256_set1_ps (127.96875f));
        const __m256i index = _mm256_cvttps_epi32 (position);
        const __m256 fraction = _mm256_sub_ps (position, _mm256_cvtepi32_ps (index));
        // At x = 16 the index is already 4095. Clamping next keeps the gather inside the table,
        // and the fraction there is 0.
        const __m256i next = _mm256_min_epi32 (_mm256_add_epi32 (index, _mm256_set1_epi32 (1)), _mm256_set1_epi32 (4095));
        const __m256 low = _mm256_i32gather_ps (table.data(), index, 4);
        const __m256 high = _mm256_i32gather_ps (table.data(), next, 4);
        _mm256_storeu_ps (results + i, _mm256_add_ps (low, _mm256_mul_ps (_mm256_sub_ps (high, low), fraction)));
    }
    for (; i < n; ++i)
        results[i] = fastExp2 (x[i], table);
}
#endif
}

void fastExp2 (const float* x, float* results, int n) noexcept
{
    using namespace simd;
    const auto& table = getExp2Table();

   #if defined (__x86_64__)
    if (useAvx2())
    {
        fastExp2Avx2 (x, results, n, table);
        return;
    }
   #endif

    // Groups of four: the same arithmetic as for one value, side by side but for the table
    // reads. A group with a value outside the table (or NaN) takes its values one by one.
    constexpr int groupsAtOnce = 4;
    for (int start = 0; start < n; start += 4 * groupsAtOnce)
    {
        const int end = std::min (start + 4 * groupsAtOnce, n);
        // Rounds down to whole groups. For n = 10, groupsEnd is 8, and values 8 and 9 are taken
        // one by one below.
        const int groupsEnd = start + (end - start) / 4 * 4;
        std::int32_t indices[4 * groupsAtOnce];
        float fractions[4 * groupsAtOnce];
        bool inTable[groupsAtOnce];
        for (int i = start; i < groupsEnd; i += 4)
        {
            const auto values = load<Float4> (x + i);
            inTable[(i - start) / 4] = allOf ((values >= -16.0f) & (values <= 16.0f));
            // Clamps before truncating, so a lane whose group will fall back still gives an index
            // in 0..4095 for the table reads.
            const Float4 position = (min (max (values, broadcast<Float4> (-16.0f)), broadcast<Float4> (16.0f)) + 16.0f) * 127.96875f;
            const Int4 index = truncate (position);
            storeInt (indices + (i - start), index);
            store (fractions + (i - start), position - toFloat (index));
        }

        float low[4 * groupsAtOnce], high[4 * groupsAtOnce];
        for (int k = 0; k < groupsEnd - start; ++k)
        {
            low[k] = table[(size_t) indices[k]];
            high[k] = table[(size_t) std::min (indices[k] + 1, 4095)];
        }

        for (int i = start; i < groupsEnd; i += 4)
        {
            // Only a group with all four values in the table is interpolated here. The others go
            // through the single-value path, which calls exp2 for the values outside the table.
            if (inTable[(i - start) / 4])
            {
                const auto lows = load<Float4> (low + (i - start));
                store (results + i, lows + (load<Float4> (high + (i - start)) - lows) * load<Float4> (fractions + (i - start)));
            }
            else
            {
                for (int k = i; k < i + 4; ++k)
                    results[k] = fastExp2 (x[k], table);
            }
        }
        for (int i = groupsEnd; i < end; ++i)
            results[i] = fastExp2 (x[i], table);
    }
}
}
