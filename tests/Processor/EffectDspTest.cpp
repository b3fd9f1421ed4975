#include "Processor/EffectDsp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace Vyrn::EffectDsp;
namespace simd = Vyrn::simd;

float lane (Lanes v, int index)
{
    alignas (16) float values[4];
    _mm_store_ps (values, v);
    return values[index];
}

// The effects' LFOs take the sine of 2 pi phase with the product rounded to float first; the
// fast sine is the float nearest the true sine (bar rare ties), within a step of std::sin.
TEST (EffectDsp, SineOfLfoPhasesIsTheNearestFloat)
{
    int differing = 0, total = 0;
    for (float phase = 0.0f; phase < 1.0f; phase += 0.0000137f, ++total)
    {
        const float x = juce::MathConstants<float>::twoPi * phase;
        Lanes sinX, cosX;
        fastSinCos (_mm_set1_ps (x), sinX, cosX);
        ASSERT_NEAR (fastSin (x), std::sin (x), 6e-8f) << phase;
        ASSERT_NEAR (lane (sinX, 0), std::sin (x), 6e-8f) << phase;
        ASSERT_NEAR (lane (cosX, 0), std::cos (x), 6e-8f) << phase;
        differing += fastSin (x) != (float) std::sin ((double) x) ? 1 : 0;
        differing += lane (cosX, 0) != (float) std::cos ((double) x) ? 1 : 0;
    }
    EXPECT_LE (differing, total / 10000);
}

TEST (EffectDsp, SineCoversNegativeAndLargeArguments)
{
    for (const float x : { -7.1f, -0.001f, 0.0f, 3.14159265f, 100.3f, 1000.7f, -2500.25f })
        EXPECT_NEAR (fastSin (x), std::sin (x), 2e-7f) << x;
}

TEST (EffectDsp, TanhMatchesTheLibrary)
{
    float worst = 0.0f;
    for (float x = -12.0f; x < 12.0f; x += 0.00037f)
        worst = std::max (worst, std::abs (fastTanh (x) - std::tanh (x)));
    EXPECT_LT (worst, 2e-7f);

    // Odd, exact at 0, saturated far out, and relatively accurate where tanh x is nearly x.
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_EQ (fastTanh (50.0f), 1.0f);
    EXPECT_EQ (fastTanh (-50.0f), -1.0f);
    for (const float x : { 1e-20f, 1e-6f, 0.01f, 0.3f })
    {
        EXPECT_NEAR (fastTanh (x) / std::tanh (x), 1.0f, 2e-7f) << x;
        EXPECT_EQ (fastTanh (-x), -fastTanh (x)) << x;
    }
}

TEST (EffectDsp, TanhLanesMixNearAndFarArguments)
{
    const auto y = fastTanh (_mm_setr_ps (0.1f, -3.0f, 0.39f, 0.41f));
    const float inputs[] = { 0.1f, -3.0f, 0.39f, 0.41f };
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (lane (y, i), std::tanh (inputs[i]), 2e-7f) << inputs[i];
}

TEST (EffectDsp, ExpMatchesTheLibrary)
{
    for (float x = -80.0f; x < 80.0f; x += 0.0173f)
        ASSERT_NEAR (lane (fastExp (_mm_set1_ps (x)), 0) / std::exp (x), 1.0f, 3e-7f) << x;
}

// Slow LFOs step from an anchor: still within a few float steps of the sine, wraps included.
TEST (EffectDsp, SlowSineStepsFromItsAnchor)
{
    const float increments[] = { 0.081f / 44100.0f, 0.251f * 1.07f / 44100.0f, 0.251f / 8000.0f, 0.0f };
    auto phase = _mm_setr_ps (0.0f, 0.37f, 0.9995f, 0.5f);
    const auto increment = _mm_loadu_ps (increments);

    SlowSine sine;
    float worst = 0.0f;
    bool wrapped = false;
    for (int step = 0; step < 20000; ++step)
    {
        if (step % 32 == 0)
            sine.anchor (phase);
        const float before = lane (phase, 2);
        phase = advancePhase (phase, increment);
        wrapped = wrapped || lane (phase, 2) < before;
        const auto value = sine (phase);
        for (int i = 0; i < 4; ++i)
            worst = std::max (worst, std::abs (lane (value, i) - std::sin (juce::MathConstants<float>::twoPi * lane (phase, i))));
    }
    EXPECT_LT (worst, 5e-7f);
    EXPECT_TRUE (wrapped);
}

