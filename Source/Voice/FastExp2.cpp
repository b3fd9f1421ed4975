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
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        // The same arithmetic as for one value; a group with a value outside the table (or
        // NaN) takes the values one by one.
        const auto values = load<Float4> (x + i);
        if (! allOf ((values >= -16.0f) & (values <= 16.0f)))
        {
            for (int k = i; k < i + 4; ++k)
                results[k] = fastExp2 (x[k], table);
            continue;
        }

        const Float4 position = (values + 16.0f) * 127.96875f;
        const Int4 index = truncate (position);
        const Float4 fraction = position - toFloat (index);
        Float4 low, high;
        for (int lane = 0; lane < 4; ++lane)
        {
            low[lane] = table[(size_t) index[lane]];
            high[lane] = table[(size_t) std::min (index[lane] + 1, 4095)];
        }
        store (results + i, low + (high - low) * fraction);
    }
    for (; i < n; ++i)
        results[i] = fastExp2 (x[i], table);
}
}
