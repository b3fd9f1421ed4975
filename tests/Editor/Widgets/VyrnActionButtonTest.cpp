#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnActionButton.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// Only a left press acts: a right-click on INIT, previous or next must not throw the patch away.
TEST (VyrnActionButton, ActsOnALeftPressOnly)
{
    int calls = 0;
    VyrnActionButton button ([&calls] { ++calls; });
    button.setSize (31, 11);

    clickCentre (button, true);
    EXPECT_EQ (calls, 0);

    clickCentre (button);
    EXPECT_EQ (calls, 1);

    // A press is a press: the release does not act again.
    button.mouseUp (mouseEventAt (button, 5.0f, 5.0f));
    EXPECT_EQ (calls, 1);

    // Held without the left button (a middle press) does nothing either.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent middle (source, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier),
                                   0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now, { 5.0f, 5.0f }, now, 1, false);
    button.mouseDown (middle);
    EXPECT_EQ (calls, 1);
}

TEST (VyrnActionButton, IsInvisibleAndSafeWithoutAnAction)
{
    VyrnActionButton button (nullptr);
    button.setSize (20, 14);
    clickCentre (button);
    EXPECT_TRUE (isTransparent (snapshot (button)));
    EXPECT_EQ (button.getComponentID(), "");
    EXPECT_EQ (button.getTooltip(), "");
}