TEST (EffectDsp, CatmullRomPassesThroughItsPointsAndKeepsLinesStraight)
{
    const auto y0 = _mm_set1_ps (1.0f), y1 = _mm_set1_ps (-2.0f), y2 = _mm_set1_ps (0.5f), y3 = _mm_set1_ps (4.0f);
    const auto curve = catmullRom (y0, y1, y2, y3, _mm_setr_ps (0.0f, 1.0f, 0.5f, 0.25f));
    EXPECT_EQ (lane (curve, 0), -2.0f);
    EXPECT_EQ (lane (curve, 1), 0.5f);

    const auto line = catmullRom (_mm_set1_ps (1.0f), _mm_set1_ps (2.0f), _mm_set1_ps (3.0f), _mm_set1_ps (4.0f), _mm_setr_ps (0.0f, 0.25f, 0.5f, 0.75f));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (lane (line, i), 2.0f + 0.25f * (float) i);
}

// A read position matches the scalar rule, including a tiny negative position that rounds
// up to the full line when the line's length is added.
TEST (EffectDsp, ReadPositionsMatchTheScalarRule)
{
    struct Case { int writeIndex; float delay; int size; };
    const Case cases[] = {
        { 100, 1213.7f, 1222 }, { 1300, 1213.7f, 1222 }, { 0, 1.0f, 10 }, { 5, 5.0f, 10 },
        { 0, 1e-5f, 3100 }, { 0, 0.5f, 2 },
    };

    for (const auto& c : cases)
    {
        const auto expected = readPosition (c.writeIndex, c.delay, c.size);
        const float position = lane (readPositions (_mm_set1_epi32 (c.writeIndex), _mm_set1_ps (c.delay), _mm_set1_ps ((float) c.size)), 0);
        EXPECT_EQ ((int) position, expected.index) << c.writeIndex << " " << c.delay;
        EXPECT_EQ (position - (float) (int) position, expected.fraction) << c.writeIndex << " " << c.delay;
    }
}

TEST (EffectDsp, SmootherHoldsASettledValueAndWritesItBack)
{
    float field = 0.0f;
    {
        Smoother smoother (field, 1.0f, 0.5f);
        EXPECT_EQ (smoother.next(), 0.5f);
        EXPECT_EQ (smoother.next(), 0.75f);
    }
    EXPECT_EQ (field, 0.75f);

    // Once a step no longer moves the value it stays, as the one-pole would keep it.
    float settled = std::nextafter (1.0f, 0.0f);
    float reference = settled;
    smooth (reference, 1.0f, 0.001f);
    Smoother smoother (settled, 1.0f, 0.001f);
    EXPECT_EQ (smoother.next(), reference);
}

// Deciding the wrap from the phase before the step gives the very phases the step itself
// gives, at the threshold, a few floats either side of it, and anywhere else.
TEST (EffectDsp, WrapDecidedBeforeTheStepMatchesTheStep)
{
    juce::Random random (9);
    const float increments[] = { 0.0f, 1e-9f, 0.081f / 44100.0f, 0.251f * 1.07f / 4000.0f, 20.0f / 8000.0f, 0.37f, 0.999f };
    for (const float increment : increments)
    {
        const float threshold = wrapThreshold (increment);
        std::vector<float> phases { 0.0f, 0.5f, std::nextafter (1.0f, 0.0f) };
        float below = threshold, above = threshold;
        for (int k = 0; k < 4; ++k)
        {
            phases.push_back (below);
            phases.push_back (above);
            below = std::nextafter (below, 0.0f);
            above = std::nextafter (above, 1.0f);
        }
        for (int k = 0; k < 1000; ++k)
            phases.push_back (random.nextFloat());

        for (const float phase : phases)
        {
            if (phase >= 1.0f)
                continue;
            const auto p = simd::broadcast<Lanes> (phase), step = simd::broadcast<Lanes> (increment);
            ASSERT_EQ (advancePhase (p, step, simd::broadcast<Lanes> (threshold))[0], advancePhase (p, step)[0])
                << "increment " << increment << ", phase " << phase;
        }
    }
}

template <typename F>
void expectTransposedColumns()
{
    constexpr int lanes = simd::lanesOf<F>;
    F rows[lanes];
    for (int r = 0; r < lanes; ++r)
        for (int c = 0; c < lanes; ++c)
            rows[r][c] = (float) (10 * r + c);

    transpose (rows);
    for (int r = 0; r < lanes; ++r)
        for (int c = 0; c < lanes; ++c)
            EXPECT_EQ (rows[r][c], (float) (10 * c + r)) << lanes << " lanes, row " << r << ", column " << c;
}

// Four rows of four or eight rows of eight turn into their columns.
TEST (EffectDsp, TransposeTurnsRowsIntoColumns)
{
    expectTransposedColumns<Float4>();
    expectTransposedColumns<Float8>();
}
}
