#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnSlider.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
constexpr int sliderWidth = 21, sliderHeight = 102;

class VyrnSliderFixture : public ::testing::Test
{
protected:
    VyrnSliderFixture()
    {
        slider.setSize (sliderWidth, sliderHeight);
    }

    ProcessorFixture fixture;
    juce::Image thumb = solidImage (17, 12, juce::Colours::white);
    VyrnSlider slider { fixture.tree(), "amp_sustain", &thumb };
};
}

// The thumb's centre is where the slider maps the value, so pressing the middle of the drawn
// thumb writes the value it already has instead of jumping.
TEST_F (VyrnSliderFixture, PressingTheDrawnThumbLeavesTheValueWhereItIs)
{
    for (const auto value : { 0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f })
    {
        setReal (fixture.tree(), "amp_sustain", value);
        const auto thumbCentre = slider.getThumbTop() + (float) thumb.getHeight() * 0.5f;
        EXPECT_FLOAT_EQ (thumbCentre, slider.getPositionOfValue (value));

        for (const auto grabOffset : { -1.0f, 0.0f, 1.0f })
        {
            setReal (fixture.tree(), "amp_sustain", value);
            click (slider, 10.0f, thumbCentre + grabOffset);
            // One pixel off the centre moves the value by one pixel of the track, no more.
            EXPECT_NEAR (fixture.realValue ("amp_sustain"), value, 1.0f / 80.0f + 1.0e-5f) << value << " " << grabOffset;
        }
    }
}

// Where the thumb is drawn against the simple formula (1 - p) x (H - ih): both put the thumb
// inside the slider; they agree only for a thumb as high as the slider's own thumb indent
// allows (H - ih equal to the track length).
TEST_F (VyrnSliderFixture, TheTrackSpansTheSliderLessItsThumbIndent)
{
    setReal (fixture.tree(), "amp_sustain", 1.0f);
    const auto top = slider.getPositionOfValue (1.0);
    setReal (fixture.tree(), "amp_sustain", 0.0f);
    const auto bottom = slider.getPositionOfValue (0.0);
    EXPECT_FLOAT_EQ (top, 10.0f);
    EXPECT_FLOAT_EQ (bottom, 92.0f);
}

// Green fills from the thumb's top edge to the bottom; at the maximum nearly the whole height is
// green, at the minimum only the bottom.
TEST_F (VyrnSliderFixture, FillsGreenBelowTheThumbsTopEdge)
{
    setReal (fixture.tree(), "amp_sustain", 0.0f);
    const auto atMinimum = snapshot (slider);
    setReal (fixture.tree(), "amp_sustain", 1.0f);
    const auto atMaximum = snapshot (slider);

    // Minimum: thumb centred at y 92 (top 86); above it nothing, below it green beside the thumb.
    EXPECT_EQ (atMinimum.getPixelAt (10, 50).getAlpha(), 0);
    EXPECT_EQ (atMinimum.getPixelAt (0, 85).getAlpha(), 0);
    EXPECT_EQ (atMinimum.getPixelAt (0, 90), editorGreen);
    EXPECT_EQ (atMinimum.getPixelAt (0, 101), editorGreen);
    EXPECT_EQ (atMinimum.getPixelAt (10, 90), juce::Colours::white);

    // Maximum: thumb centred at y 10 (top 4); green from there down, the thumb drawn over it.
    EXPECT_EQ (atMaximum.getPixelAt (0, 3).getAlpha(), 0);
    EXPECT_EQ (atMaximum.getPixelAt (0, 5), editorGreen);
    EXPECT_EQ (atMaximum.getPixelAt (10, 50), editorGreen);
    EXPECT_EQ (atMaximum.getPixelAt (10, 10), juce::Colours::white);
    EXPECT_EQ (atMaximum.getPixelAt (10, 20), editorGreen);

    EXPECT_GT (countDifferentPixels (atMinimum, atMaximum), sliderWidth * 60);
}

TEST_F (VyrnSliderFixture, ADoubleClickResetsToTheDefault)
{
    setReal (fixture.tree(), "amp_sustain", 0.2f);
    slider.mouseDoubleClick (mouseEventAt (slider, 10.0f, 50.0f, false, 2));
    EXPECT_FLOAT_EQ (fixture.realValue ("amp_sustain"), 0.8f);
}

TEST (VyrnSlider, AMissingThumbDrawsNoThumbAndNoFill)
{
    ProcessorFixture fixture;
    const juce::Image missing;
    VyrnSlider slider (fixture.tree(), "amp_release", &missing);
    slider.setSize (sliderWidth, sliderHeight);
    setReal (fixture.tree(), "amp_release", 10.0f);
    EXPECT_TRUE (isTransparent (snapshot (slider)));

    VyrnSlider withoutPicture (fixture.tree(), "amp_release", nullptr);
    withoutPicture.setSize (sliderWidth, sliderHeight);
    EXPECT_TRUE (isTransparent (snapshot (withoutPicture)));
}
