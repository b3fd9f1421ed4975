#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnLogoGlitch.h"

#include <gtest/gtest.h>

namespace
{
// A logo on a hand-set millisecond counter, at its real size.
struct LogoOnClock
{
    juce::uint32 clock;
    VyrnLogoGlitch logo;

    explicit LogoOnClock (juce::uint32 start) : clock (start)
    {
        logo.millisecondClock = [this] { return clock; };
        logo.nextGlitchMs = clock + (juce::uint32) VyrnLogoGlitch::nextGlitchInterval();
        logo.setSize (290, 40);
    }

    void startBurst()
    {
        clock = logo.nextGlitchMs;
        logo.timerCallback();
    }
};

bool hasGlitchColour (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x20)
                return true;
    return false;
}
}

TEST (VyrnLogoGlitch, ScanLineCreepsDownAndStartsOver)
{
    LogoOnClock l (1000);
    for (int tick = 1; tick <= 114; ++tick)
        l.logo.timerCallback();
    EXPECT_NEAR (l.logo.scanY, 114 * 0.35f, 0.01f);

    l.logo.timerCallback();
    EXPECT_EQ (l.logo.scanY, 0.0f);    // past the 40-pixel height
    l.logo.timerCallback();
    EXPECT_NEAR (l.logo.scanY, 0.35f, 0.001f);

    l.logo.scanY = 12.0f;
    const auto image = vyrn::test::snapshot (l.logo);
    EXPECT_EQ (image.getPixelAt (100, 12).getAlpha(), 0x1a);
    EXPECT_EQ (vyrn::test::countLitPixels (image), 290);

    // Clicks pass through to the editor beneath.
    bool clicksOnLogo = true, clicksOnChildren = true;
    l.logo.getInterceptsMouseClicks (clicksOnLogo, clicksOnChildren);
    EXPECT_FALSE (clicksOnLogo);
    EXPECT_FALSE (clicksOnChildren);
}

// Bursts come 8000 to 14999 ms apart, each lasting 220 ms, with a fresh set of bars at every paint.
TEST (VyrnLogoGlitch, BurstsFollowTheSchedule)
{
    LogoOnClock l (50000);
    const auto first = l.logo.nextGlitchMs;
    EXPECT_GE (first - 50000u, 8000u);
    EXPECT_LE (first - 50000u, 14999u);

    l.clock = first - 1;
    l.logo.timerCallback();
    EXPECT_FALSE (l.logo.glitchActive);

    l.clock = first;
    l.logo.timerCallback();
    ASSERT_TRUE (l.logo.glitchActive);
    EXPECT_EQ (l.logo.glitchStartMs, first);
    EXPECT_GE (l.logo.nextGlitchMs - first, 8000u);
    EXPECT_LE (l.logo.nextGlitchMs - first, 14999u);

    l.clock = first + 100;
    EXPECT_TRUE (hasGlitchColour (vyrn::test::snapshot (l.logo)));
    EXPECT_TRUE (l.logo.glitchActive);

    l.clock = first + 220;
    EXPECT_FALSE (hasGlitchColour (vyrn::test::snapshot (l.logo)));
    EXPECT_FALSE (l.logo.glitchActive);
}

// The timing runs on the monotonic millisecond counter, so a wall clock set back changes
// nothing; the counter's own wrap neither holds a burst off nor keeps one running.
TEST (VyrnLogoGlitch, MonotonicCounterAndItsWrap)
{
    {
        // Readings taken on either side of what they bound, so that a stall of the machine in
        // between can only widen the window.
        const auto before = juce::Time::getMillisecondCounter();
        VyrnLogoGlitch logo;
        ASSERT_TRUE (logo.millisecondClock != nullptr);
        const auto reading = logo.millisecondClock();
        const auto after = juce::Time::getMillisecondCounter();
        EXPECT_LE (reading - before, after - before);
        EXPECT_GE (logo.nextGlitchMs - before, 7000u);
        EXPECT_LE (logo.nextGlitchMs - before, (after - before) + 15999u);
    }

    struct Case
    {
        const char* what;
        juce::uint32 start;
        juce::uint32 burstAfter;
    };
    const Case cases[] = {
        { "far from the wrap", 1000000u, 9000u },
        { "next burst across the wrap", 0xffffffffu - 3000u, 9000u },
        { "burst across the wrap", 0xffffffffu - 8100u, 8000u },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogoOnClock l (c.start);
        l.logo.nextGlitchMs = c.start + c.burstAfter;

        l.clock = c.start + c.burstAfter - 5;
        l.logo.timerCallback();
        EXPECT_FALSE (l.logo.glitchActive);

        l.clock = c.start + c.burstAfter;
        l.logo.timerCallback();
        EXPECT_TRUE (l.logo.glitchActive);

        l.clock = c.start + c.burstAfter + 100;
        EXPECT_TRUE (hasGlitchColour (vyrn::test::snapshot (l.logo)));
        l.clock = c.start + c.burstAfter + 219;
        vyrn::test::snapshot (l.logo);
        EXPECT_TRUE (l.logo.glitchActive);
        l.clock = c.start + c.burstAfter + 220;
        vyrn::test::snapshot (l.logo);
        EXPECT_FALSE (l.logo.glitchActive);
    }
}

// A counter behind the burst's start (it can only happen when something resets it) ends the
// burst instead of strobing at full strength until it catches up.
TEST (VyrnLogoGlitch, CounterBehindTheBurstEndsIt)
{
    LogoOnClock l (600000);
    l.startBurst();
    ASSERT_TRUE (l.logo.glitchActive);
    l.clock -= 3600000u;
    EXPECT_FALSE (hasGlitchColour (vyrn::test::snapshot (l.logo)));
    EXPECT_FALSE (l.logo.glitchActive);
}

// The bars land anywhere, up to 34 pixels past the right edge and 4 below: painted inside a
// parent, none of them may reach outside the logo's bounds.
TEST (VyrnLogoGlitch, GlitchBarsStayInsideTheBounds)
{
    juce::Component parent;
    parent.setSize (400, 120);
    LogoOnClock l (70000);
    parent.addAndMakeVisible (l.logo);
    l.logo.setBounds (40, 30, 290, 40);
    l.logo.scanY = 39.9f;
    l.startBurst();

    const auto inside = l.logo.getBounds();
    int drawnInside = 0;
    for (int paint = 0; paint < 150; ++paint)
    {
        const auto image = vyrn::test::snapshot (parent);
        ASSERT_TRUE (l.logo.glitchActive);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (inside.contains (x, y))
                    drawnInside += vyrn::test::isLit (image, x, y) ? 1 : 0;
                else
                    ASSERT_FALSE (vyrn::test::isLit (image, x, y)) << "paint " << paint << " at " << x << ", " << y;
            }
    }
    EXPECT_GT (drawnInside, 1000);
}
