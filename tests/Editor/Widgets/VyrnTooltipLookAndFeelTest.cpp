#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnTooltipLookAndFeel.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
const juce::Rectangle<int> editorArea (0, 0, 1280, 853);

struct BoundsCase
{
    const char* text;
    juce::Point<int> mouse;
    bool minimumWidth;
};

void PrintTo (const BoundsCase& c, std::ostream* os)
{
    *os << "'" << c.text << "' at " << c.mouse.x << "," << c.mouse.y;
}

class TooltipBounds : public ::testing::TestWithParam<BoundsCase>
{
protected:
    VyrnTooltipLookAndFeel lookAndFeel;
};
}

// 14 pixels below and right of the mouse; as wide as the text plus 14 and at least 40; as high as
// the font plus 8; moved back inside the area, never flipped to the mouse's other side.
TEST_P (TooltipBounds, SitBelowRightOfTheMouseInsideTheArea)
{
    const auto& c = GetParam();
    const auto font = VyrnTooltipLookAndFeel::tooltipFont();
    const auto box = lookAndFeel.getTooltipBounds (c.text, c.mouse, editorArea);

    const auto expectedWidth = juce::jmax (40, (int) std::ceil (font.getStringWidthFloat (c.text)) + 14);
    EXPECT_EQ (box.getWidth(), expectedWidth);
    EXPECT_EQ (box.getWidth() == 40, c.minimumWidth);
    EXPECT_EQ (box.getHeight(), (int) std::ceil (font.getHeight()) + 8);
    EXPECT_TRUE (editorArea.contains (box));

    EXPECT_EQ (box.getX(), juce::jmin (c.mouse.x + 14, editorArea.getRight() - box.getWidth()));
    EXPECT_EQ (box.getY(), juce::jmin (c.mouse.y + 14, editorArea.getBottom() - box.getHeight()));
}

INSTANTIATE_TEST_SUITE_P (Places, TooltipBounds,
                          ::testing::Values (BoundsCase { "Filter Cutoff", { 100, 100 }, false },
                                             BoundsCase { "A", { 100, 100 }, true },
                                             BoundsCase { "Delay taps L (top) / R (bottom) with feedback decay", { 1270, 200 }, false },
                                             BoundsCase { "Master Volume (dB)", { 600, 850 }, false },
                                             BoundsCase { "Voices", { 1279, 852 }, false }));

TEST (VyrnTooltipLookAndFeel, HasTheEditorsTooltipColours)
{
    VyrnTooltipLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::backgroundColourId), juce::Colour (0xfff5f1e6));
    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::textColourId), juce::Colour (0xff000000));
    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::outlineColourId), juce::Colour (0xff202020));
}

// The rounded corners must show the editor behind the tooltip, not black: the window is not
// opaque and its corner pixels stay (partly) clear.
TEST (VyrnTooltipLookAndFeel, TheTooltipWindowShowsTheCanvasInItsCorners)
{
    VyrnTooltipLookAndFeel lookAndFeel;
    juce::Component editor;
    editor.setSize (300, 200);
    juce::TooltipWindow window (&editor, 700);
    EXPECT_TRUE (window.isOpaque());

    lookAndFeel.installOn (window);
    EXPECT_FALSE (window.isOpaque());
    EXPECT_EQ (&window.getLookAndFeel(), &lookAndFeel);

    juce::Image image (juce::Image::ARGB, 80, 20, true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawTooltip (g, "Filter Cutoff", 80, 20);
    }
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128);
    EXPECT_LT (image.getPixelAt (79, 19).getAlpha(), 128);
    EXPECT_EQ (image.getPixelAt (40, 1), juce::Colour (0xfff5f1e6));
    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colour (0xfff5f1e6));
    // The outline runs along the edge.
    EXPECT_EQ (image.getPixelAt (40, 0).getRed(), 0x20);

    // Drawing reads the colours each time.
    lookAndFeel.setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::green);
    {
        juce::Graphics g (image);
        lookAndFeel.drawTooltip (g, "Filter Cutoff", 80, 20);
    }
    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colours::green);

    window.setLookAndFeel (nullptr);
}
