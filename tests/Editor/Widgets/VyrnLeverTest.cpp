#include "WidgetTestHelpers.h"

#include "Editor/Widgets/VyrnLever.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
struct LeverPictures
{
    juce::Image low = solidImage (30, 30, juce::Colours::blue);
    juce::Image middle = solidImage (30, 30, juce::Colours::yellow);
    juce::Image high = solidImage (30, 30, juce::Colours::cyan);
};

struct LeverPictureCase
{
    bool threePositions;
    float value;
    const char* expected; // "low", "middle" or "high"
};

void PrintTo (const LeverPictureCase& c, std::ostream* os)
{
    *os << (c.threePositions ? "three" : "two") << " positions, value " << c.value;
}

class LeverPicture : public ::testing::TestWithParam<LeverPictureCase>
{
protected:
    ProcessorFixture fixture;
    LeverPictures pictures;
};
}

// The lever draws its picture for the value; the thresholds sit at 0.5 and 1.5.
TEST_P (LeverPicture, ShowsThePictureOfItsPosition)
{
    const auto& c = GetParam();
    // "amp_curve" has three positions; the lever is told its count by the middle picture alone.
    VyrnLever lever (fixture.tree(), "amp_curve", &pictures.low, &pictures.high,
                     c.threePositions ? &pictures.middle : nullptr);
    lever.setSize (30, 29);
    setReal (fixture.tree(), "amp_curve", c.value);

    const juce::String expected (c.expected);
    const auto* expectedImage = expected == "low" ? &pictures.low : expected == "middle" ? &pictures.middle : &pictures.high;
    EXPECT_EQ (lever.getCurrentImage(), expectedImage);
    EXPECT_EQ (snapshot (lever).getPixelAt (15, 14), expectedImage->getPixelAt (0, 0));
}

INSTANTIATE_TEST_SUITE_P (Positions, LeverPicture,
                          ::testing::Values (LeverPictureCase { true, 0.0f, "low" },
                                             LeverPictureCase { true, 1.0f, "middle" },
                                             LeverPictureCase { true, 2.0f, "high" },
                                             LeverPictureCase { false, 0.0f, "low" },
                                             LeverPictureCase { false, 1.0f, "high" },
                                             LeverPictureCase { false, 2.0f, "high" }));

// Between positions (a float parameter driving the lever): 1.49 is still the middle, 1.5 high.
TEST (VyrnLever, SwitchesPicturesAtTheHalfWayMarks)
{
    SmallProcessor processor;
    LeverPictures pictures;
    VyrnLever three (processor.apvts, "continuous", &pictures.low, &pictures.high, &pictures.middle);
    VyrnLever two (processor.apvts, "continuous", &pictures.low, &pictures.high, nullptr);

    const std::vector<std::tuple<float, const juce::Image*, const juce::Image*>> cases {
        { 0.0f, &pictures.low, &pictures.low },     { 0.49f, &pictures.low, &pictures.low },
        { 0.5f, &pictures.middle, &pictures.high }, { 1.49f, &pictures.middle, &pictures.high },
        { 1.5f, &pictures.high, &pictures.high },   { 2.0f, &pictures.high, &pictures.high },
    };

    for (const auto& [value, threeExpected, twoExpected] : cases)
    {
        setReal (processor.apvts, "continuous", value);
        EXPECT_EQ (three.getCurrentImage(), threeExpected) << value;
        EXPECT_EQ (two.getCurrentImage(), twoExpected) << value;
    }
}

// Clicks cycle a three-position lever 0, 1, 2, 0 and flip a two-position one.
TEST (VyrnLever, ClicksMoveItOnByOnePosition)
{
    ProcessorFixture fixture;
    LeverPictures pictures;
    VyrnLever three (fixture.tree(), "amp_curve", &pictures.low, &pictures.high, &pictures.middle);
    VyrnLever two (fixture.tree(), "delay_sync", &pictures.low, &pictures.high, nullptr);
    three.setSize (30, 29);
    two.setSize (31, 32);
    EXPECT_EQ (three.getNumPositions(), 3);
    EXPECT_EQ (two.getNumPositions(), 2);

    setReal (fixture.tree(), "amp_curve", 0.0f);
    for (const auto expected : { 1.0f, 2.0f, 0.0f, 1.0f })
    {
        clickCentre (three);
        EXPECT_FLOAT_EQ (fixture.realValue ("amp_curve"), expected);
    }

    setReal (fixture.tree(), "delay_sync", 1.0f);
    clickCentre (two);
    EXPECT_FLOAT_EQ (fixture.realValue ("delay_sync"), 0.0f);
    clickCentre (two);
    EXPECT_FLOAT_EQ (fixture.realValue ("delay_sync"), 1.0f);
}

// The picture is drawn at 0.9 of its own size, centred on the lever, and may reach past it.
TEST (VyrnLever, DrawsItsPictureAtNineTenthsCentredOnItself)
{
    ProcessorFixture fixture;
    const auto big = solidImage (40, 40, juce::Colours::cyan);
    setReal (fixture.tree(), "delay_ping_pong", 1.0f);
    VyrnLever lever (fixture.tree(), "delay_ping_pong", &big, &big, nullptr);
    lever.setSize (31, 32);

    // 36 x 36 centred on (15.5, 16) spans x -2.5 .. 33.5: the whole lever is covered.
    juce::Image image (juce::Image::ARGB, 31, 32, true);
    {
        juce::Graphics g (image);
        lever.paintEntireComponent (g, true);
    }
    // (Scaled drawing may soften the alpha by a step or two.)
    EXPECT_GT (image.getPixelAt (0, 0).getAlpha(), 240);
    EXPECT_GT (image.getPixelAt (30, 31).getAlpha(), 240);

    // In a larger canvas the overhang shows too, and stops at 0.9 of the picture.
    juce::Component parent;
    parent.setSize (80, 80);
    parent.addAndMakeVisible (lever);
    lever.setTopLeftPosition (20, 20);
    const auto whole = snapshot (parent);
    EXPECT_GT (whole.getPixelAt (18, 18).getAlpha(), 240);
    EXPECT_EQ (whole.getPixelAt (16, 16).getAlpha(), 0);
}

TEST (VyrnLever, AMissingPictureDrawsNothingButTheLeverStillWrites)
{
    ProcessorFixture fixture;
    const juce::Image missing;
    const auto high = solidImage (30, 30, juce::Colours::cyan);
    VyrnLever lever (fixture.tree(), "osc1_unison_phase", &missing, &high, nullptr);
    lever.setSize (31, 32);
    setReal (fixture.tree(), "osc1_unison_phase", 0.0f);
    EXPECT_TRUE (isTransparent (snapshot (lever)));

    clickCentre (lever);
    EXPECT_FLOAT_EQ (fixture.realValue ("osc1_unison_phase"), 1.0f);
}
