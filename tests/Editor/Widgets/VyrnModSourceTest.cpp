#include "ModSlotTestHelpers.h"
#include "WidgetProbes.h"

#include "Editor/Fonts.h"
#include "Editor/Widgets/VyrnModSource.h"
#include "Processor/ParameterLayout.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
struct SourceSlot
{
    ProcessorFixture fixture;
    juce::RangedAudioParameter& parameter = *fixture.tree().getParameter ("modslot3_source");
    VyrnModSource widget { fixture.tree(), "modslot3_source", Vyrn::modSourceChoices(), "SOURCE" };
    int menusShown = 0;
    std::function<void (int)> lastHandler;

    SourceSlot()
    {
        widget.setSize (132, 24);
        recordPresentedMenus (widget, menusShown, lastHandler);
    }

    void set (float realValue) { parameter.setValueNotifyingHost (parameter.convertTo0to1 (realValue)); }
};
}

// A header with the title, then the 12 sources with IDs 1..12, the current one ticked.
TEST (VyrnModSource, MenuListsTheSourcesAndTicksTheCurrentOne)
{
    for (const auto current : { 0, 1, 11 })
    {
        SourceSlot slot;
        slot.set ((float) current);
        ASSERT_NO_FATAL_FAILURE (expectTitledChoiceMenu (slot.widget.createMenu(), "SOURCE", Vyrn::modSourceChoices(), 12, current));
    }
}

// Text per value: the title stands for "Off", the name otherwise, nothing past the list.
TEST (VyrnModSource, ShowsTheSourceNameOrTheTitle)
{
    ProcessorFixture fixture;
    auto& parameter = *fixture.tree().getParameter ("modslot1_source");
    VyrnModSource widget (fixture.tree(), "modslot1_source", { "Off", "LFO 1", "LFO 2" }, "SOURCE");

    struct Case { float value; const char* text; };
    for (const auto c : { Case { 0.0f, "SOURCE" }, Case { 1.0f, "LFO 1" }, Case { 2.0f, "LFO 2" },
                          Case { 3.0f, "" }, Case { 11.0f, "" } })
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (c.value));
        EXPECT_FLOAT_EQ (widget.getValue(), c.value);
        EXPECT_EQ (widget.getDisplayText(), c.text) << c.value;
    }
}

// Choosing "LFO 1" (item 2) writes 1 as one complete gesture and shows "LFO 1"; a dismissed
// menu or the current source writes nothing.
TEST (VyrnModSource, MenuResultWritesOneCompleteGesture)
{
    SourceSlot slot;
    GestureRecorder host (slot.parameter);
    EXPECT_EQ (slot.widget.getDisplayText(), "SOURCE");

    slot.widget.onMenuResult (2);
    EXPECT_EQ (host.sequence(), "BVE");
    EXPECT_FLOAT_EQ (slot.fixture.realValue ("modslot3_source"), 1.0f);
    EXPECT_EQ (slot.widget.getDisplayText(), "LFO 1");

    slot.widget.onMenuResult (0);
    slot.widget.onMenuResult (2);
    EXPECT_EQ (host.sequence(), "BVE");

    slot.widget.onMenuResult (1);
    EXPECT_EQ (host.sequence(), "BVEBVE");
    EXPECT_EQ (slot.widget.getDisplayText(), "SOURCE");
}

// A press of any button opens the menu; its handler writes through the widget.
TEST (VyrnModSource, PressOpensTheMenu)
{
    SourceSlot slot;
    slot.widget.mouseDown (mouseEventAt (slot.widget, 10, 10));
    slot.widget.mouseDown (mouseEventAt (slot.widget, 10, 10, true));
    EXPECT_EQ (slot.menusShown, 2);

    slot.lastHandler (6);
    EXPECT_FLOAT_EQ (slot.fixture.realValue ("modslot3_source"), 5.0f);
}

