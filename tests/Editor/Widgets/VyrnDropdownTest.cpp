/*
 * Tests a drop-down bound to a choice parameter: the text and areas it lays out for a width, and
 * the popup menu it builds from its item list. It also covers how a menu result writes the
 * parameter and that a result delivered after the drop-down is destroyed is ignored. Menu item IDs
 * are the item index plus one, and result 0 means the menu was dismissed.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/ChoiceMenu.h"
#include "Editor/Widgets/VyrnDropdown.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
const juce::StringArray filterTypes { "LP12", "LP24", "HP", "BP", "Notch" };

struct MenuEntry
{
    int id;
    juce::String text;
    bool ticked, enabled;
};

// Flattens a PopupMenu into plain records so each item's ID, text, tick and enabled state can be
// compared directly.
std::vector<MenuEntry> entries (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> result;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        result.push_back ({ item.itemID, item.text, item.isTicked, item.isEnabled });
    }
    return result;
}

// Matches the colour exactly, so antialiased text edges do not count but any fully red pixel in
// the area does.
bool hasPixelOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;
    return false;
}
}

TEST (VyrnDropdown, ShowsTheCurrentItemWithItsChevronOnTheRight)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "filter_type", 4.0f);
    VyrnDropdown dropdown (fixture.tree(), "filter_type", filterTypes);
    dropdown.setSize (60, 20);

    EXPECT_EQ (dropdown.getDisplayedText(), "Notch");
    // At width 60, 4 pixels are kept at each side, the 10-pixel arrow sits at 60 - 4 - 10 = 46,
    // and the text takes the 42 pixels from 4 to 46.
    EXPECT_EQ (dropdown.getArrowArea(), juce::Rectangle<int> (46, 0, 10, 20));
    EXPECT_EQ (dropdown.getTextArea(), juce::Rectangle<int> (4, 0, 42, 20));

    const auto image = snapshot (dropdown);
    const juce::Colour green (0xff17e906), red (0xffff0000);
    // Green frame, translucent black inside, red text left, green chevron right.
    EXPECT_EQ (image.getPixelAt (30, 0).getGreen(), green.getGreen());
    EXPECT_TRUE (hasPixelOf (image, { 4, 4, 42, 12 }, red));
    EXPECT_FALSE (hasPixelOf (image, { 46, 2, 10, 16 }, red));
    EXPECT_GT (image.getPixelAt (51, 10).getGreen(), 100);
    // A chevron-area pixel off the stroke shows the translucent black fill at alpha 0x8c.
    EXPECT_EQ (image.getPixelAt (51, 5).getAlpha(), 0x8c);

    setReal (fixture.tree(), "filter_type", 0.0f);
    // Switching to LP12 changes the rendered text, so the new snapshot must differ.
    EXPECT_GT (countDifferentPixels (image, snapshot (dropdown)), 10);
}

// Pick "LP24" writes 1; dismissing the menu (result 0) writes nothing.
TEST (VyrnDropdown, MenuListsEveryItemAndItsResultWritesThePick)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "filter_type", 4.0f);
    VyrnDropdown dropdown (fixture.tree(), "filter_type", filterTypes);

    const auto items = entries (dropdown.buildMenu());
    ASSERT_EQ (items.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, filterTypes[i]);
        EXPECT_EQ (items[(size_t) i].ticked, i == 4);
        EXPECT_TRUE (items[(size_t) i].enabled);
    }

    // Records notifications on filter_type, so the test can show that dismissing sends none and a
    // pick sends one complete sequence.
    ParameterActivity activity (*fixture.tree().getParameter ("filter_type"));
    dropdown.onMenuResult (0);
    EXPECT_EQ (activity.events, "");

    // Result 2 is the second item, LP24, so the stored index is 2 - 1 = 1.
    dropdown.onMenuResult (2);
    EXPECT_FLOAT_EQ (fixture.realValue ("filter_type"), 1.0f);
    EXPECT_EQ (activity.events, "bve");
}

// A value the list does not cover shows no text and ticks nothing.
TEST (VyrnDropdown, AValueOutsideTheListShowsNothingAndTicksNothing)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "filter_type", 4.0f);
    // Value 4 has no entry in a two-item list, so nothing is displayed.
    VyrnDropdown shortList (fixture.tree(), "filter_type", juce::StringArray { "LP12", "LP24" });
    EXPECT_EQ (shortList.getDisplayedText(), "");
    for (const auto& item : entries (shortList.buildMenu()))
        EXPECT_FALSE (item.ticked);
}

// Narrower than 18 pixels, the arrow area shrinks below 10 and the text area to nothing.
TEST (VyrnDropdown, ANarrowDropdownGivesItsWidthToTheArrow)
{
    ProcessorFixture fixture;
    VyrnDropdown dropdown (fixture.tree(), "filter_type", filterTypes);

    // Width 17 leaves 17 - 8 = 9 for the arrow, at x = 4 + 9 - 9 = 4; width 10 leaves 2; at width
    // 8 or less both areas are 0 wide.
    for (const auto& [width, arrowWidth] : std::vector<std::pair<int, int>> { { 18, 10 }, { 17, 9 }, { 10, 2 }, { 8, 0 }, { 3, 0 } })
    {
        dropdown.setSize (width, 20);
        EXPECT_EQ (dropdown.getArrowArea().getWidth(), arrowWidth) << width;
        EXPECT_EQ (dropdown.getArrowArea().getX(), 4 + juce::jmax (0, width - 8) - arrowWidth) << width;
        EXPECT_EQ (dropdown.getTextArea().getWidth(), juce::jmax (0, width - 8 - 10)) << width;
        // Paints at each width so that drawing with zero-width areas is also exercised.
        snapshot (dropdown);
    }
}

// The menu's result arrives later: a drop-down deleted meanwhile is never touched.
TEST (VyrnDropdown, AMenuResultForADeletedDropdownIsDropped)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "filter_type", 0.0f);
    auto dropdown = std::make_unique<VyrnDropdown> (fixture.tree(), "filter_type", filterTypes);

    // The handler is what the menu calls later with the chosen ID; while the drop-down lives, ID 3
    // writes index 2.
    auto liveHandler = Vyrn::ChoiceMenu::resultHandlerFor (*dropdown);
    liveHandler (3);
    EXPECT_FLOAT_EQ (fixture.realValue ("filter_type"), 2.0f);

    auto handler = Vyrn::ChoiceMenu::resultHandlerFor (*dropdown);
    // Destroys the drop-down before the handler runs, as when the editor closes with a menu open.
    dropdown.reset();

    ParameterActivity activity (*fixture.tree().getParameter ("filter_type"));
    // ID 5 would write index 4 if it reached the parameter, so no events and a value still at 2
    // show it was dropped.
    handler (5);
    EXPECT_EQ (activity.events, "");
    EXPECT_FLOAT_EQ (fixture.realValue ("filter_type"), 2.0f);
}
