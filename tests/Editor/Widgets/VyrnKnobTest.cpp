/*
 * Tests VyrnKnob against the processor fixture's parameter tree: how the pointer angle follows
 * values on skewed ranges, where the pointer picture lands when painted, that a knob without a
 * skin still writes by dragging, and that a double-click reset reaches the host as one gesture.
 * Values go in through setReal on the tree and come back through realValue, so the knob is driven
 * only through its bound parameter.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnKnob.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
// Multiplies a degree count into radians, so expected angles can be written in degrees.
constexpr float degrees = 0.017453292f;

struct KnobAngleCase
{
    const char* parameterID;
    float value;
    float expectedDegrees;
};

// Lets a failing parameterised case print as its ID and value instead of raw bytes.
void PrintTo (const KnobAngleCase& c, std::ostream* os)
{
    *os << c.parameterID << " at " << c.value;
}

class KnobPointer : public ::testing::TestWithParam<KnobAngleCase>
{
protected:
    ProcessorFixture fixture;
};
}

// -150 degrees at the minimum, +150 at the maximum, upright at the skew centre of a skewed range.
TEST_P (KnobPointer, TurnsWithTheValueIncludingTheSkew)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.value);
    // Built after the value is set, so the angle read comes from the parameter's current value; no
    // pointer picture is needed to read it.
    VyrnKnob knob (fixture.tree(), c.parameterID, nullptr);
    knob.setSize (39, 39);
    EXPECT_NEAR (knob.getPointerAngle(), c.expectedDegrees * degrees, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Values, KnobPointer,
                          ::testing::Values (KnobAngleCase { "filter_cutoff", 20.0f, -150.0f },
                                             KnobAngleCase { "filter_cutoff", 20000.0f, 150.0f },
                                             KnobAngleCase { "filter_cutoff", 1000.0f, 0.0f },
                                             KnobAngleCase { "master_volume", -10.0f, -150.0f },
                                             KnobAngleCase { "master_volume", -2.0f, 0.0f },
                                             KnobAngleCase { "master_volume", 6.0f, 150.0f }));

// The pointer is a picture pivoting on the middle of its bottom edge at the knob's centre: at the
// minimum it points down-left, at the maximum down-right.
TEST (VyrnKnob, DrawsThePointerAtItsAngleAtTheSmallKnobSize)
{
    ProcessorFixture fixture;
    const auto pointer = solidImage (3, 16, juce::Colours::white);
    VyrnKnob knob (fixture.tree(), "osc1_drift", &pointer);
    knob.setSize (39, 39);

    const auto tip = [] (float angleDegrees)
    {
        const auto a = angleDegrees * degrees;
        // Point 13 pixels out from the centre (19.5, 19.5) along the angle, inside the 16-pixel
        // pointer; for -150 degrees x = 19.5 - 6.5 = 13 and y = 19.5 + 11.26 rounds to 31, so (13,
        // 31), and +150 gives (26, 31).
        return juce::Point<int> ((int) std::round (19.5f + 13.0f * std::sin (a)), (int) std::round (19.5f - 13.0f * std::cos (a)));
    };

    setReal (fixture.tree(), "osc1_drift", fixture.tree().getParameter ("osc1_drift")->getNormalisableRange().start);
    const auto atMinimum = snapshot (knob);
    setReal (fixture.tree(), "osc1_drift", fixture.tree().getParameter ("osc1_drift")->getNormalisableRange().end);
    const auto atMaximum = snapshot (knob);

    const auto minTip = tip (-150.0f), maxTip = tip (150.0f);
    EXPECT_GT (atMinimum.getPixelAt (minTip.x, minTip.y).getAlpha(), 200);
    EXPECT_EQ (atMinimum.getPixelAt (maxTip.x, maxTip.y).getAlpha(), 0);
    EXPECT_GT (atMaximum.getPixelAt (maxTip.x, maxTip.y).getAlpha(), 200);
    EXPECT_EQ (atMaximum.getPixelAt (minTip.x, minTip.y).getAlpha(), 0);

    // Nothing points upward in either position.
    EXPECT_EQ (atMinimum.getPixelAt (19, 6).getAlpha(), 0);
    EXPECT_EQ (atMaximum.getPixelAt (19, 6).getAlpha(), 0);
}

TEST (VyrnKnob, AMissingSkinDrawsNothingButTheKnobStillWrites)
{
    ProcessorFixture fixture;
    // A default-constructed juce::Image is null, standing for a skin that failed to load.
    const juce::Image missing;
    VyrnKnob knob (fixture.tree(), "filter_resonance", &missing);
    knob.setSize (39, 39);
    EXPECT_TRUE (isTransparent (snapshot (knob)));

    setReal (fixture.tree(), "filter_resonance", 0.0f);
    // Drags upward from y 30 to y 5, which must raise the value above 0.
    drag (knob, 19.0f, 30.0f, 19.0f, 5.0f);
    EXPECT_GT (fixture.realValue ("filter_resonance"), 0.0f);
}

TEST (VyrnKnob, ADoubleClickResetsToTheDefaultInOneGesture)
{
    ProcessorFixture fixture;
    VyrnKnob knob (fixture.tree(), "filter_cutoff", nullptr);
    knob.setSize (69, 69);
    setReal (fixture.tree(), "filter_cutoff", 300.0f);

    ParameterActivity activity (*fixture.tree().getParameter ("filter_cutoff"));
    knob.mouseDoubleClick (mouseEventAt (knob, 34.0f, 34.0f, false, 2));

    EXPECT_FLOAT_EQ (fixture.realValue ("filter_cutoff"), 8000.0f);
    // Streams the recorded events on failure so the wrong sequence can be seen.
    EXPECT_TRUE (activity.isOneCompleteGesture()) << activity.events;
}
