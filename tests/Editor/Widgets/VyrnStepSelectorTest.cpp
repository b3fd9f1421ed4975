/*
 * Tests that a click on a VyrnStepSelector moves its parameter one step toward the clicked side
 * and stops at the range ends. They also check that the owner is told only of real changes, that
 * the selector shows the parameter's text or a given formatter's, and that it draws only red text.
 * Each test builds the selector on a tree from ProcessorFixture or SmallProcessor and sets the
 * value with setReal. It then clicks, reads the displayed text or snapshots the picture.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnStepSelector.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
// One click: the parameter, its real value before, the x of the click in the 58-wide selector, and
// the real value expected after.
struct StepCase
{
    const char* parameterID;
    float before;
    int clickX;
    float expected;
};

// Names a case in gtest's output so a failing click can be told apart from the others.
void PrintTo (const StepCase& c, std::ostream* os)
{
    *os << c.parameterID << " from " << c.before << ", click at x " << c.clickX;
}

class StepSelectorClick : public ::testing::TestWithParam<StepCase>
{
protected:
    // gtest builds a new fixture object for each case, so a value set by one case cannot carry
    // into the next.
    ProcessorFixture fixture;
};
}

// The left half steps down, the right half (middle column included) up; the ends hold. The
// owner hears of a click only when it changed the value.
TEST_P (StepSelectorClick, StepsByTheIntervalWithinTheRange)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.before);
    VyrnStepSelector selector (fixture.tree(), c.parameterID, nullptr);
    // A width of 58 puts the split at 29: in the cases, x 28 steps osc1_octave from 0 down to -1
    // and x 29 steps it up to 1.
    selector.setSize (58, 14);
    int followed = 0;
    selector.onValueWritten = [&followed] { ++followed; };

    // y 7 is the vertical middle of the 14-pixel height.
    click (selector, (float) c.clickX, 7.0f);
    EXPECT_FLOAT_EQ (fixture.realValue (c.parameterID), c.expected);
    // The cases that hold at an end (-2 at x 5, 2 at x 57, 1 at x 0, 16 and 24 at x 40) expect no
    // call at all.
    EXPECT_EQ (followed, c.expected != c.before ? 1 : 0);
}

// lfo1_rate_sync at 12 clicked at x 10 falls to 11, a step of one, while 24 clicked on the right
// stays at its top.
INSTANTIATE_TEST_SUITE_P (Clicks, StepSelectorClick,
                          ::testing::Values (StepCase { "osc1_octave", -2.0f, 5, -2.0f },
                                             StepCase { "osc1_octave", -2.0f, 50, -1.0f },
                                             StepCase { "osc1_octave", 0.0f, 28, -1.0f },
                                             StepCase { "osc1_octave", 0.0f, 29, 1.0f },
                                             StepCase { "osc1_octave", 2.0f, 57, 2.0f },
                                             StepCase { "voice_count", 1.0f, 0, 1.0f },
                                             StepCase { "voice_count", 16.0f, 40, 16.0f },
                                             StepCase { "lfo1_rate_sync", 24.0f, 40, 24.0f },
                                             StepCase { "lfo1_rate_sync", 12.0f, 10, 11.0f }));

// A continuous parameter (interval 0) steps by 1, and stops at its end rather than passing it.
TEST (VyrnStepSelector, StepsByOneWhenTheRangeHasNoInterval)
{
    SmallProcessor processor;
    VyrnStepSelector selector (processor.apvts, "continuous", nullptr);
    selector.setSize (58, 14);
    auto* parameter = processor.apvts.getParameter ("continuous");

    // Each click at x 40, right of the middle, steps up by one; the fourth reaches the end, 3.5,
    // instead of 4, and the fifth leaves it there.
    for (const auto expected : { 1.0f, 2.0f, 3.0f, 3.5f, 3.5f })
    {
        click (selector, 40.0f, 7.0f);
        // The value is read back through convertFrom0to1 so it compares in real units.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), expected);
    }
}

TEST (VyrnStepSelector, ShowsTheParameterTextOrTheFormattersText)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "osc1_octave", -1.0f);
    setReal (fixture.tree(), "filter_type", 4.0f);

    VyrnStepSelector octave (fixture.tree(), "osc1_octave", nullptr);
    // A null formatter shows the parameter's own text: -1 for the octave, and the choice name
    // Notch for filter_type at 4.
    EXPECT_EQ (octave.getDisplayedText(), "-1");

    VyrnStepSelector choice (fixture.tree(), "filter_type", nullptr);
    EXPECT_EQ (choice.getDisplayedText(), "Notch");

    // The formatter receives the real value -1, and its result replaces the parameter's text.
    VyrnStepSelector formatted (fixture.tree(), "osc1_octave", [] (float v) { return "oct " + juce::String (v, 1); });
    EXPECT_EQ (formatted.getDisplayedText(), "oct -1.0");
}

// Red text in the middle of the field; another value changes the drawn pixels.
TEST (VyrnStepSelector, DrawsItsTextInRed)
{
    ProcessorFixture fixture;
    VyrnStepSelector selector (fixture.tree(), "pitch_bend_range", nullptr);
    selector.setSize (59, 14);

    setReal (fixture.tree(), "pitch_bend_range", 2.0f);
    const auto two = snapshot (selector);
    setReal (fixture.tree(), "pitch_bend_range", 24.0f);
    const auto twentyFour = snapshot (selector);

    // Redrawing for 24 instead of 2 must change more than ten pixels.
    EXPECT_GT (countDifferentPixels (two, twentyFour), 10);
    bool sawRed = false;
    for (int x = 0; x < 59; ++x)
        for (int y = 0; y < 14; ++y)
            sawRed = sawRed || twentyFour.getPixelAt (x, y) == juce::Colour (0xffff0000);
    EXPECT_TRUE (sawRed);
    // Nothing is drawn near the ends: no frame, no arrows.
    EXPECT_EQ (twentyFour.getPixelAt (0, 7).getAlpha(), 0);
    EXPECT_EQ (twentyFour.getPixelAt (58, 7).getAlpha(), 0);
}
