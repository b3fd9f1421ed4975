#include "WidgetProbes.h"

#include "Editor/Widgets/VyrnCpuBar.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vyrn::test;

// A load jumping from 0 to 1 is smoothed by 0.7 / 0.3 per 100 ms tick.
TEST (VyrnCpuBar, SmoothsTheLoadPerTick)
{
    VyrnCpuBar bar ([] { return 1.0f; });
    EXPECT_EQ (bar.getTimerInterval(), 100);

    const float expected[] = { 0.3f, 0.51f, 0.657f, 0.7599f, 0.83193f };
    for (auto value : expected)
    {
        bar.timerCallback();
        EXPECT_NEAR (bar.getSmoothedLoad(), value, 1.0e-5f);
    }

    VyrnCpuBar withoutSource ({});
    withoutSource.timerCallback();
    EXPECT_EQ (withoutSource.getSmoothedLoad(), 0.0f);
}

// A non-finite load reads as 0, so it cannot stick in the smoothing.
TEST (VyrnCpuBar, NonFiniteLoadReadsAsZero)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        float load = 1.0f;
        VyrnCpuBar bar ([&] { return load; });
        bar.timerCallback();
        load = bad;
        bar.timerCallback();
        EXPECT_NEAR (bar.getSmoothedLoad(), 0.21f, 1.0e-6f) << bad;
        load = 0.0f;
        for (int i = 0; i < 40; ++i)
            bar.timerCallback();
        EXPECT_LT (bar.getSmoothedLoad(), 0.001f) << bad;
        bar.setSize (23, 20);
        EXPECT_EQ (countDifferentPixels (snapshot (bar), juce::Image (juce::Image::ARGB, 23, 20, true)), 0);
    }
}

// The bar grows from the left to width x load, in the colour of its range.
TEST (VyrnCpuBar, DrawsTheBarInTheColourOfItsRange)
{
    struct Case { float smoothed; int width; int lastFilled; juce::uint32 colour; };
    // smoothed load after one tick is 0.3 x the source's value.
    for (const auto c : { Case { 0.3f, 23, 5, 0xd917e906 }, Case { 0.5f, 23, 10, 0xd9fff200 },
                          Case { 0.79f, 100, 78, 0xd9fff200 }, Case { 0.8f, 100, 79, 0xd9ff0000 },
                          Case { 1.0f, 23, 22, 0xd9ff0000 } })
    {
        VyrnCpuBar bar ([&] { return c.smoothed / 0.3f; });
        bar.setSize (c.width, 20);
        bar.timerCallback();
        const auto image = snapshot (bar);
        EXPECT_TRUE (nearlyEqual (image.getPixelAt (0, 10), juce::Colour (c.colour))) << c.smoothed;
        EXPECT_TRUE (nearlyEqual (image.getPixelAt (c.lastFilled, 19), juce::Colour (c.colour))) << c.smoothed;
        if (c.lastFilled + 2 < c.width)
            EXPECT_EQ (image.getPixelAt (c.lastFilled + 2, 10).getAlpha(), 0) << c.smoothed;
    }
}

// At 0.5 the bar covers half of the 23-pixel box: the left half changes, the right stays clear.
TEST (VyrnCpuBar, HalfLoadChangesTheLeftHalfOnly)
{
    float load = 0.0f;
    VyrnCpuBar bar ([&] { return load; });
    bar.setSize (23, 20);
    bar.timerCallback();
    const auto idle = snapshot (bar);

    load = 0.5f / 0.3f;
    bar.timerCallback();
    ASSERT_NEAR (bar.getSmoothedLoad(), 0.5f, 1.0e-6f);
    const auto half = snapshot (bar);
    EXPECT_EQ (countDifferentPixels (idle, half), 12 * 20); // columns 0..10 whole, 11 partly
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ (half.getPixelAt (12, y).getAlpha(), 0);
}

// A bar under half a pixel wide is not drawn.
TEST (VyrnCpuBar, DrawsNothingBelowHalfAPixel)
{
    VyrnCpuBar bar ([] { return 0.004f / 0.3f; });
    bar.setSize (100, 20);
    bar.timerCallback();
    EXPECT_EQ (countDifferentPixels (snapshot (bar), juce::Image (juce::Image::ARGB, 100, 20, true)), 0);
}
