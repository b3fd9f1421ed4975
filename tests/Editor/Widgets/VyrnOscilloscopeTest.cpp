#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnOscilloscope.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace
{
constexpr int ringSize = 1024;

struct Ring
{
    std::array<float, ringSize> samples {};
    int writeIndex = 0;

    std::unique_ptr<VyrnOscilloscope> makeScope (int width = 299, int height = 358)
    {
        // The editor's sample source wraps any index into the ring.
        auto scope = std::make_unique<VyrnOscilloscope> ([this] { return writeIndex; },
                                                         [this] (int i) { return samples[(size_t) (i & (ringSize - 1))]; });
        scope->setSize (width, height);
        return scope;
    }
};
}

// 60 pixels or fewer in either direction leaves no room inside the 30-pixel margins.
TEST (VyrnOscilloscope, TooSmallToDrawDrawsNothing)
{
    struct Case
    {
        int width, height;
        bool draws;
    };
    const Case cases[] = {
        { 299, 358, true }, { 60, 358, false }, { 299, 60, false }, { 61, 61, true }, { 10, 10, false }, { 0, 0, false },
    };

    for (const auto& c : cases)
    {
        Ring ring;
        ring.samples.fill (0.3f);
        auto scope = ring.makeScope (c.width, c.height);
        const bool drew = vyrn::test::countLitPixels (vyrn::test::snapshot (*scope)) > 0;
        EXPECT_EQ (drew, c.draws) << c.width << " x " << c.height;
    }
}

// The oldest sample, at the write index, is at the left; the trace keeps its margins and clips
// at gain 1.5.
TEST (VyrnOscilloscope, OldestSampleAtTheLeft)
{
    for (const int writeIndex : { 0, 700, 1023, 1024 + 5, -3 })
    {
        SCOPED_TRACE (writeIndex);
        Ring ring;
        ring.samples.fill (-1.0f);
        ring.samples[(size_t) (((writeIndex % ringSize) + ringSize) % ringSize)] = 1.0f;
        ring.writeIndex = writeIndex;
        auto scope = ring.makeScope();
        const auto image = vyrn::test::snapshot (*scope);

        // Clipped to the top margin at the left end only, the bottom margin elsewhere.
        EXPECT_TRUE (vyrn::test::isLit (image, 30, 31));
        EXPECT_FALSE (vyrn::test::isLit (image, 150, 31));
        EXPECT_TRUE (vyrn::test::isLit (image, 150, 327));
        EXPECT_FALSE (vyrn::test::isLit (image, 150, 179));
        for (int y = 0; y < image.getHeight(); ++y)
        {
            EXPECT_FALSE (vyrn::test::isLit (image, 27, y)) << y;
            EXPECT_FALSE (vyrn::test::isLit (image, 271, y)) << y;
        }
        for (int x = 0; x < image.getWidth(); ++x)
        {
            EXPECT_FALSE (vyrn::test::isLit (image, x, 27)) << x;
            EXPECT_FALSE (vyrn::test::isLit (image, x, 330)) << x;
        }
    }
}

// A moving ring moves the trace: the same ring rotated with its write index draws the same.
TEST (VyrnOscilloscope, FollowsTheWriteIndex)
{
    Ring ring;
    for (int i = 0; i < ringSize; ++i)
        ring.samples[(size_t) i] = std::sin ((float) i * 0.05f) * 0.5f;
    auto scope = ring.makeScope();
    const auto before = vyrn::test::snapshot (*scope);

    Ring rotated;
    for (int i = 0; i < ringSize; ++i)
        rotated.samples[(size_t) ((i + 300) % ringSize)] = ring.samples[(size_t) i];
    rotated.writeIndex = 300;
    auto rotatedScope = rotated.makeScope();
    EXPECT_EQ (vyrn::test::countDifferentPixels (before, vyrn::test::snapshot (*rotatedScope)), 0);

    ring.writeIndex = 300;
    scope->timerCallback();
    EXPECT_GT (vyrn::test::countDifferentPixels (before, vyrn::test::snapshot (*scope)), 100);
}

// A broken sample (or no sources at all) draws as silence: a flat line, never a broken path.
TEST (VyrnOscilloscope, NonFiniteSamplesAndMissingSourcesDrawAsSilence)
{
    Ring silent;
    const auto flat = vyrn::test::snapshot (*silent.makeScope());
    EXPECT_GT (vyrn::test::countLitPixels (flat), 200);

    for (const float broken : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        Ring ring;
        ring.samples.fill (broken);
        EXPECT_EQ (vyrn::test::countDifferentPixels (flat, vyrn::test::snapshot (*ring.makeScope())), 0) << broken;
    }

    VyrnOscilloscope scope ({}, {});
    scope.setSize (299, 358);
    EXPECT_EQ (vyrn::test::countDifferentPixels (flat, vyrn::test::snapshot (scope)), 0);
}
