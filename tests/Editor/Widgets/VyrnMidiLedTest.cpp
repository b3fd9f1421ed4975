#include "WidgetProbes.h"

#include "Editor/Widgets/VyrnMidiLed.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// Lit while its source says so, repainting only on a change.
TEST (VyrnMidiLed, FollowsActivity)
{
    bool active = false;
    VyrnMidiLed led ([&] { return active; });
    EXPECT_EQ (led.getTimerInterval(), 66);
    led.setSize (21, 19);
    RepaintCounter repaints (led);

    led.timerCallback();
    EXPECT_FALSE (led.isLit());
    EXPECT_EQ (repaints.count(), 0);

    active = true;
    led.timerCallback();
    led.timerCallback();
    EXPECT_TRUE (led.isLit());
    EXPECT_EQ (repaints.count(), 1);

    VyrnMidiLed withoutSource ({});
    withoutSource.timerCallback();
    EXPECT_FALSE (withoutSource.isLit());
}

// Off draws nothing; on draws a faint green halo around an opaque green core.
TEST (VyrnMidiLed, DrawsAGreenLightWhenLit)
{
    bool active = false;
    VyrnMidiLed led ([&] { return active; });
    led.setSize (21, 19);
    led.timerCallback();
    EXPECT_EQ (countDifferentPixels (snapshot (led), juce::Image (juce::Image::ARGB, 21, 19, true)), 0);

    active = true;
    led.timerCallback();
    const auto lit = snapshot (led);
    EXPECT_EQ (lit.getPixelAt (10, 9), juce::Colour (0xff17e906));
    EXPECT_NEAR (lit.getPixelAt (2, 9).getAlpha(), 0x66, 2);
    EXPECT_EQ (lit.getPixelAt (0, 0).getAlpha(), 0);
}