// A widget deleted while its menu is open is never touched by the menu's result.
TEST (VyrnModSource, MenuResultAfterDeletionTouchesNothing)
{
    ProcessorFixture fixture;
    auto widget = std::make_unique<VyrnModSource> (fixture.tree(), "modslot1_source", Vyrn::modSourceChoices(), "SOURCE");
    std::function<void (int)> handler;
    widget->presentMenu = [&] (juce::PopupMenu, std::function<void (int)> h) { handler = std::move (h); };
    widget->mouseDown (mouseEventAt (*widget, 5, 5));
    ASSERT_TRUE (handler != nullptr);

    widget.reset();
    handler (4);
    EXPECT_FLOAT_EQ (fixture.realValue ("modslot1_source"), 0.0f);
}

// Fixed tooltip and no component ID, so the MIDI-learn menu leaves mod slots alone.
TEST (VyrnModSource, CarriesAFixedTooltipAndNoComponentID)
{
    SourceSlot slot;
    EXPECT_EQ (slot.widget.getTooltip(), "Mod matrix source - click to pick what drives this slot");
    EXPECT_TRUE (slot.widget.getComponentID().isEmpty());
}

// An unknown parameter ID leaves the widget inert: it shows its title, opens no menu and
// writes nothing.
TEST (VyrnModSource, UnknownParameterIsInert)
{
    ProcessorFixture fixture;
    VyrnModSource widget (fixture.tree(), "modslot9_source", Vyrn::modSourceChoices(), "SOURCE");
    widget.setSize (124, 25);
    int menusShown = 0;
    widget.presentMenu = [&] (juce::PopupMenu, std::function<void (int)>) { ++menusShown; };

    EXPECT_FALSE (widget.isBound());
    EXPECT_EQ (widget.getDisplayText(), "SOURCE");
    widget.mouseDown (mouseEventAt (widget, 5, 5));
    widget.onMenuResult (3);
    EXPECT_EQ (menusShown, 0);

    VyrnModSource bound (fixture.tree(), "modslot1_source", Vyrn::modSourceChoices(), "SOURCE");
    bound.setSize (124, 25);
    EXPECT_EQ (countDifferentPixels (snapshot (widget), snapshot (bound)), 0);
}

// The text is drawn in red, and changes with the source.
TEST (VyrnModSource, DrawsItsText)
{
    SourceSlot slot;
    const auto off = snapshot (slot.widget);
    int red = 0;
    for (int y = 0; y < off.getHeight(); ++y)
        for (int x = 0; x < off.getWidth(); ++x)
            if (off.getPixelAt (x, y) == juce::Colour (0xffff0000))
                ++red;
    EXPECT_GT (red, 20);

    slot.set (1.0f);
    EXPECT_GT (countDifferentPixels (off, snapshot (slot.widget)), 0);
}

// Every source and destination name fits the narrowest slot box unsqueezed in the installed
// mono face (bold 11). The printed widths show how tight they are.
TEST (VyrnModSource, SlotNamesFitTheNarrowestBoxes)
{
    struct Box { const char* what; int width; juce::StringArray names; };
    for (const auto& box : { Box { "source", 119, Vyrn::modSourceChoices() },
                             Box { "destination", 118, Vyrn::modDestinationChoices() } })
    {
        const auto font = Vyrn::Fonts::mono (11.0f, juce::Font::bold);
        float widest = 0.0f;
        juce::String widestName;
        for (const auto& name : box.names)
        {
            EXPECT_LE (font.getStringWidthFloat (name), (float) box.width) << name;
            if (font.getStringWidthFloat (name) > widest)
            {
                widest = font.getStringWidthFloat (name);
                widestName = name;
            }
        }
        std::cout << "[ measure  ] mod " << box.what << " box " << box.width << " wide at 11 ("
                  << Vyrn::Fonts::monoFamily() << " bold): widest \"" << widestName << "\" " << widest << " px"
                  << std::endl;
    }
}
