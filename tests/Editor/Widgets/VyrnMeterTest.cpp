#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Zone
{
    const char* name;
    float minDb, maxDb;
    int width;
    juce::uint32 colour;
};

// The editor's three zones at their real sizes.
const Zone greenZone { "green", -30.0f, -3.0f, 100, 0xff17e906 };
const Zone yellowZone { "yellow", -3.0f, 0.0f, 21, 0xfffff200 };
const Zone redZone { "red", 0.0f, 6.0f, 14, 0xffff0000 };

float gainOf (float dB) { return std::pow (10.0f, dB / 20.0f); }

// Fills the meter from level and paints it after one tick.
juce::Image meterAt (const Zone& zone, float level)
{
    VyrnMeter meter ([level] { return level; }, zone.minDb, zone.maxDb, juce::Colour (zone.colour));
    meter.setSize (zone.width, 18);
    meter.timerCallback();
    return vyrn::test::snapshot (meter);
}

// Columns wholly inside the bar carry the zone colour at alpha 0xd9; columns past it are empty.
void expectBar (const juce::Image& image, const Zone& zone, float expectedWidth)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y : { 0, 9, 17 })
        {
            const auto pixel = image.getPixelAt (x, y);
            if ((float) x + 1.0f <= expectedWidth - 0.05f)
            {
                EXPECT_EQ (pixel.getAlpha(), 0xd9) << zone.name << " x " << x;
                EXPECT_NEAR (pixel.getRed(), juce::Colour (zone.colour).getRed(), 2) << zone.name << " x " << x;
                EXPECT_NEAR (pixel.getGreen(), juce::Colour (zone.colour).getGreen(), 2) << zone.name << " x " << x;
            }
            else if ((float) x >= expectedWidth + 0.05f)
            {
                EXPECT_EQ (pixel.getAlpha(), 0) << zone.name << " x " << x;
            }
        }
}
}

// The three zones side by side read as one bar: each fills its own dB range.
TEST (VyrnMeter, EachZoneFillsItsOwnRange)
{
    struct Case
    {
        float dB;
        float greenWidth, yellowWidth, redWidth;
    };
    const Case cases[] = {
        { -20.0f, 100.0f * 10.0f / 27.0f, 0.0f, 0.0f },
        { -1.0f, 100.0f, 14.0f, 0.0f },
        { 3.0f, 100.0f, 21.0f, 7.0f },
        { -40.0f, 0.0f, 0.0f, 0.0f },
        { 20.0f, 100.0f, 21.0f, 14.0f },    // above +12 dB reads as +12 dB
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.dB << " dB");
        const float level = gainOf (c.dB);
        expectBar (meterAt (greenZone, level), greenZone, c.greenWidth);
        expectBar (meterAt (yellowZone, level), yellowZone, c.yellowWidth);
        expectBar (meterAt (redZone, level), redZone, c.redWidth);
    }
}

TEST (VyrnMeter, ZoneEdges)
{
    struct Case
    {
        Zone zone;
        float level;
        float fraction;
    };
    const Case cases[] = {
        { greenZone, 1.0f, 1.0f },     // 0 dB fills the lowest zone
        { yellowZone, 0.5f, 0.0f },    // -6.02 dB leaves the middle one empty
        { redZone, 2.0f, 1.0f },       // +6.02 dB fills the top one
        { greenZone, 0.0f, 0.0f },
        { greenZone, -0.5f, 0.0f },
        { redZone, 1000.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        VyrnMeter meter ([level = c.level] { return level; }, c.zone.minDb, c.zone.maxDb, juce::Colour (c.zone.colour));
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.getFillFraction(), c.fraction) << c.zone.name << " at " << c.level;
    }
}

// Fast attack, release of 0.88 per tick.
TEST (VyrnMeter, RisesAtOnceAndFallsByTheReleasePerTick)
{
    float source = 0.5f;
    VyrnMeter meter ([&source] { return source; }, -30.0f, -3.0f, juce::Colour (0xff17e906));
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.5f);

    source = 0.0f;
    meter.timerCallback();
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.5f * 0.88f * 0.88f);

    source = 0.8f;
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.8f);
}

// An infinite or NaN peak reads as silence: the bar neither sticks full nor breaks the release.
TEST (VyrnMeter, NonFinitePeakReadsAsZero)
{
    const float peaks[] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN() };

    for (const float peak : peaks)
    {
        SCOPED_TRACE (peak);
        float source = peak;
        VyrnMeter meter ([&source] { return source; }, -30.0f, -3.0f, juce::Colour (0xff17e906));
        meter.setSize (100, 18);
        meter.timerCallback();
        EXPECT_EQ (meter.level, 0.0f);
        EXPECT_EQ (vyrn::test::countLitPixels (vyrn::test::snapshot (meter)), 0);

        // After a real level, a broken peak lets the bar fall as silence would.
        source = 1.0f;
        meter.timerCallback();
        source = peak;
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.level, 0.88f);
    }
}

TEST (VyrnMeter, WithoutALevelSourceNothingChanges)
{
    VyrnMeter meter ({}, -30.0f, -3.0f, juce::Colour (0xff17e906));
    meter.setSize (100, 18);
    meter.level = 0.5f;
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.5f);
}
