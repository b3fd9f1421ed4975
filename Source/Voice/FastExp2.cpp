#include "FastExp2.h"

#include "FastMath.h"

#include <algorithm>

namespace Vyrn
{
void buildExp2Table (Exp2Table& table) noexcept
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::exp2 ((float) i * 32.0f / 4095.0f - 16.0f);
}

void fastExp2 (const float* x, float* results, int n) noexcept
{
    using namespace simd;
    const auto& table = getExp2Table();

    // Groups of four: the same arithmetic as for one value, side by side but for the table
    // reads. A group with a value outside the table (or NaN) takes its values one by one.
    constexpr int groupsAtOnce = 4;
    for (int start = 0; start < n; start += 4 * groupsAtOnce)
    {
        const int end = std::min (start + 4 * groupsAtOnce, n);
        const int groupsEnd = start + (end - start) / 4 * 4;
        std::int32_t indices[4 * groupsAtOnce];
        float fractions[4 * groupsAtOnce];
        bool inTable[groupsAtOnce];
        for (int i = start; i < groupsEnd; i += 4)
        {
            const auto values = load<Float4> (x + i);
            inTable[(i - start) / 4] = allOf ((values >= -16.0f) & (values <= 16.0f));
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
