/*
 * Tests that a VyrnWaveDropdown draws, centred, the picture at its parameter's current index, and
 * draws nothing for a null, empty or out-of-list picture. They also check that it builds a menu of
 * its names with the current one ticked, writes the picked index back to the tree, and ignores a
 * result that arrives after it is deleted. The tests share one list of seven shape names and a
 * ShapePictures set. They drive the dropdown by setting lfo1_shape and calling buildMenu,
 * onMenuResult or the handler from ChoiceMenu::resultHandlerFor.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/ChoiceMenu.h"
#include "Editor/Widgets/VyrnWaveDropdown.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
const juce::StringArray shapes { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Random" };

// Pictures matched to shapes by index: Sine has none, Triangle the white 31 x 11 image, Square the
// empty one, and the rest the cyan one.
struct ShapePictures
{
    juce::Image triangle = solidImage (31, 11, juce::Colours::white);
    juce::Image other = solidImage (20, 9, juce::Colours::cyan);
    // Default-constructed and so empty; index 4 uses it to show that an empty image counts as no
    // picture.
    juce::Image missing;
    std::vector<const juce::Image*> list { nullptr, &triangle, &other, &other, &missing, &other, &other };
};
}

// A null picture (Sine) leaves the background showing; the next choice shows its picture centred.
TEST (VyrnWaveDropdown, DrawsThePictureOfTheCurrentChoiceCentred)
{
    ProcessorFixture fixture;
    ShapePictures pictures;
    setReal (fixture.tree(), "lfo1_shape", 0.0f);
    VyrnWaveDropdown dropdown (fixture.tree(), "lfo1_shape", shapes, pictures.list);
    dropdown.setSize (71, 21);

    // Index 0 maps to nullptr in the list, so there is no current picture.
    EXPECT_EQ (dropdown.getCurrentImage(), nullptr);
    EXPECT_TRUE (isTransparent (snapshot (dropdown)));

    setReal (fixture.tree(), "lfo1_shape", 1.0f);
    EXPECT_EQ (dropdown.getCurrentImage(), &pictures.triangle);
    const auto image = snapshot (dropdown);
    // (71 / 2 - 31 / 2, 21 / 2 - 11 / 2) = (20, 5), 31 x 11.
    EXPECT_EQ (image.getPixelAt (20, 5), juce::Colours::white);
    // The picture's bottom-right pixel is (20 + 31 - 1, 5 + 11 - 1) = (50, 15); the checks one
    // pixel left, right and below confirm nothing is drawn outside it.
    EXPECT_EQ (image.getPixelAt (50, 15), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (19, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (51, 15).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 16).getAlpha(), 0);

    // A missing (empty) picture draws nothing either.
    setReal (fixture.tree(), "lfo1_shape", 4.0f);
    // The empty picture is reported as null, the same as Sine's.
    EXPECT_EQ (dropdown.getCurrentImage(), nullptr);
    EXPECT_TRUE (isTransparent (snapshot (dropdown)));
}

// An index past the picture list draws nothing and ticks nothing in the menu.
TEST (VyrnWaveDropdown, AnIndexOutsideItsListDrawsNothing)
{
    ProcessorFixture fixture;
    ShapePictures pictures;
    setReal (fixture.tree(), "lfo1_shape", 6.0f);
    // Only two names and two pictures, so the value 6 has no entry in either.
    VyrnWaveDropdown dropdown (fixture.tree(), "lfo1_shape", juce::StringArray { "Sine", "Triangle" },
                               { nullptr, &pictures.triangle });
    dropdown.setSize (71, 21);

    EXPECT_EQ (dropdown.getCurrentImage(), nullptr);
    EXPECT_TRUE (isTransparent (snapshot (dropdown)));

    int ticked = 0, count = 0;
    // The menu lists only the two given names; neither matches index 6, so none is ticked.
    const auto menu = dropdown.buildMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        ++count;
        ticked += it.getItem().isTicked ? 1 : 0;
    }
    EXPECT_EQ (count, 2);
    EXPECT_EQ (ticked, 0);
}

TEST (VyrnWaveDropdown, MenuNamesEveryShapeAndItsResultWritesThePick)
{
    ProcessorFixture fixture;
    ShapePictures pictures;
    setReal (fixture.tree(), "lfo1_shape", 5.0f);
    VyrnWaveDropdown dropdown (fixture.tree(), "lfo1_shape", shapes, pictures.list);

    int i = 0;
    const auto menu = dropdown.buildMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++i)
    {
        // Item IDs run from 1, one above the index, so result 7 stands for index 6.
        EXPECT_EQ (it.getItem().itemID, i + 1);
        EXPECT_EQ (it.getItem().text, shapes[i]);
        EXPECT_EQ (it.getItem().isTicked, i == 5);
    }
    EXPECT_EQ (i, 7);

    // Result 0 leaves the value at 5; result 7 then writes index 6.
    dropdown.onMenuResult (0);
    EXPECT_FLOAT_EQ (fixture.realValue ("lfo1_shape"), 5.0f);
    dropdown.onMenuResult (7);
    EXPECT_FLOAT_EQ (fixture.realValue ("lfo1_shape"), 6.0f);
}

TEST (VyrnWaveDropdown, AMenuResultForADeletedDropdownIsDropped)
{
    ProcessorFixture fixture;
    ShapePictures pictures;
    setReal (fixture.tree(), "lfo1_shape", 0.0f);
    auto dropdown = std::make_unique<VyrnWaveDropdown> (fixture.tree(), "lfo1_shape", shapes, pictures.list);
    // The handler is taken before the dropdown is destroyed and called after it, as a menu that
    // closes late would; the value must stay 0 rather than become index 3.
    auto handler = Vyrn::ChoiceMenu::resultHandlerFor (*dropdown);
    dropdown.reset();

    handler (4);
    EXPECT_FLOAT_EQ (fixture.realValue ("lfo1_shape"), 0.0f);
}
