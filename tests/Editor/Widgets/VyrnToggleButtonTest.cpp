/*
 * Tests that a VyrnToggleButton is on when its parameter is at or above a given threshold and
 * draws nothing when off. A click writes the off value when the button is on and the on value when
 * it is off. The parameterised cases set the value, build the toggle, then check the state, the
 * picture and the written value. The last test checks where the outline is drawn and in which
 * colour.
 */
#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnToggleButton.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
struct ToggleCase
{
    const char* parameterID;
    // The toggle's constructor takes these three: the value from which it counts as on, and the
    // two values a click can write.
    float threshold, offValue, onValue;
    float before;
    bool on;
    float afterClick;
};

void PrintTo (const ToggleCase& c, std::ostream* os)
{
    *os << c.parameterID << " from " << c.before << " (threshold " << c.threshold << ")";
}

class ToggleClick : public ::testing::TestWithParam<ToggleCase>
{
protected:
    ProcessorFixture fixture;
};
}

// On at or above the threshold, whatever the value; a click writes the off value when on.
TEST_P (ToggleClick, ComparesWithTheThresholdAndWritesOffOrOn)
{
    const auto& c = GetParam();
    setReal (fixture.tree(), c.parameterID, c.before);
    VyrnToggleButton toggle (fixture.tree(), c.parameterID, juce::Colour (0xffff0000), c.threshold, c.offValue, c.onValue);
    toggle.setSize (50, 24);

    EXPECT_EQ (toggle.isOn(), c.on);
    // An off toggle leaves its whole snapshot transparent; an on one draws something.
    EXPECT_EQ (isTransparent (snapshot (toggle)), ! c.on);

    clickCentre (toggle);
    // The value written is the case's off or on value, read back in real units.
    EXPECT_NEAR (fixture.realValue (c.parameterID), c.afterClick, 1.0e-6f);
    EXPECT_EQ (toggle.isOn(), ! c.on);
}

// glide_time at 0.06 and voice_mode at 2 count as on, though neither equals its on value;
// glide_time at 0.04 is off, so a click writes 0.1.
INSTANTIATE_TEST_SUITE_P (Settings, ToggleClick,
                          ::testing::Values (ToggleCase { "glide_time", 0.05f, 0.0f, 0.1f, 2.0f, true, 0.0f },
                                             ToggleCase { "glide_time", 0.05f, 0.0f, 0.1f, 0.04f, false, 0.1f },
                                             ToggleCase { "glide_time", 0.05f, 0.0f, 0.1f, 0.06f, true, 0.0f },
                                             ToggleCase { "voice_mode", 0.5f, 0.0f, 1.0f, 2.0f, true, 0.0f },
                                             ToggleCase { "voice_mode", 0.5f, 0.0f, 1.0f, 0.0f, false, 1.0f },
                                             ToggleCase { "reverb_bypass", 0.5f, 0.0f, 1.0f, 1.0f, true, 0.0f }));

TEST (VyrnToggleButton, DrawsTheOutlineInItsOwnColour)
{
    ProcessorFixture fixture;
    setReal (fixture.tree(), "lfo1_retrigger", 1.0f);
    VyrnToggleButton toggle (fixture.tree(), "lfo1_retrigger", juce::Colour (0xff17e906), 0.5f, 0.0f, 1.0f);
    toggle.setSize (64, 24);

    const auto on = snapshot (toggle);
    // (32, 1) near the top edge and (62, 12) near the right edge of the 64 x 24 button are
    // outline; (32, 12) at the centre stays clear.
    EXPECT_EQ (on.getPixelAt (32, 1), juce::Colour (0xff17e906));
    EXPECT_EQ (on.getPixelAt (62, 12), juce::Colour (0xff17e906));
    EXPECT_EQ (on.getPixelAt (32, 12).getAlpha(), 0);
}
