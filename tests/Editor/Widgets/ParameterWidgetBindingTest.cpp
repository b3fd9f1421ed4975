/*
 * Checks, for each kind of parameter widget, that binding it to a tree parameter gives the right
 * component ID and tooltip, shows the value in real units, turns one user action into one complete
 * gesture, ignores right presses, and leaves the value alone when it rewrites the current one.
 * Each widget is described once as a BindingCase in bindingCases(). The parameterised fixture
 * builds and sizes that widget against a fresh ProcessorFixture, and a second suite reruns only
 * the cases that have a same-value action. Separate tests cover the 64-character tooltip cut and
 * toggles, LEDs and levers set to exactly their switching threshold.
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

// The lever checks compare image addresses, so each member must be a distinct object; the colours
// and sizes matter only where pixels are drawn, as with the 12-pixel-tall thumb.
struct Pictures
{
    juce::Image skin = solidImage (4, 16, juce::Colours::white);
    juce::Image thumb = solidImage (17, 12, juce::Colours::white);
    juce::Image low = solidImage (20, 20, juce::Colours::blue);
    juce::Image middle = solidImage (20, 20, juce::Colours::yellow);
    juce::Image high = solidImage (20, 20, juce::Colours::cyan);
    juce::Image wave = solidImage (30, 12, juce::Colours::white);
};

// This is built once, on the first call, and lives for the whole run, so widgets holding pointers
// into it and lambdas capturing it by reference stay valid across every test.
const Pictures& pictures()
{
    static const Pictures instance;
    return instance;
}

// This serves for knob and slider, which the cast treats as juce::Slider; a reference cast on any
// other widget throws std::bad_cast.
float sliderValue (juce::Component& c) { return (float) dynamic_cast<juce::Slider&> (c).getValue(); }

// One parameter widget and what it must do with its parameter.
struct BindingCase
{
    const char* label;
    juce::String parameterID;
    int width, height;
    // This builds the widget against the fixture's tree, and makeWidget then sizes it.
    std::function<std::unique_ptr<juce::Component> (Tree&)> make;
    std::function<float (juce::Component&)> shownValue;
    // This is appended to the parameter's name in the expected tooltip; only the choice button,
    // built for index 2, sets it.
    juce::String tooltipSuffix;
    // A user action taking the parameter from `before` to `after` (real units).
    float before, after;
    // This runs on a widget whose parameter already holds `before`.
    std::function<void (juce::Component&)> change;
    // Where the action lands only approximately (drags), how near it must come.
    float tolerance;
    // An action that writes the value the parameter already holds, when the widget has one,
    // and what the parameter's listeners hear from it.
    float sameValue;
    // This is left empty for widgets without such an action, and the second suite drops those
    // cases.
    std::function<void (juce::Component&)> writeSameValue;
    // This is compared as a whole with the recorded events, so an empty string means listeners
    // hear nothing at all.
    std::string sameValueEvents;
};

// Google Test finds this through argument lookup and prints the label, rather than raw bytes, when
// a case fails.
void PrintTo (const BindingCase& c, std::ostream* os) { *os << c.label; }

// Both suites call this, and each gets its own vector of cases.
std::vector<BindingCase> bindingCases()
{
    const auto& p = pictures();
    // Fields follow BindingCase order. In the drop-down cases, menu result 2 must take 4 to 1 and
    // result 3 must take the wave drop-down from 0 to 2, so a result is one above the index. The
    // step selector's click at x 50 raises -2 to -1, while the same click at 2 must send no
    // events.
    return {
        { "knob", "filter_cutoff", 69, 69,
          [&p] (Tree& t) { return std::make_unique<VyrnKnob> (t, "filter_cutoff", &p.skin); }, sliderValue, {},
          // Half the framework's 250-pixel drag reaches the skew centre.
          20.0f, 1000.0f, [] (juce::Component& c) { drag (c, 34.0f, 200.0f, 34.0f, 75.0f); }, 10.0f,
          // A still click opens and closes the framework's drag gesture but writes nothing.
          5000.0f, [] (juce::Component& c) { clickCentre (c); }, "be" },
        { "envelope slider", "amp_attack", 21, 102,
          [&p] (Tree& t) { return std::make_unique<VyrnSlider> (t, "amp_attack", &p.thumb); }, sliderValue, {},
          0.0f, 5.0f,
          [] (juce::Component& c) { click (c, 10.0f, dynamic_cast<juce::Slider&> (c).getPositionOfValue (5.0)); }, 0.01f,
          // Grabbing the drawn thumb leaves the value where it is.
          2.0f, [] (juce::Component& c) { auto& s = dynamic_cast<VyrnSlider&> (c);
                                          // Six pixels below the thumb's top lands in the middle
                                          // of the 12-pixel-tall thumb picture.
                                          click (c, 10.0f, s.getThumbTop() + 6.0f); }, "be" },
        { "three-position lever", "amp_curve", 30, 29,
          [&p] (Tree& t) { return std::make_unique<VyrnLever> (t, "amp_curve", &p.low, &p.high, &p.middle); },
          [] (juce::Component& c) { return dynamic_cast<VyrnLever&> (c).getValue(); }, {},
          0.0f, 1.0f, [] (juce::Component& c) { clickCentre (c); }, 0.0f, 0.0f, {}, {} },
        { "two-position lever", "osc1_mode", 31, 32,
          [&p] (Tree& t) { return std::make_unique<VyrnLever> (t, "osc1_mode", &p.low, &p.high, nullptr); },
          [] (juce::Component& c) { return dynamic_cast<VyrnLever&> (c).getValue(); }, {},
          0.0f, 1.0f, [] (juce::Component& c) { clickCentre (c); }, 0.0f, 0.0f, {}, {} },
        { "step selector", "osc1_octave", 58, 14,
          [] (Tree& t) { return std::make_unique<VyrnStepSelector> (t, "osc1_octave", nullptr); },
          [] (juce::Component& c) { return dynamic_cast<VyrnStepSelector&> (c).getValue(); }, {},
          -2.0f, -1.0f, [] (juce::Component& c) { click (c, 50.0f, 7.0f); }, 0.0f,
          2.0f, [] (juce::Component& c) { click (c, 50.0f, 7.0f); }, "" },
        { "choice button", "osc1_waveform", 50, 24,
          [] (Tree& t) { return std::make_unique<VyrnChoiceButton> (t, "osc1_waveform", 2); },
          [] (juce::Component& c) { return dynamic_cast<VyrnChoiceButton&> (c).getValue(); }, ": Triangle",
          0.0f, 2.0f, [] (juce::Component& c) { clickCentre (c); }, 0.0f,
          2.0f, [] (juce::Component& c) { clickCentre (c); }, "" },
        { "toggle button", "voice_mode", 50, 24,
          [] (Tree& t) { return std::make_unique<VyrnToggleButton> (t, "voice_mode", juce::Colour (0xffff0000), 0.5f, 0.0f, 1.0f); },
          [] (juce::Component& c) { return dynamic_cast<VyrnToggleButton&> (c).getValue(); }, {},
          0.0f, 1.0f, [] (juce::Component& c) { clickCentre (c); }, 0.0f, 0.0f, {}, {} },
        { "drop-down", "filter_type", 60, 20,
          [] (Tree& t) { return std::make_unique<VyrnDropdown> (t, "filter_type", juce::StringArray { "LP12", "LP24", "HP", "BP", "Notch" }); },
          [] (juce::Component& c) { return dynamic_cast<VyrnDropdown&> (c).getValue(); }, {},
          4.0f, 1.0f, [] (juce::Component& c) { dynamic_cast<VyrnDropdown&> (c).onMenuResult (2); }, 0.0f,
          1.0f, [] (juce::Component& c) { dynamic_cast<VyrnDropdown&> (c).onMenuResult (2); }, "" },
        { "wave drop-down", "lfo1_shape", 71, 21,
          [&p] (Tree& t) { return std::make_unique<VyrnWaveDropdown> (t, "lfo1_shape",
                                                                     juce::StringArray { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Random" },
                                                                     std::vector<const juce::Image*> (7, &p.wave)); },
          [] (juce::Component& c) { return dynamic_cast<VyrnWaveDropdown&> (c).getValue(); }, {},
          0.0f, 2.0f, [] (juce::Component& c) { dynamic_cast<VyrnWaveDropdown&> (c).onMenuResult (3); }, 0.0f,
          2.0f, [] (juce::Component& c) { dynamic_cast<VyrnWaveDropdown&> (c).onMenuResult (3); }, "" },
        { "LED", "ring_enabled", 18, 15,
          [] (Tree& t) { return std::make_unique<VyrnLed> (t, "ring_enabled", juce::Colour (0xffff0000)); },
          [] (juce::Component& c) { return dynamic_cast<VyrnLed&> (c).getValue(); }, {},
          0.0f, 1.0f, [] (juce::Component& c) { clickCentre (c); }, 0.0f, 0.0f, {}, {} },
    };
}

// Google Test names allow only letters, digits and underscores, so "two-position lever" becomes
// "two_position_lever".
std::string caseName (const ::testing::TestParamInfo<BindingCase>& info)
{
    return juce::String (info.param.label).replaceCharacters (" -", "__").toStdString();
}

// Each test gets a new ProcessorFixture, so values set by one test never reach the next.
class ParameterWidgetBinding : public ::testing::TestWithParam<BindingCase>
{
protected:
    // The widget is sized before any event is sent, because the tests click at fractions of the
    // case's width and height.
    std::unique_ptr<juce::Component> makeWidget()
    {
        auto widget = GetParam().make (fixture.tree());
        widget->setSize (GetParam().width, GetParam().height);
        return widget;
    }

    // The pointer is dereferenced as is, so every case's ID must exist in the fixture's tree.
    juce::RangedAudioParameter& parameter() { return *fixture.tree().getParameter (GetParam().parameterID); }

    ProcessorFixture fixture;
};
}

// The MIDI-learn menu finds the parameter through the component ID; the tooltip names it.
TEST_P (ParameterWidgetBinding, CarriesTheParameterIDAndNameAsIDAndTooltip)
{
    auto widget = makeWidget();
    EXPECT_EQ (widget->getComponentID(), GetParam().parameterID);

    auto* tooltipClient = dynamic_cast<juce::TooltipClient*> (widget.get());
    ASSERT_NE (tooltipClient, nullptr);
    // The 64 here is the same limit that TakesAtMost64CharactersOfTheName checks.
    EXPECT_EQ (tooltipClient->getTooltip(), parameter().getName (64) + GetParam().tooltipSuffix);
}

TEST_P (ParameterWidgetBinding, ShowsTheParameterValueInRealUnitsFromTheStart)
{
    const auto& c = GetParam();
    // The value is set before the widget exists, so the widget must read its initial state instead
    // of waiting for a notification.
    setReal (fixture.tree(), c.parameterID, c.after);
    auto widget = makeWidget();
    // The tolerance is relative with a small absolute floor; for 1000 it is about 0.1, and for 0
    // it is 1e-6.
    EXPECT_NEAR (c.shownValue (*widget), c.after, 1.0e-4f * std::abs (c.after) + 1.0e-6f);

    // Later changes arrive through the attachment.
    setReal (fixture.tree(), c.parameterID, c.before);
    EXPECT_NEAR (c.shownValue (*widget), c.before, 1.0e-4f * std::abs (c.before) + 1.0e-6f);
}

TEST_P (ParameterWidgetBinding, AUserActionWritesOneCompleteGesture)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.before);
    auto widget = makeWidget();

    // The recorder starts after construction, so it counts only the action's events.
    ParameterActivity activity (parameter());
    c.change (*widget);

    EXPECT_TRUE (activity.isOneCompleteGesture()) << activity.events;
    // Drags land only near `after`, within 10 for the knob; the discrete widgets use a tolerance
    // of 0.
    EXPECT_NEAR (fixture.realValue (c.parameterID), c.after, c.tolerance);
    // The widget is compared with what the parameter actually received, not with `after`, so it
    // must agree even when a drag lands off target.
    EXPECT_NEAR (c.shownValue (*widget), fixture.realValue (c.parameterID), 1.0e-4f * std::abs (c.after) + 1.0e-6f);
}

namespace
{
class ParameterWidgetSameValue : public ParameterWidgetBinding {};
}

TEST_P (ParameterWidgetSameValue, WritingTheCurrentValueChangesNothing)
{
    const auto& c = GetParam();

    setReal (fixture.tree(), c.parameterID, c.sameValue);
    auto widget = makeWidget();

    ParameterActivity activity (parameter());
    c.writeSameValue (*widget);

    // For discrete widgets the expected string is empty, so not even a gesture may open.
    EXPECT_EQ (activity.events, c.sameValueEvents);
    // EXPECT_FLOAT_EQ allows a difference of only a few units in the last place.
    EXPECT_FLOAT_EQ (fixture.realValue (c.parameterID), c.sameValue);
}

// A right press belongs to the editor's MIDI-learn menu: the widget changes nothing, opens no
// gesture and shows no menu of its own (headless, a menu would not even open).
TEST_P (ParameterWidgetBinding, IgnoresRightClicksDragsAndDoubleClicks)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.before);
    auto widget = makeWidget();

    ParameterActivity activity (parameter());
    const auto w = (float) c.width, h = (float) c.height;
    // Presses near opposite corners cover both sides of a lever, toggle or step selector.
    click (*widget, w * 0.9f, h * 0.9f, true);
    click (*widget, w * 0.1f, h * 0.1f, true);
    drag (*widget, w * 0.5f, h - 1.0f, w * 0.5f, 0.0f, true);
    // The last argument asks for a click count of 2, so this is a double click.
    widget->mouseDoubleClick (mouseEventAt (*widget, w * 0.5f, h * 0.5f, true, 2));

    EXPECT_EQ (activity.events, "");
    EXPECT_FLOAT_EQ (fixture.realValue (c.parameterID), c.before);
}

// A right press that starts while a left drag's state lingers must not resume that drag.
TEST_P (ParameterWidgetBinding, ARightPressAfterALeftActionStillChangesNothing)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.before);
    auto widget = makeWidget();
    // A left action comes first so that any drag state it leaves behind is still present for the
    // right press.
    c.change (*widget);
    // The baseline is what the parameter actually got, because a knob drag only comes close to
    // `after`.
    const auto afterChange = fixture.realValue (c.parameterID);

    ParameterActivity activity (parameter());
    drag (*widget, (float) c.width * 0.5f, (float) c.height - 1.0f, (float) c.width * 0.5f, 0.0f, true);

    EXPECT_EQ (activity.events, "");
    EXPECT_FLOAT_EQ (fixture.realValue (c.parameterID), afterChange);
}

INSTANTIATE_TEST_SUITE_P (EveryParameterWidget, ParameterWidgetBinding, ::testing::ValuesIn (bindingCases()),
                          caseName);

// Levers, toggles and LEDs change their value on every click, so they have no such action.
INSTANTIATE_TEST_SUITE_P (WidgetsThatCanPickTheCurrentValue, ParameterWidgetSameValue,
                          ::testing::ValuesIn ([]
                                               {
                                                   auto cases = bindingCases();
                                                   // This removes the three-position lever, the
                                                   // two-position lever, the toggle button and the LED,
                                                   // and runs the six remaining cases.
                                                   cases.erase (std::remove_if (cases.begin(), cases.end(),
                                                                                [] (const auto& c) { return ! c.writeSameValue; }),
                                                                cases.end());
                                                   return cases;
                                               }()),
                          caseName);

// Names longer than 64 characters are cut for the tooltip; a choice button still appends its choice.
TEST (ParameterWidgetTooltip, TakesAtMost64CharactersOfTheName)
{
    SmallProcessor processor;
    // Asserting the length first keeps the cut meaningful; with a shorter name the checks would
    // pass without any cutting.
    ASSERT_GT (SmallProcessor::longName().length(), 64);
    const auto cut = SmallProcessor::longName().substring (0, 64);

    VyrnLed led (processor.apvts, "long_name", juce::Colours::red);
    EXPECT_EQ (led.getTooltip(), cut);

    VyrnKnob knob (processor.apvts, "long_name", nullptr);
    EXPECT_EQ (knob.getTooltip(), cut);

    VyrnChoiceButton choice (processor.apvts, "long_choice", 1);
    // Index 1 of the choice list gives ": Two".
    EXPECT_EQ (choice.getTooltip(), cut + ": Two");

    // An index the choice list lacks gives the name alone.
    VyrnChoiceButton outside (processor.apvts, "long_choice", 2);
    EXPECT_EQ (outside.getTooltip(), cut);
}

namespace
{
// A widget that switches at a threshold, set to exactly that threshold through its parameter.
struct ThresholdCase
{
    const char* label;
    const char* parameterID; // on the real processor, or else on SmallProcessor
    // This is the value, in real units, at which the widget switches.
    float threshold;
    std::function<std::unique_ptr<juce::Component> (Tree&)> make;
    // Whether the widget shows the state it has reached at the threshold.
    std::function<bool (juce::Component&)> showsReached;
    // This is the real value expected after one centre click from the threshold.
    float afterClick;
};

void PrintTo (const ThresholdCase& c, std::ostream* os) { *os << c.label; }

bool outlineOrLampDrawn (juce::Component& c)
{
    // The state must be reported and also drawn; the snapshot must hold some visible pixel. Both
    // toggle and LED cases pass through this cast.
    return dynamic_cast<Vyrn::ParameterToggle&> (c).isOn() && ! isTransparent (snapshot (c));
}

// At 0.5 the three-position lever counts as its middle mark, so a click moves it to 2; at 1.5 it
// counts as the upper mark, and the click takes it to 0.
std::vector<ThresholdCase> thresholdCases()
{
    const auto& p = pictures();
    const auto leverShows = [] (const juce::Image& picture)
    {
        // The predicate compares addresses, so it needs the member of the static Pictures itself
        // and not a copy.
        return [&picture] (juce::Component& c) { return dynamic_cast<VyrnLever&> (c).getCurrentImage() == &picture; };
    };
    return {
        { "glide toggle", "glide_time", 0.05f,
          [] (Tree& t) { return std::make_unique<VyrnToggleButton> (t, "glide_time", juce::Colour (0xffff0000), 0.05f, 0.0f, 0.1f); },
          outlineOrLampDrawn, 0.0f },
        { "toggle at one half", "lossy", 0.5f,
          [] (Tree& t) { return std::make_unique<VyrnToggleButton> (t, "lossy", juce::Colour (0xffff0000), 0.5f, 0.0f, 1.0f); },
          outlineOrLampDrawn, 0.0f },
        { "LED", "lossy", 0.5f,
          [] (Tree& t) { return std::make_unique<VyrnLed> (t, "lossy", juce::Colour (0xffff0000)); },
          outlineOrLampDrawn, 0.0f },
        { "two-position lever", "lossy", 0.5f,
          [&p] (Tree& t) { return std::make_unique<VyrnLever> (t, "lossy", &p.low, &p.high, nullptr); },
          leverShows (p.high), 0.0f },
        { "three-position lever, middle mark", "lossy", 0.5f,
          [&p] (Tree& t) { return std::make_unique<VyrnLever> (t, "lossy", &p.low, &p.high, &p.middle); },
          leverShows (p.middle), 2.0f },
        { "three-position lever, upper mark", "lossy", 1.5f,
          [&p] (Tree& t) { return std::make_unique<VyrnLever> (t, "lossy", &p.low, &p.high, &p.middle); },
          leverShows (p.high), 0.0f },
    };
}

class ThresholdWidget : public ::testing::TestWithParam<ThresholdCase>
{
protected:
    Tree& tree()
    {
        // This prefers the real processor's tree and falls back to SmallProcessor's when the real
        // one lacks the ID.
        return fixture.tree().getParameter (GetParam().parameterID) != nullptr ? fixture.tree() : small.apvts;
    }

    ProcessorFixture fixture;
    // Both processors are built for every case, whichever one the case uses.
    SmallProcessor small;
};
}

// A value set to exactly the threshold counts as reaching it, though the parameter hands it back
// a float step below (0.05 s of glide returns as 0.049999997); a click then moves on from there.
TEST_P (ThresholdWidget, AValueSetToTheThresholdReachesIt)
{
    const auto& c = GetParam();
    auto& parameters = tree();
    auto* parameter = parameters.getParameter (c.parameterID);
    setReal (parameters, c.parameterID, c.threshold);
    // The case is meaningful only if reading the value back gives slightly less than the
    // threshold; the message is what gets printed when that precondition fails.
    ASSERT_LT (parameter->convertFrom0to1 (parameter->getValue()), c.threshold) << "the round trip loses nothing here";

    auto widget = c.make (parameters);
    // Every threshold widget shares this size, and only the centre click depends on it.
    widget->setSize (50, 24);
    EXPECT_TRUE (c.showsReached (*widget));

    clickCentre (*widget);
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), c.afterClick, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (EveryThresholdWidget, ThresholdWidget, ::testing::ValuesIn (thresholdCases()),
                          [] (const auto& info)
                          {
                              // Spaces, hyphens and commas are removed, so "three-position lever,
                              // middle mark" becomes "threepositionlevermiddlemark".
                              return juce::String (info.param.label).removeCharacters (" -,").toStdString();
                          });
