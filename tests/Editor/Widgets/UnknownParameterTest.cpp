/*
 * Checks that every parameter widget built with an ID the tree lacks stays inert. It must have an
 * empty component ID and tooltip, and its pixels must not change after left and right clicks, a
 * drag, a double click, a wheel move and, for drop-downs, a menu pick. Each UnknownCase factory
 * takes the tree and the ID, and the suite builds and sizes the widget against a fresh
 * ProcessorFixture. Drop-downs are compared with one bound to a real parameter but given no names;
 * all other widgets must draw nothing. A last test checks that a knob or slider with an unknown ID
 * reports itself unbound.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnChoiceButton.h"
#include "Editor/Widgets/VyrnDropdown.h"
#include "Editor/Widgets/VyrnKnob.h"
#include "Editor/Widgets/VyrnLed.h"
#include "Editor/Widgets/VyrnLever.h"
#include "Editor/Widgets/VyrnSlider.h"
#include "Editor/Widgets/VyrnStepSelector.h"
#include "Editor/Widgets/VyrnToggleButton.h"
#include "Editor/Widgets/VyrnWaveDropdown.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
using Tree = juce::AudioProcessorValueTreeState;
// Every case and the slider test share this one ID.
const juce::String unknownID ("no_such_parameter");

struct UnknownCase
{
    const char* label;
    int width, height;
    std::function<std::unique_ptr<juce::Component> (Tree&, const juce::String&)> make;
    // This is empty for widgets without a menu. The chosen results lie within each list, so any
    // change they caused would have to come from the pick itself.
    std::function<void (juce::Component&)> pickFromMenu;
};

void PrintTo (const UnknownCase& c, std::ostream* os) { *os << c.label; }

std::vector<UnknownCase> unknownCases()
{
    // A static needs no lambda capture, so every factory hands out the address of this one image.
    static const auto picture = solidImage (12, 12, juce::Colours::white);
    return {
        { "knob", 39, 39, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnKnob> (t, id, &picture); }, {} },
        { "envelope slider", 21, 102, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnSlider> (t, id, &picture); }, {} },
        { "lever", 31, 32, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnLever> (t, id, &picture, &picture, &picture); }, {} },
        { "step selector", 58, 14, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnStepSelector> (t, id, [] (float) { return juce::String ("x"); }); }, {} },
        { "choice button", 50, 24, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnChoiceButton> (t, id, 0); }, {} },
        { "toggle button", 50, 24, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnToggleButton> (t, id, juce::Colours::red, 0.0f, 0.0f, 1.0f); }, {} },
        { "drop-down", 60, 20, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnDropdown> (t, id, juce::StringArray { "A", "B" }); },
          [] (juce::Component& c) { dynamic_cast<VyrnDropdown&> (c).onMenuResult (2); } },
        { "wave drop-down", 71, 21, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnWaveDropdown> (t, id, juce::StringArray { "A" }, std::vector<const juce::Image*> { &picture }); },
          [] (juce::Component& c) { dynamic_cast<VyrnWaveDropdown&> (c).onMenuResult (1); } },
        { "LED", 18, 15, [] (Tree& t, const juce::String& id) { return std::make_unique<VyrnLed> (t, id, juce::Colours::red); }, {} },
    };
}

class UnknownParameter : public ::testing::TestWithParam<UnknownCase>
{
protected:
    ProcessorFixture fixture;
};
}

// An ID the tree lacks leaves the widget inert: no tooltip or ID to learn from, its empty state
// drawn, every click ignored; nothing dereferences a missing parameter.
TEST_P (UnknownParameter, LeavesTheWidgetInertAndDrawingItsEmptyState)
{
    const auto& c = GetParam();
    auto widget = c.make (fixture.tree(), unknownID);
    widget->setSize (c.width, c.height);

    // With an empty ID and tooltip, the MIDI-learn menu has nothing to find.
    EXPECT_EQ (widget->getComponentID(), "");
    EXPECT_EQ (dynamic_cast<juce::TooltipClient&> (*widget).getTooltip(), "");

    // The widget is drawn once before the events and once after, and the two images must match
    // pixel for pixel.
    const auto before = snapshot (*widget);
    clickCentre (*widget);
    clickCentre (*widget, true);
    drag (*widget, 5.0f, (float) c.height - 1.0f, 5.0f, 0.0f);
    widget->mouseDoubleClick (mouseEventAt (*widget, 5.0f, 5.0f, false, 2));
    // This is a vertical wheel move of 1, with all flags false.
    widget->mouseWheelMove (mouseEventAt (*widget, 5.0f, 5.0f), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    if (c.pickFromMenu)
        c.pickFromMenu (*widget);

    const auto after = snapshot (*widget);
    EXPECT_EQ (countDifferentPixels (before, after), 0);

    // The empty state: nothing at all, except the drop-down's own box with no text in it.
    if (dynamic_cast<VyrnDropdown*> (widget.get()) == nullptr)
    {
        EXPECT_TRUE (isTransparent (after));
    }
    else
    {
        // The reference widget is bound to a real parameter with an empty name list, so its box is
        // drawn with no text, which is what a widget with an unknown ID must match.
        VyrnDropdown empty (fixture.tree(), "filter_type", juce::StringArray());
        empty.setSize (c.width, c.height);
        EXPECT_EQ (countDifferentPixels (snapshot (empty), after), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryParameterWidget, UnknownParameter, ::testing::ValuesIn (unknownCases()),
                          [] (const auto& info)
                          {
                              return juce::String (info.param.label).replaceCharacters (" -", "__").toStdString();
                          });

// Knob and slider stay unbound rather than bound to a stand-in range.
TEST (UnknownParameterSliders, StayUnbound)
{
    ProcessorFixture fixture;
    VyrnKnob knob (fixture.tree(), unknownID, nullptr);
    VyrnSlider slider (fixture.tree(), unknownID, nullptr);
    EXPECT_FALSE (knob.isBound());
    EXPECT_FALSE (slider.isBound());

    // A knob on a real ID must report itself bound, which shows that isBound can return true.
    VyrnKnob bound (fixture.tree(), "filter_cutoff", nullptr);
    EXPECT_TRUE (bound.isBound());
}
