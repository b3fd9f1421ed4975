#include "VisualiserTestHelpers.h"

#include "Editor/Widgets/VyrnWavetableViz.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::Image viewAt (juce::AudioProcessorValueTreeState& tree, const Vyrn::WavetableBank& bank, float table, float position,
                    const juce::String& tableID = "osc1_wt_table", const juce::String& positionID = "osc1_wt_position")
{
    if (auto* parameter = tree.getParameter (tableID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (table));
    if (auto* parameter = tree.getParameter (positionID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (position));

    VyrnWavetableViz view (tree, bank, tableID, positionID);
    view.setSize (193, 60);
    view.timerCallback();
    return vyrn::test::snapshot (view);
}

// Only the current row is drawn at full strength, the others at 0.86 of it or less. (A flat
// row between two pixel rows covers neither completely, so its strongest pixel may fall a
// little short of full.)
bool hasFrontRow (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= 0xf0)
                return true;
    return false;
}

// A bank holding one table of a single sine frame, read from a WAV file as a user's would be.
struct SingleFrameBank
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vyrn-one-frame", "", false);
    Vyrn::WavetableBank bank;

    SingleFrameBank()
    {
        folder.createDirectory();
        juce::AudioBuffer<float> frame (1, 2048);
        for (int i = 0; i < 2048; ++i)
            frame.setSample (0, i, 0.8f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 2048.0f));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (folder.getChildFile ("one.wav")), 48000.0, 1, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (frame, 0, 2048);
        writer.reset();
        bank.scanFolder (folder);
    }

    ~SingleFrameBank() { folder.deleteRecursively(); }
};
}

TEST (VyrnWavetableViz, WhichTableIsShown)
{
    vyrn::test::ProcessorFixture fixture;
    auto& tree = fixture.tree();
    const auto& bank = fixture.processor->wavetableBank;
    ASSERT_EQ (bank.size(), 6);

    struct Case
    {
        float table, position;
        bool draws;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, true }, { 5.0f, 100.0f, true }, { 3.0f, 37.0f, true }, { 6.0f, 0.0f, false }, { 63.0f, 50.0f, false },
    };
    for (const auto& c : cases)
    {
        const auto image = viewAt (tree, bank, c.table, c.position);
        EXPECT_EQ (vyrn::test::countLitPixels (image) > 0, c.draws) << "table " << c.table;
        if (c.draws)
            EXPECT_TRUE (hasFrontRow (image)) << "table " << c.table;
    }

    // The position moves through the frames; the table picks another picture.
    const auto start = viewAt (tree, bank, 0.0f, 0.0f);
    EXPECT_GT (vyrn::test::countDifferentPixels (start, viewAt (tree, bank, 0.0f, 60.0f)), 100);
    EXPECT_GT (vyrn::test::countDifferentPixels (start, viewAt (tree, bank, 4.0f, 0.0f)), 100);

    // Oscillator 2's parameters drive the second view alike; unknown IDs read table 0 at 0.
    EXPECT_EQ (vyrn::test::countDifferentPixels (start, viewAt (tree, bank, 0.0f, 0.0f, "osc2_wt_table", "osc2_wt_position")), 0);
    EXPECT_EQ (vyrn::test::countDifferentPixels (start, viewAt (tree, bank, 0.0f, 0.0f, "no_such_table", "no_such_position")), 0);
}

// Silent frames draw as flat rows: the current one in front at the bottom, full width and
// full strength, the six behind it rising, narrowing and fading to the farthest near the top.
// Rows the same distance before and after the position lie on one another.
TEST (VyrnWavetableViz, RowsAroundTheCurrentFrame)
{
    Vyrn::Wavetable silent;
    ASSERT_TRUE (silent.setFrames (std::vector<std::vector<float>> (13, std::vector<float> (256, 0.0f)), "Silent"));
    silent.buildMipmaps();

    for (const float position : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (position);
        juce::Image image (juce::Image::ARGB, 193, 60, true);
        {
            juce::Graphics g (image);
            VyrnWavetableViz::drawFrames (g, silent, position, 193.0f, 60.0f);
        }

        // The rows' centre lines: 44.16 at the front up to 8.12 at the back, in six equal steps;
        // the front row as wide as the view less a margin of 1.8 on each side.
        int rows = 0;
        for (int k = 0; k <= 6; ++k)
        {
            const float w = (float) k / 6.0f;
            const int y = (int) (44.16f + (8.12f - 44.16f) * w);
            const float rowWidth = (1.0f - w * 0.55f) * (193.0f - 3.6f);
            const auto middle = image.getPixelAt (96, y);
            EXPECT_GT (middle.getAlpha(), 0) << "row " << k;
            rows += middle.getAlpha() > 0 ? 1 : 0;
            EXPECT_FALSE (vyrn::test::isLit (image, (int) (96.5f - rowWidth * 0.5f) - 2, y)) << "row " << k;
            EXPECT_TRUE (vyrn::test::isLit (image, (int) (96.5f - rowWidth * 0.5f) + 2, y)) << "row " << k;
        }
        EXPECT_EQ (rows, 7);
        EXPECT_TRUE (hasFrontRow (image));

        int frontAlpha = 0, farAlpha = 0;
        for (int y = 42; y <= 46; ++y)
            frontAlpha = juce::jmax (frontAlpha, (int) image.getPixelAt (96, y).getAlpha());
        for (int y = 6; y <= 10; ++y)
            farAlpha = juce::jmax (farAlpha, (int) image.getPixelAt (96, y).getAlpha());
        EXPECT_GE (frontAlpha, 0xf0);
        EXPECT_GT (farAlpha, 0);
        EXPECT_LT (farAlpha, 80);    // a quarter of full strength, spread over two pixel rows
    }
}

