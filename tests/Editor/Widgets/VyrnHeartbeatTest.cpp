#include "WidgetProbes.h"

#include "Editor/Widgets/VyrnHeartbeat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vyrn::test;

// Peak hold with a decay of 0.9 per tick.
TEST (VyrnHeartbeat, HoldsThePeakAndDecays)
{
    float peak = 1.0f;
    VyrnHeartbeat heartbeat ([&] { return peak; });
    EXPECT_EQ (heartbeat.getTimerInterval(), 33);

    heartbeat.timerCallback();
    EXPECT_FLOAT_EQ (heartbeat.getLevel(), 1.0f);
    peak = 0.0f;
    for (auto expected : { 0.9f, 0.81f, 0.729f })
    {
        heartbeat.timerCallback();
        EXPECT_NEAR (heartbeat.getLevel(), expected, 1.0e-6f);
    }

    VyrnHeartbeat withoutSource ({});
    withoutSource.timerCallback();
    EXPECT_EQ (withoutSource.getLevel(), 0.0f);
}

// A non-finite peak reads as 0: an infinite one would hold the light full forever.
TEST (VyrnHeartbeat, NonFinitePeakReadsAsZero)
{
    for (const auto bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity() })
    {
        float peak = 0.5f;
        VyrnHeartbeat heartbeat ([&] { return peak; });
        heartbeat.timerCallback();
        peak = bad;
        heartbeat.timerCallback();
        EXPECT_NEAR (heartbeat.getLevel(), 0.45f, 1.0e-6f) << bad;
        for (int i = 0; i < 200; ++i)
            heartbeat.timerCallback();
        EXPECT_LT (heartbeat.getLevel(), 1.0e-6f) << bad;
    }
}

// Dim in silence (alpha 64), fully lit from a level of 0.5.
TEST (VyrnHeartbeat, BrightnessFollowsTheLevel)
{
    struct Case { float level; int alpha; };
    for (const auto c : { Case { 0.0f, 64 }, Case { 0.25f, 159 }, Case { 0.5f, 255 }, Case { 2.0f, 255 } })
    {
        VyrnHeartbeat heartbeat ([&] { return c.level; });
        heartbeat.setSize (21, 20);
        heartbeat.timerCallback();
        const auto centre = snapshot (heartbeat).getPixelAt (10, 10);
        EXPECT_NEAR (centre.getAlpha(), c.alpha, 1) << c.level;
        EXPECT_GT (centre.getGreen(), centre.getRed()) << c.level;
    }
}

// Pulses follow the millisecond clock handed in: one starts when a tick finds its time, the
// next is drawn 6000 to 13999 ms later, and a paint 280 ms on ends it.
TEST (VyrnHeartbeat, PulsesOnTheClock)
{
    juce::int64 now = 1000;
    VyrnHeartbeat heartbeat ({});
    heartbeat.setSize (21, 20);
    heartbeat.setClock ([&] { return now; });
    const auto firstBeat = heartbeat.getNextBeatMs();
    EXPECT_GE (firstBeat, now + 6000);
    EXPECT_LE (firstBeat, now + 13999);

    now = firstBeat - 1;
    heartbeat.timerCallback();
    EXPECT_FALSE (heartbeat.isBeatActive());
    const auto idle = snapshot (heartbeat);
    EXPECT_EQ (idle.getPixelAt (1, 10).getAlpha(), 0);

    now = firstBeat;
    heartbeat.timerCallback();
    EXPECT_TRUE (heartbeat.isBeatActive());
    EXPECT_EQ (heartbeat.getBeatStartMs(), firstBeat);
    EXPECT_GE (heartbeat.getNextBeatMs(), firstBeat + 6000);
    EXPECT_LE (heartbeat.getNextBeatMs(), firstBeat + 13999);

    // The red-pink copy shows left of the green circle while the pulse runs.
    now = firstBeat + 100;
    const auto pulsing = snapshot (heartbeat);
    EXPECT_TRUE (heartbeat.isBeatActive());
    EXPECT_GT (pulsing.getPixelAt (1, 10).getAlpha(), 0);
    EXPECT_GT (pulsing.getPixelAt (1, 10).getRed(), pulsing.getPixelAt (1, 10).getBlue());

    // No new pulse starts while one is active, however many ticks pass.
    const auto next = heartbeat.getNextBeatMs();
    now = firstBeat + 279;
    heartbeat.timerCallback();
    EXPECT_EQ (heartbeat.getNextBeatMs(), next);

    now = firstBeat + 280;
    const auto ended = snapshot (heartbeat);
    EXPECT_FALSE (heartbeat.isBeatActive());
    EXPECT_EQ (countDifferentPixels (ended, idle), 0);
}

// By default the clock is JUCE's monotonic millisecond counter, not the wall clock: setting the
// wall clock back cannot move the pulse times.
TEST (VyrnHeartbeat, UsesTheMonotonicCounterByDefault)
{
    const auto before = juce::Time::getMillisecondCounterHiRes();
    VyrnHeartbeat heartbeat ({});
    const auto after = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GE ((double) heartbeat.getNextBeatMs(), std::floor (before) + 6000.0);
    EXPECT_LE ((double) heartbeat.getNextBeatMs(), after + 14000.0);
}

TEST (VyrnHeartbeat, IntervalsLieBetween6And14Seconds)
{
    int lowest = 1 << 30, highest = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const auto interval = VyrnHeartbeat::nextBeatInterval();
        lowest = juce::jmin (lowest, interval);
        highest = juce::jmax (highest, interval);
    }
    EXPECT_GE (lowest, 6000);
    EXPECT_LE (highest, 13999);
    EXPECT_LT (lowest, 6100);
    EXPECT_GT (highest, 13900);
}

// The pulse's side copies never paint outside the light's bounds, whatever its size.
TEST (VyrnHeartbeat, PulseStaysInsideItsBounds)
{
    for (const auto size : { juce::Point<int> (21, 20), juce::Point<int> (20, 20), juce::Point<int> (10, 10),
                             juce::Point<int> (30, 12) })
    {
        juce::int64 now = 0;
        VyrnHeartbeat heartbeat ([] { return 1.0f; });
        heartbeat.setClock ([&] { return now; });
        now = heartbeat.getNextBeatMs();
        heartbeat.timerCallback();
        ASSERT_TRUE (heartbeat.isBeatActive());

        const juce::Rectangle<int> bounds (10, 10, size.x, size.y);
        const auto image = snapshotInParent (heartbeat, bounds, size.x + 20, size.y + 20);
        EXPECT_TRUE (nothingOutside (image, bounds)) << size.x << " x " << size.y;
        EXPECT_GT (countDifferentPixels (image, juce::Image (juce::Image::ARGB, size.x + 20, size.y + 20, true)), 0);
    }
}
