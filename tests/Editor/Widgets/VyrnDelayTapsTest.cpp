#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnDelayTaps.h"

#include <gtest/gtest.h>

namespace
{
struct DelaySettings
{
    float timeL, timeR, feedback;
    bool sync = false;
    int syncRateL = 12, syncRateR = 12;
    float tempo = 120.0f;
};

void apply (VYRNAudioProcessor& processor, const DelaySettings& s)
{
    vyrn::test::setParameter (processor, "delay_time_l", s.timeL);
    vyrn::test::setParameter (processor, "delay_time_r", s.timeR);
    vyrn::test::setParameter (processor, "delay_feedback", s.feedback);
    vyrn::test::setParameter (processor, "delay_sync", s.sync ? 1.0f : 0.0f);
    vyrn::test::setParameter (processor, "delay_sync_rate_l", (float) s.syncRateL);
    vyrn::test::setParameter (processor, "delay_sync_rate_r", (float) s.syncRateR);
    processor.hostBpm = s.tempo;
}

// Rows of the 306 x 69 view: left taps centred on y 19.25, right taps on 49.75; the rows
// checked lie just beside the guide lines (19 and 49).
constexpr int leftRow = 18, rightRow = 50;

float tapX (float ms) { return 4.0f + ms / 2000.0f * 298.0f; }
}

// While "delay_sync" is on the view shows the synced times at the processor's tempo, as the
// delay itself does; otherwise the free times.
TEST (VyrnDelayTaps, SyncedOrFreeTimes)
{
    struct Case
    {
        const char* what;
        DelaySettings settings;
        float leftMs, rightMs;
    };
    const Case cases[] = {
        { "free", { 250.0f, 500.0f, 0.5f }, 250.0f, 500.0f },
        { "synced quarters at 120", { 250.0f, 700.0f, 0.5f, true, 12, 12 }, 500.0f, 500.0f },
        { "synced triplet and dotted", { 250.0f, 700.0f, 0.5f, true, 13, 14 }, 333.33334f, 750.0f },
        { "synced at 90 bpm", { 250.0f, 700.0f, 0.5f, true, 9, 12, 90.0f }, 333.33334f, 666.6667f },
        { "four bars clamp to the axis", { 250.0f, 700.0f, 0.5f, true, 24, 0 }, 2000.0f, 31.25f },
        { "no usable tempo", { 100.0f, 700.0f, 0.5f, true, 12, 3, 0.0f }, 250.0f, 250.0f },
        { "sync off ignores the rates", { 1.0f, 2000.0f, 0.5f, false, 24, 0, 60.0f }, 1.0f, 2000.0f },
    };

    vyrn::test::ProcessorFixture fixture;
    VyrnDelayTaps view (fixture.tree());
    view.setSize (306, 69);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        apply (*fixture.processor, c.settings);
        EXPECT_NEAR (view.getTimeLeftMs(), c.leftMs, 0.01f);
        EXPECT_NEAR (view.getTimeRightMs(), c.rightMs, 0.01f);

        // The first tap of each row sits at its time; a time at the end of the axis has none.
        view.timerCallback();
        const auto image = vyrn::test::snapshot (view);
        EXPECT_EQ (vyrn::test::isLit (image, (int) tapX (c.leftMs), leftRow), c.leftMs < 2000.0f);
        EXPECT_EQ (vyrn::test::isLit (image, (int) tapX (c.rightMs), rightRow), c.rightMs < 2000.0f);
    }
}

// A tap every row time, each feedback times the last, until 2000 ms or a level of 0.01.
TEST (VyrnDelayTaps, TapsPerRow)
{
    struct Case
    {
        const char* what;
        DelaySettings settings;
        int leftTaps, rightTaps;
    };
    const Case cases[] = {
        { "250 and 500 ms at feedback 0.5", { 250.0f, 500.0f, 0.5f }, 7, 3 },
        { "feedback 0: the first tap alone", { 250.0f, 500.0f, 0.0f }, 1, 1 },
        { "synced 1/2 and 1 bar at 120", { 250.0f, 500.0f, 0.5f, true, 15, 18 }, 1, 0 },
        { "feedback 0.98 to the edge", { 400.0f, 1999.0f, 1.0f }, 4, 1 },
    };

    vyrn::test::ProcessorFixture fixture;
    VyrnDelayTaps view (fixture.tree());
    view.setSize (306, 69);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        apply (*fixture.processor, c.settings);
        const auto image = vyrn::test::snapshot (view);
        EXPECT_EQ (vyrn::test::countLitRuns (image, leftRow), c.leftTaps);
        EXPECT_EQ (vyrn::test::countLitRuns (image, rightRow), c.rightTaps);
    }
}
