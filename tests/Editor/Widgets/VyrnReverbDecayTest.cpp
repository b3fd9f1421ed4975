#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnReverbDecay.h"

#include <gtest/gtest.h>

#include <cmath>

// Larger rooms decay more slowly, more damping faster; the filled shape ends where e^(-k)
// leaves it at the right edge of the 306 x 69 view.
TEST (VyrnReverbDecay, DecayRateAndWhereTheShapeEnds)
{
    struct Case
    {
        float size, damping;
        float k;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 0.675f },    // slow: ends about 51 % up
        { 0.0f, 1.0f, 11.25f },    // falls almost at once
        { 0.5f, 0.5f, 4.528125f },
        { 0.0f, 0.0f, 4.5f },
        { 1.0f, 1.0f, 1.6875f },
    };

    vyrn::test::ProcessorFixture fixture;
    VyrnReverbDecay view (fixture.tree());
    view.setSize (306, 69);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << ", damping " << c.damping);
        EXPECT_NEAR (VyrnReverbDecay::decayRate (c.size, c.damping), c.k, 1.0e-5f);

        vyrn::test::setParameter (*fixture.processor, "reverb_size", c.size);
        vyrn::test::setParameter (*fixture.processor, "reverb_damping", c.damping);
        view.timerCallback();
        const auto image = vyrn::test::snapshot (view);

        // Area 2..304 across, 2..67 down.
        const float areaHeight = 65.0f, bottom = 67.0f;
        for (const float t : { 0.25f, 0.5f, 1.0f })
        {
            const int x = juce::jmin (2 + (int) std::lround (302.0f * t), 302);
            const float expectedTop = bottom - areaHeight * std::exp (-c.k * (float) (x - 2) / 302.0f);
            EXPECT_NEAR ((float) vyrn::test::topmostLitRow (image, x), expectedTop, 2.0f) << "t " << t;
        }
        // Filled below the curve.
        EXPECT_GT (image.getPixelAt (150, 66).getAlpha(), 0x20);
    }
}
