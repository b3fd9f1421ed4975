#include "WidgetProbes.h"

#include "Editor/Widgets/VyrnABIndicator.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// Follows its source every 100 ms, repainting only when the snapshot changes.
TEST (VyrnABIndicator, FollowsTheActiveSnapshot)
{
    bool a = true;
    VyrnABIndicator indicator ([&] { return a; });
    EXPECT_EQ (indicator.getTimerInterval(), 100);
    indicator.setSize (30, 14);
    RepaintCounter repaints (indicator);

    indicator.timerCallback();
    EXPECT_TRUE (indicator.isShowingA());
    EXPECT_EQ (repaints.count(), 0);

    a = false;
    indicator.timerCallback();
    indicator.timerCallback();
    EXPECT_FALSE (indicator.isShowingA());
    EXPECT_EQ (repaints.count(), 1);

    VyrnABIndicator withoutSource ({});
    withoutSource.timerCallback();
    EXPECT_TRUE (withoutSource.isShowingA());
}

// Clicks go through to the A/B button beneath.
TEST (VyrnABIndicator, TakesNoClicks)
{
    VyrnABIndicator indicator ({});
    bool self = true, children = true;
    indicator.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// A: a 2-pixel red bar along the bottom of the left half. B: from W/2 + 2 to the right edge,
// its 2-pixel overhang clipped, so nothing is left outside the bounds.
TEST (VyrnABIndicator, DrawsTheBarUnderTheActiveLetterInsideItsBounds)
{
    struct Case { bool a; int firstColumn; int lastColumn; };
    for (const auto c : { Case { true, 0, 14 }, Case { false, 17, 29 } })
    {
        VyrnABIndicator indicator ([&] { return c.a; });
        indicator.timerCallback();

        const juce::Rectangle<int> bounds (5, 5, 30, 14);
        const auto image = snapshotInParent (indicator, bounds, 40, 24);
        EXPECT_TRUE (nothingOutside (image, bounds)) << c.a;

        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 14; ++y)
            {
                const bool inBar = y >= 12 && x >= c.firstColumn && x <= c.lastColumn;
                EXPECT_EQ (image.getPixelAt (5 + x, 5 + y),
                           inBar ? juce::Colour (0xffff0000) : juce::Colour (0x00000000))
                    << c.a << " " << x << "," << y;
            }
    }
}