namespace
{
// A table of 32 copies of one full-scale frame of 2048 samples, mip-mapped.
std::unique_ptr<Vyrn::Wavetable> fullScaleTable (const std::function<float (float)>& wave, const char* name)
{
    std::vector<float> frame (2048);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = wave ((float) i / (float) frame.size());

    auto table = std::make_unique<Vyrn::Wavetable>();
    EXPECT_TRUE (table->setFrames (std::vector<std::vector<float>> (32, frame), name));
    table->buildMipmaps();
    return table;
}

// Whether any pixel on the image's outermost rows or columns is drawn.
bool drawsOnTheEdge (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    for (int x = 0; x < w; ++x)
        if (vyrn::test::isLit (image, x, 0) || vyrn::test::isLit (image, x, h - 1))
            return true;
    for (int y = 0; y < h; ++y)
        if (vyrn::test::isLit (image, 0, y) || vyrn::test::isLit (image, w - 1, y))
            return true;
    return false;
}
}

// The whole stack fits the view with a pixel to spare: the front frame's troughs stay above
// the bottom, the farthest frames' peaks below the top, the rows' ends off the sides, for
// full-scale waves, a saw's corners and a lone sharp trough (where a mitred joint would reach
// a few pixels past the wave).
TEST (VyrnWavetableViz, EveryFrameStaysInsideTheView)
{
    const auto sine = fullScaleTable ([] (float t) { return std::sin (juce::MathConstants<float>::twoPi * t); }, "Sine");
    const auto saw = fullScaleTable ([] (float t) { return 2.0f * t - 1.0f; }, "Saw");
    const auto spike = fullScaleTable ([] (float t) { return std::abs (t - 0.5f) < 0.0005f ? -1.0f : 0.2f; }, "Spike");
    for (const auto* table : { sine.get(), saw.get(), spike.get() })
        for (const float position : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << table->name << " at " << position * 100.0f);
            juce::Image image (juce::Image::ARGB, 193, 60, true);
            {
                juce::Graphics g (image);
                VyrnWavetableViz::drawFrames (g, *table, position, 193.0f, 60.0f);
            }
            EXPECT_TRUE (hasFrontRow (image));
            EXPECT_FALSE (drawsOnTheEdge (image));
        }
}

// A table of one frame at position 100 still shows its frame as the current row, in front:
// the same picture as at position 0.
TEST (VyrnWavetableViz, SingleFrameTableDrawsItsFrameInFront)
{
    vyrn::test::ProcessorFixture fixture;
    SingleFrameBank single;
    ASSERT_EQ (single.bank.size(), 1);
    ASSERT_EQ (single.bank.get (0)->numFrames, 1);

    const auto atStart = viewAt (fixture.tree(), single.bank, 0.0f, 0.0f);
    for (const float position : { 100.0f, 50.0f, 99.0f })
    {
        const auto image = viewAt (fixture.tree(), single.bank, 0.0f, position);
        EXPECT_TRUE (hasFrontRow (image)) << position;
        EXPECT_EQ (vyrn::test::countDifferentPixels (atStart, image), 0) << position;
    }

    // The front row sits low: the sine's trough reaches below the middle of the view.
    const auto image = viewAt (fixture.tree(), single.bank, 0.0f, 100.0f);
    bool lowDrawn = false;
    for (int x = 0; x < image.getWidth(); ++x)
        lowDrawn = lowDrawn || image.getPixelAt (x, 55).getAlpha() == 0xff;
    EXPECT_TRUE (lowDrawn);
}

// Tables with nothing to read draw nothing.
TEST (VyrnWavetableViz, TablesWithoutFramesOrLevelsDrawNothing)
{
    juce::Image image (juce::Image::ARGB, 193, 60, true);

    {
        Vyrn::Wavetable empty;
        juce::Graphics g (image);
        VyrnWavetableViz::drawFrames (g, empty, 0.5f, 193.0f, 60.0f);
    }
    {
        Vyrn::Wavetable withoutLevels;
        ASSERT_TRUE (withoutLevels.setFrames ({ std::vector<float> (256, 0.5f), std::vector<float> (256, -0.5f) }, "Raw"));
        juce::Graphics g (image);
        VyrnWavetableViz::drawFrames (g, withoutLevels, 0.5f, 193.0f, 60.0f);
    }
    EXPECT_EQ (vyrn::test::countLitPixels (image), 0);

    Vyrn::Wavetable finished;
    ASSERT_TRUE (finished.setFrames ({ std::vector<float> (256, 0.5f), std::vector<float> (256, -0.5f) }, "Done"));
    finished.buildMipmaps();
    {
        juce::Graphics g (image);
        VyrnWavetableViz::drawFrames (g, finished, std::nanf (""), 193.0f, 60.0f);
    }
    EXPECT_TRUE (hasFrontRow (image));
}
