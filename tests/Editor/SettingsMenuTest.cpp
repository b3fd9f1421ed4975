/*
 * Checks two pieces of the editor's settings UI: the settings menu built for each tooltip state,
 * compared as described lines, and the options of the About message box.
 */
#include "MenuTestHelpers.h"

#include "Editor/AboutBox.h"
#include "Editor/SettingsMenu.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;

TEST (SettingsMenu, ItemsInDisplayOrderWithTheTooltipTick)
{
    // The two cases differ only in the tick on the tooltips row. The leading numbers do not follow
    // the row order: 4 is listed before 3.
    struct Case { bool tooltipsShown; Lines expected; };
    const Case cases[] = {
        { true, { "1 About VYRN", "2 MIDI Learn (coming soon) (disabled)", "separator", "4 Show Tooltips (ticked)",
                  "separator", "3 Reset to Init" } },
        { false, { "1 About VYRN", "2 MIDI Learn (coming soon) (disabled)", "separator", "4 Show Tooltips",
                   "separator", "3 Reset to Init" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vyrn::test::describeMenu (Vyrn::SettingsMenu::build (c.tooltipsShown)), c.expected) << c.tooltipsShown;
}

TEST (AboutBox, InformationBoxWithOneOkButton)
{
    const auto options = Vyrn::AboutBox::options();
    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (options.getTitle(), "TORVAL VYRN");
    EXPECT_EQ (options.getMessage(), "VYRN v1.0\nA hybrid (subtractive + wavetable) polyphonic VST3 synthesizer.\n\n"
                                     "--------------------------------------------\n");
    ASSERT_EQ (options.getNumButtons(), 1);
    EXPECT_EQ (options.getButtonText (0), "OK");
    EXPECT_EQ (options.getAssociatedComponent(), nullptr);
    EXPECT_EQ (juce::StringArray::fromLines (options.getMessage())[3].length(), 44);
}
}
