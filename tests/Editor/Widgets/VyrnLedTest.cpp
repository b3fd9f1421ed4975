#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnLed.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// On: a faint glow over the whole ellipse and the full colour in its middle; off: nothing.
TEST (VyrnLed, GlowsWhileOnAndGoesDarkWhenClicked)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "ring_enabled", 1.0f);
    VyrnLed led (fixture.tree(), "ring_enabled", juce::Colour (0xffff0000));
    led.setSize (18, 15);
    EXPECT_TRUE (led.isOn());

    const auto lit = snapshot (led);
    EXPECT_EQ (lit.getPixelAt (9, 7), juce::Colour (0xffff0000));
    // The glow: red at alpha 0x59 between the dot and the rim.
    const auto glow = lit.getPixelAt (2, 7);
    EXPECT_NEAR (glow.getAlpha(), 0x59, 2);
    EXPECT_EQ (glow.getRed(), 255);
    EXPECT_EQ (glow.getGreen(), 0);
    // Corners stay clear.
    EXPECT_EQ (lit.getPixelAt (0, 0).getAlpha(), 0);

    clickCentre (led);
    EXPECT_FLOAT_EQ (fixture.realValue ("ring_enabled"), 0.0f);
    EXPECT_FALSE (led.isOn());
    EXPECT_TRUE (isTransparent (snapshot (led)));

    clickCentre (led);
    EXPECT_FLOAT_EQ (fixture.realValue ("ring_enabled"), 1.0f);
}
