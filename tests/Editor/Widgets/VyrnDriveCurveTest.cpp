#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnDriveCurve.h"

#include <gtest/gtest.h>

namespace
{
void configure (VYRNAudioProcessor& processor, int type, float amount)
{
    vyrn::test::setParameter (processor, "drive_type", (float) type);
    vyrn::test::setParameter (processor, "drive_amount", amount);
    // One block, so that the processor hands the settings to its drive stage.
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
}

// The curve is the processor's own drive stage's shaping function without its make-up gain,
// for every type and amount.
TEST (VyrnDriveCurve, PlotsTheDriveStagesOwnFunction)
{
    auto processor = vyrn::test::makeProcessor();
    VyrnDriveCurve view (processor->apvts);

    for (int type = 0; type < 4; ++type)
        for (const float amount : { 0.0f, 0.3f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", amount " << amount);
            configure (*processor, type, amount);
            ASSERT_EQ (processor->drive.type, type);
            ASSERT_FLOAT_EQ (processor->drive.amount, amount);

            for (int i = 0; i < VyrnDriveCurve::numCurvePoints; ++i)
            {
                const float x = (float) i / 80.0f * 2.0f - 1.0f;
                EXPECT_EQ (view.curveValue (x), juce::jlimit (-1.0f, 1.0f, processor->drive.shapeBeforeMakeUp (x))) << "x " << x;
            }
        }
}

// Hard at amount 0 is a straight line and at full amount flat over most of the width; driven,
// the four types draw four different pictures.
TEST (VyrnDriveCurve, CurveShapes)
{
    vyrn::test::ProcessorFixture fixture;
    VyrnDriveCurve view (fixture.tree());
    view.setSize (306, 69);

    // Hard, amount 0: a straight line through the centre.
    vyrn::test::setParameter (*fixture.processor, "drive_type", 1.0f);
    vyrn::test::setParameter (*fixture.processor, "drive_amount", 0.0f);
    for (const float x : { -1.0f, -0.5f, 0.25f, 1.0f })
        EXPECT_FLOAT_EQ (view.curveValue (x), x);

    // Hard, amount 1: flat beyond |x| = 0.1.
    vyrn::test::setParameter (*fixture.processor, "drive_amount", 1.0f);
    const float ceiling = view.curveValue (1.0f);
    for (const float x : { 0.1f, 0.3f, 0.6f, 0.9f })
    {
        EXPECT_FLOAT_EQ (view.curveValue (x), ceiling);
        EXPECT_FLOAT_EQ (view.curveValue (-x), -ceiling);
    }
    EXPECT_LT (std::abs (view.curveValue (0.05f)), ceiling);

    // Driven, the four types draw four different pictures.
    std::vector<juce::Image> pictures;
    for (int type = 0; type < 4; ++type)
    {
        vyrn::test::setParameter (*fixture.processor, "drive_type", (float) type);
        view.timerCallback();
        pictures.push_back (vyrn::test::snapshot (view));
        EXPECT_GT (vyrn::test::countLitPixels (pictures.back()), 300) << type;
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT (vyrn::test::countDifferentPixels (pictures[a], pictures[b]), 50) << a << " vs " << b;
}

// More drive never looks like less: at every amount and type the curve reaches within 10 % of
// full scale, in its values and in the drawn picture.
TEST (VyrnDriveCurve, FillsTheViewAtEveryAmount)
{
    vyrn::test::ProcessorFixture fixture;
    VyrnDriveCurve view (fixture.tree());
    view.setSize (306, 69);
    // Full scale: 0.45 of the 65-pixel area above the centre line at 34.5.
    const float centreY = 34.5f, fullScale = 65.0f * 0.45f;

    for (int type = 0; type < 4; ++type)
        for (const float amount : { 0.1f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", amount " << amount);
            vyrn::test::setParameter (*fixture.processor, "drive_type", (float) type);
            vyrn::test::setParameter (*fixture.processor, "drive_amount", amount);

            float peak = 0.0f;
            for (int i = 0; i < VyrnDriveCurve::numCurvePoints; ++i)
                peak = juce::jmax (peak, std::abs (view.curveValue ((float) i / 80.0f * 2.0f - 1.0f)));
            EXPECT_GE (peak, 0.9f);

            // The curve's highest drawn pixel (the axes are faint; the curve is drawn bright).
            const auto image = vyrn::test::snapshot (view);
            int top = image.getHeight();
            for (int y = 0; y < image.getHeight() && top == image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() > 0x80)
                    {
                        top = y;
                        break;
                    }
            EXPECT_LE ((float) top, centreY - 0.9f * fullScale);
        }
}
