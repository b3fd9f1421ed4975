/*
 * Checks fastExp2 against std::exp2. It must be exact at 2^16 and 2^-16, equal std::exp2 outside
 * [-16, 16], and stay within a relative error of 1e-5 inside that range. NaN must stay NaN and the
 * infinities must map to infinity and 0. The array form must give bit for bit what the one-value
 * form gives, both with AVX2 allowed and without it. The last test holds a RestoreAvx2 while it
 * switches simd::allowAvx2.
 */
#include "RestoreAvx2.h"
#include "Voice/FastExp2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
TEST (FastExp2, ExactPointsAndFallback)
{
    struct Case { float x; float expected; };
    // 16.5 and -17 lie just outside [-16, 16], yet must still equal std::exp2 exactly; -200
    // underflows to 0.
    const Case cases[] = {
        { 16.0f, 65536.0f },
        { -16.0f, 1.0f / 65536.0f },
        { 16.5f, std::exp2 (16.5f) },
        { -17.0f, std::exp2 (-17.0f) },
        { 40.0f, std::exp2 (40.0f) },
        { -200.0f, 0.0f },
    };
    for (auto& c : cases)
        EXPECT_EQ (Vyrn::fastExp2 (c.x), c.expected) << c.x;

    EXPECT_NEAR (Vyrn::fastExp2 (0.0f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (Vyrn::fastExp2 (1.0f / 12.0f), std::exp2 (1.0f / 12.0f), 1.0e-5f);
}

TEST (FastExp2, RelativeErrorOverTheTableRange)
{
    double worst = 0.0;
    for (int i = 0; i <= 1000000; ++i)
    {
        // The error is measured relative to the exact value because the values span 2^-16 to 2^16.
        const float x = -16.0f + 32.0f * (float) i / 1000000.0f;
        const double exact = std::exp2 ((double) x);
        worst = std::max (worst, std::abs ((double) Vyrn::fastExp2 (x) - exact) / exact);
    }
    EXPECT_LT (worst, 1.0e-5);
}

TEST (FastExp2, NonFiniteInput)
{
    EXPECT_TRUE (std::isnan (Vyrn::fastExp2 (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (Vyrn::fastExp2 (std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_EQ (Vyrn::fastExp2 (-std::numeric_limits<float>::infinity()), 0.0f);
}

// Many values at once give what each gives on its own, bit for bit: across the table, at its
// ends, and with values outside it (or NaN) among them.
TEST (FastExp2, ManyAtOnceAsOneByOne)
{
    std::vector<float> x;
    for (int i = 0; i <= 4001; ++i)
        x.push_back (-16.0f + 32.0f * (float) i / 4001.0f);
    // The special values are inserted among the ordinary ones rather than at the ends, each near a
    // third of the way in.
    for (float special : { 16.0f, -16.0f, 16.5f, -17.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 15.9999f, -15.9999f })
        x.insert (x.begin() + (std::ptrdiff_t) (x.size() / 3), special);

    const vyrn::test::RestoreAvx2 restoreAvx2;
    for (bool avx2 : { true, false })
    {
        Vyrn::simd::allowAvx2 (avx2);
        std::vector<float> results (x.size());
        Vyrn::fastExp2 (x.data(), results.data(), (int) x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float expected = Vyrn::fastExp2 (x[i]);
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (results[i])) << i << (avx2 ? " with AVX2" : "");
            else
                EXPECT_EQ (results[i], expected) << "x = " << x[i] << (avx2 ? " with AVX2" : "");
        }
    }
}
}
