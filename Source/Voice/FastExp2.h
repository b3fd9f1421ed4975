#pragma once

#include <array>
#include <cmath>

namespace Vyrn
{
// 2^x for x in -16..16, spaced 32/4095 of an octave apart.
using Exp2Table = std::array<float, 4096>;

void buildExp2Table (Exp2Table& table) noexcept;

// The table, built by the first caller; later callers wait for it.
inline const Exp2Table& getExp2Table() noexcept
{
    static const Exp2Table table = []
    {
        Exp2Table t;
        buildExp2Table (t);
        return t;
    }();
    return table;
}

// Table-driven 2^x with linear interpolation: the per-sample pitch, drift and
// cut-off ratios. Outside -16..16 (and for NaN) it falls back to exp2f. A loop that
// fetched the table once passes it in.
inline float fastExp2 (float x, const Exp2Table& table) noexcept
{
    if (! (x >= -16.0f && x <= 16.0f))
        return std::exp2 (x);

    const float position = (x + 16.0f) * 127.96875f;
    const int index = (int) position;
    const float fraction = position - (float) index;
    const int next = index < 4095 ? index + 1 : 4095;
    return table[(size_t) index] + (table[(size_t) next] - table[(size_t) index]) * fraction;
}

inline float fastExp2 (float x) noexcept
{
    return fastExp2 (x, getExp2Table());
}

// fastExp2 of n values at once, their table positions worked out four (with AVX2 eight) at a time.
void fastExp2 (const float* x, float* results, int n) noexcept;
}
