/*
 * Tests buttons that each stand for one index of a choice parameter. A button is selected when the
 * parameter's rounded value equals its index, a click writes that index, and only the selected
 * button draws a red outline. The full processor's waveform parameter covers a group of five, and
 * a small processor's continuous parameter covers the rounding edge.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnChoiceButton.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// Five buttons on one choice parameter: exactly one shows the outline; a click moves it.
TEST (VyrnChoiceButton, AGroupShowsOneOutlineThatFollowsTheClick)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "osc1_waveform", 0.0f);

    std::vector<std::unique_ptr<VyrnChoiceButton>> buttons;
    const juce::StringArray names { "Saw", "Square", "Triangle", "Sine", "Noise" };
    for (int i = 0; i < 5; ++i)
    {
        // All five share one parameter ID, so each component ID is that ID, while the tooltip adds
        // the choice name for the button's own index.
        buttons.push_back (std::make_unique<VyrnChoiceButton> (fixture.tree(), "osc1_waveform", i));
        buttons.back()->setSize (50, 24);
        EXPECT_EQ (buttons.back()->getTooltip(), "OSC 1 Wave: " + names[i]);
        EXPECT_EQ (buttons.back()->getComponentID(), "osc1_waveform");
    }

    // Collects every selected index, so a one-element result also proves no second button claims
    // selection.
    const auto selected = [&buttons]
    {
        std::vector<int> result;
        for (int i = 0; i < 5; ++i)
            if (buttons[(size_t) i]->isSelected())
                result.push_back (i);
        return result;
    };

    EXPECT_EQ (selected(), std::vector<int> { 0 });
    // Taken before the click, to show that an unselected button draws nothing at all.
    const auto thirdBefore = snapshot (*buttons[2]);

    clickCentre (*buttons[2]);
    EXPECT_FLOAT_EQ (fixture.realValue ("osc1_waveform"), 2.0f);
    EXPECT_EQ (selected(), std::vector<int> { 2 });

    // The outline: a 2-pixel red rounded frame centred one pixel in from the edge, nothing inside it.
    const auto thirdAfter = snapshot (*buttons[2]);
    EXPECT_TRUE (isTransparent (thirdBefore));
    // On a 50 x 24 button, 25,1 and 25,22 lie on the frame's top and bottom strokes, 1,12 and
    // 48,12 on its sides.
    EXPECT_EQ (thirdAfter.getPixelAt (25, 1), juce::Colour (0xffff0000));
    EXPECT_EQ (thirdAfter.getPixelAt (1, 12), juce::Colour (0xffff0000));
    EXPECT_EQ (thirdAfter.getPixelAt (48, 12), juce::Colour (0xffff0000));
    EXPECT_EQ (thirdAfter.getPixelAt (25, 22), juce::Colour (0xffff0000));
    // The centre and points just inside the stroke stay clear, so the frame is not filled.
    EXPECT_EQ (thirdAfter.getPixelAt (25, 12).getAlpha(), 0);
    EXPECT_EQ (thirdAfter.getPixelAt (25, 3).getAlpha(), 0);
    EXPECT_EQ (thirdAfter.getPixelAt (46, 12).getAlpha(), 0);
    EXPECT_TRUE (isTransparent (snapshot (*buttons[0])));
}

// The rounded value picks the selected button: 1.49 still selects index 1, 1.5 index 2.
TEST (VyrnChoiceButton, SelectsByTheRoundedValue)
{
    SmallProcessor processor;
    VyrnChoiceButton one (processor.apvts, "continuous", 1);
    VyrnChoiceButton two (processor.apvts, "continuous", 2);

    // 1.49 rounds to 1 and 1.5 rounds to 2, putting the switch exactly at the half.
    setReal (processor.apvts, "continuous", 1.49f);
    EXPECT_TRUE (one.isSelected());
    EXPECT_FALSE (two.isSelected());

    setReal (processor.apvts, "continuous", 1.5f);
    EXPECT_FALSE (one.isSelected());
    EXPECT_TRUE (two.isSelected());
}
