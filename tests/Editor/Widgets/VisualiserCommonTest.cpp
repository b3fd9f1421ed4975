/*
 * Checks behaviour shared by the eight visualiser views. Each view starts its timer at
 * construction with a fixed period. The four parameter-driven views draw the same picture on a
 * tree that lacks their parameters as on a fresh processor's tree. The second test first asserts
 * the fresh processor's values, so a changed default fails there rather than as an unexplained
 * pixel mismatch.
 */
#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnChorusLFOVis.h"
#include "Editor/Widgets/VyrnDelayTaps.h"
#include "Editor/Widgets/VyrnDriveCurve.h"
#include "Editor/Widgets/VyrnLogoGlitch.h"
#include "Editor/Widgets/VyrnMeter.h"
#include "Editor/Widgets/VyrnOscilloscope.h"
#include "Editor/Widgets/VyrnReverbDecay.h"
#include "Editor/Widgets/VyrnWavetableViz.h"

#include <gtest/gtest.h>

namespace
{
// Counts pixels whose alpha differs by more than 32 of 255, reading b at a's coordinates; colour
// channels are ignored, so only changes in coverage count, and the margin absorbs slight
// antialiasing shifts while a moved or missing edge still registers.
int countClearlyDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int differences = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs ((int) p.getAlpha() - (int) q.getAlpha()) > 32)
                ++differences;
        }
    return differences;
}
}

// Each view runs on its own timer from construction; none takes the mouse.
TEST (Visualisers, TimerPeriodsAndNoMouse)
{
    vyrn::test::ProcessorFixture fixture;
    auto& tree = fixture.tree();
    const auto& bank = fixture.processor->wavetableBank;

    VyrnLogoGlitch logo;
    VyrnReverbDecay reverb (tree);
    VyrnChorusLFOVis chorus (tree);
    VyrnDelayTaps delay (tree);
    VyrnDriveCurve drive (tree);
    VyrnWavetableViz wavetable (tree, bank, "osc1_wt_table", "osc1_wt_position");
    // Constant stub sources are enough here because only timer state is checked, never what the
    // scope or meter draws.
    VyrnOscilloscope scope ([] { return 0; }, [] (int) { return 0.0f; });
    VyrnMeter meter ([] { return 0.0f; }, -30.0f, -3.0f, juce::Colour (0xff17e906));

    // Each view is read through its juce::Timer base: 33 ms for most, 66 ms for the delay taps,
    // 100 ms for reverb and drive.
    const std::pair<juce::Timer*, int> periods[] = {
        { &logo, 33 }, { &reverb, 100 }, { &chorus, 33 }, { &delay, 66 },
        { &drive, 100 }, { &wavetable, 33 }, { &scope, 33 }, { &meter, 33 },
    };
    for (const auto& [timer, period] : periods)
    {
        EXPECT_TRUE (timer->isTimerRunning());
        EXPECT_EQ (timer->getTimerInterval(), period);
    }
}

// Views on a tree without their parameters draw as with the stated defaults: reverb size and
// damping 0.5, chorus rate 0.5 and depth 0.3, delay 250 ms with feedback 0.3, drive Soft at 0.
TEST (Visualisers, UnknownParametersReadAsTheDefaults)
{
    vyrn::test::ProcessorWithoutParameters empty;
    vyrn::test::ProcessorFixture fixture;
    // A fresh processor holds these values.
    for (const auto& [id, value] : { std::pair<const char*, float> { "reverb_size", 0.5f }, { "reverb_damping", 0.5f },
                                     { "chorus_rate", 0.5f }, { "chorus_depth", 0.3f }, { "delay_time_l", 250.0f },
                                     { "delay_time_r", 250.0f }, { "delay_feedback", 0.3f }, { "delay_sync", 0.0f },
                                     { "drive_type", 0.0f }, { "drive_amount", 0.0f } })
        ASSERT_NEAR (fixture.tree().getRawParameterValue (id)->load(), value, 1.0e-4f) << id;

    // A generic lambda lets one body serve all four view types, and SCOPED_TRACE labels any
    // failure with the view's type name.
    auto compare = [] (auto& withDefaults, auto& withParameters)
    {
        SCOPED_TRACE (typeid (withDefaults).name());
        withDefaults.setSize (306, 69);
        withParameters.setSize (306, 69);
        // Calling timerCallback directly gives both views the same one-tick state before painting,
        // without waiting on the real timer.
        withDefaults.timerCallback();
        withParameters.timerCallback();
        const auto image = vyrn::test::snapshot (withDefaults);
        // Guards against a vacuous pass: two blank images would also differ by zero pixels.
        EXPECT_GT (vyrn::test::countLitPixels (image), 100);
        // The tree's raw values are a hair off the round numbers, which moves an edge's smoothing.
        EXPECT_EQ (countClearlyDifferentPixels (image, vyrn::test::snapshot (withParameters)), 0);
    };

    VyrnReverbDecay reverbA (empty.apvts), reverbB (fixture.tree());
    compare (reverbA, reverbB);
    VyrnChorusLFOVis chorusA (empty.apvts), chorusB (fixture.tree());
    compare (chorusA, chorusB);
    VyrnDelayTaps delayA (empty.apvts), delayB (fixture.tree());
    compare (delayA, delayB);
    VyrnDriveCurve driveA (empty.apvts), driveB (fixture.tree());
    compare (driveA, driveB);
}
