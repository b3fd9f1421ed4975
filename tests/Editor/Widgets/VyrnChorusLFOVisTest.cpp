/*
 * Checks how the chorus LFO view steps its phase per tick and how high it draws the wave for each
 * depth on a 306 x 69 view. The phase is read from the view's field after direct timerCallback
 * calls, and the height is measured from the lit rows of a snapshot.
 */
#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnChorusLFOVis.h"

#include <gtest/gtest.h>

namespace
{
// The rows the wave reaches, top and bottom.
std::pair<int, int> verticalExtent (const juce::Image& image)
{
    // Starts at the empty extremes, so a blank image returns the image height and -1.
    int top = image.getHeight(), bottom = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (vyrn::test::isLit (image, x, y))
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    return { top, bottom };
}
}

// Each tick advances the phase by rate / 30, wrapping past 1.
TEST (VyrnChorusLFOVis, PhaseAdvancesWithTheRate)
{
    struct Case
    {
        float rate;
        int ticks;
        float phase;
    };
    // 3 Hz adds 0.1 per tick, so 5 ticks give 0.5 and 11 ticks give 1.1, which wraps to 0.1; 10 Hz
    // adds 1/3, so four ticks give 4/3, which wraps to 1/3.
    const Case cases[] = {
        { 3.0f, 5, 0.5f },
        { 3.0f, 11, 0.1f },
        { 0.5f, 30, 0.5f },
        { 10.0f, 4, 0.3333333f },
        { 0.01f, 30, 0.01f },
    };

    vyrn::test::ProcessorFixture fixture;
    for (const auto& c : cases)
    {
        vyrn::test::setParameter (*fixture.processor, "chorus_rate", c.rate);
        // A new view for each case, so every count starts from the initial phase, which the
        // expected values show is 0.
        VyrnChorusLFOVis view (fixture.tree());
        for (int tick = 0; tick < c.ticks; ++tick)
            view.timerCallback();
        EXPECT_NEAR (view.phase, c.phase, 1.0e-4f) << c.rate << " Hz, " << c.ticks << " ticks";
    }
}

// The wave's height follows the depth, never below the factor 0.15; the phase scrolls it.
TEST (VyrnChorusLFOVis, DepthSetsTheHeightAndPhaseScrolls)
{
    struct Case
    {
        float depth;
        float amplitude;    // 65 x 0.4 x max (depth, 0.15)
    };
    // Depths 0 and 0.1 both fall under the 0.15 floor, so both give 65 x 0.4 x 0.15 = 3.9 pixels.
    const Case cases[] = { { 0.0f, 3.9f }, { 0.1f, 3.9f }, { 0.5f, 13.0f }, { 1.0f, 26.0f } };

    vyrn::test::ProcessorFixture fixture;
    VyrnChorusLFOVis view (fixture.tree());
    view.setSize (306, 69);

    for (const auto& c : cases)
    {
        vyrn::test::setParameter (*fixture.processor, "chorus_depth", c.depth);
        const auto [top, bottom] = verticalExtent (vyrn::test::snapshot (view));
        // Row 34.5 is the vertical centre of the 69-pixel view, and the 2-pixel tolerance covers
        // the stroke's width.
        EXPECT_NEAR ((float) top, 34.5f - c.amplitude, 2.0f) << c.depth;
        EXPECT_NEAR ((float) bottom, 34.5f + c.amplitude, 2.0f) << c.depth;
    }

    const auto before = vyrn::test::snapshot (view);
    view.timerCallback();
    // One tick shifts the phase, which must move the drawn wave by more than 50 pixels.
    EXPECT_GT (vyrn::test::countDifferentPixels (before, vyrn::test::snapshot (view)), 50);
}
