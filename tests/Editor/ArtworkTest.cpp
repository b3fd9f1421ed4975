#include "Editor/EditorLayout.h"
#include "Editor/Widgets/VyrnKnob.h"
#include "Editor/Widgets/WidgetProbes.h"
#include "Editor/Widgets/WidgetTestHelpers.h"
#include "Presets/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Vyrn::EditorLayout;

juce::Image picture (const char* resourceName)
{
    int size = 0;
    const auto* data = EmbeddedResources::findResource (resourceName, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

// The synth page, the synth page with both oscillators' wavetable backdrops, and the FX page:
// every background a widget can be seen over.
struct Backgrounds
{
    juce::Image main = picture ("background_main_png"), fx = picture ("background_fx_png"), wavetable;

    Backgrounds()
    {
        wavetable = main.createCopy();
        juce::Graphics g (wavetable);
        g.drawImageAt (picture ("osc1WtBG_png"), EditorLayout::osc1Backdrop().getX(), EditorLayout::osc1Backdrop().getY());
        g.drawImageAt (picture ("osc2WtBG_png"), EditorLayout::osc2Backdrop().getX(), EditorLayout::osc2Backdrop().getY());
    }

    // The background the page's widgets are drawn over (the synth page for those on both pages).
    const juce::Image& under (EditorLayout::Page page) const
    {
        using Page = EditorLayout::Page;
        return page == Page::fx ? fx : (page == Page::osc1Wavetable || page == Page::osc2Wavetable) ? wavetable : main;
    }
};

std::vector<juce::Rectangle<int>> destinationBoxes()
{
    std::vector<juce::Rectangle<int>> boxes;
    for (const auto& entry : EditorLayout::entries())
        if (entry.kind == EditorLayout::Kind::modDest)
            boxes.push_back (entry.bounds);
    return boxes;
}

// Inside every destination box the key colour marks one solid band across the box, so a bar
// from the centre shows whole in both directions, up to full scale.
TEST (Artwork, DestinationBoxesCarryASolidKeyBandAcrossTheirWidth)
{
    const auto background = picture ("background_main_png");
    ASSERT_TRUE (background.isValid());

    const auto boxes = destinationBoxes();
    ASSERT_EQ (boxes.size(), 8u);
    for (const auto& box : boxes)
    {
        SCOPED_TRACE (box.toString());
        juce::Rectangle<int> keyArea;
        int keyPixels = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (vyrn::test::isHighlightKey (background.getPixelAt (x, y)))
                {
                    ++keyPixels;
                    keyArea = keyArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : keyArea.getUnion ({ x, y, 1, 1 });
                }

        ASSERT_GT (keyPixels, 0);
        EXPECT_EQ (keyPixels, keyArea.getWidth() * keyArea.getHeight()); // solid, no holes
        EXPECT_GE (keyArea.getHeight(), 2);
        EXPECT_LE (keyArea.getX() - box.getX(), 2);                   // reaches the left end...
        EXPECT_LE (box.getRight() - keyArea.getRight(), 2);           // ...and the right end
        EXPECT_TRUE (keyArea.contains (juce::Point<int> (box.getCentreX(), keyArea.getY()))); // and the centre line
    }
}

// Nowhere else does the synth page come near the key colour, so no destination box lights up
// anything but its band, whatever the art around it.
TEST (Artwork, NoKeyColourOutsideTheDestinationBoxes)
{
    const auto background = picture ("background_main_png");
    ASSERT_TRUE (background.isValid());
    const auto boxes = destinationBoxes();

    int stray = 0;
    for (int y = 0; y < background.getHeight(); ++y)
        for (int x = 0; x < background.getWidth(); ++x)
            if (vyrn::test::isHighlightKey (background.getPixelAt (x, y))
                && std::none_of (boxes.begin(), boxes.end(), [&] (const auto& box) { return box.contains (x, y); }))
                ++stray;
    EXPECT_EQ (stray, 0);
}

// The wavetable backdrops replace only the oscillator panel: their edges continue the synth
// page seamlessly, while inside they carry the wavetable page's own art.
TEST (Artwork, WavetableBackdropsJoinTheSynthPageSeamlessly)
{
    const auto background = picture ("background_main_png");
    ASSERT_TRUE (background.isValid());

    struct Case { const char* name; juce::Rectangle<int> area; const char* wavetableMember; };
    const Case cases[] = { { "osc1WtBG_png", EditorLayout::osc1Backdrop(), "osc1WavetableViz" },
                           { "osc2WtBG_png", EditorLayout::osc2Backdrop(), "osc2WavetableViz" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto backdrop = picture (c.name);
        ASSERT_TRUE (backdrop.isValid());
        ASSERT_EQ (backdrop.getBounds(), c.area.withZeroOrigin());
        EXPECT_FALSE (backdrop.hasAlphaChannel());

        int edgeDifferences = 0, edgePixels = 0;
        for (int y = 0; y < backdrop.getHeight(); ++y)
            for (int x = 0; x < backdrop.getWidth(); ++x)
            {
                const bool edge = x < 2 || y < 2 || x >= backdrop.getWidth() - 2 || y >= backdrop.getHeight() - 2;
                if (! edge)
                    continue;
                ++edgePixels;
                const auto page = background.getPixelAt (c.area.getX() + x, c.area.getY() + y);
                edgeDifferences += backdrop.getPixelAt (x, y).getARGB() != page.withAlpha ((juce::uint8) 255).getARGB() ? 1 : 0;
            }
        EXPECT_GT (edgePixels, 0);
        EXPECT_EQ (edgeDifferences, 0);

        // Where the wavetable view sits, the backdrop differs from the subtractive page.
        const auto view = EditorLayout::boundsOf (c.wavetableMember) - c.area.getPosition();
        int differences = 0;
        for (int y = view.getY(); y < view.getBottom(); ++y)
            for (int x = view.getX(); x < view.getRight(); ++x)
                differences += backdrop.getPixelAt (x, y) != background.getPixelAt (c.area.getX() + x, c.area.getY() + y) ? 1 : 0;
        EXPECT_GT (differences, view.getWidth() * view.getHeight() / 2);
    }
}

// "Sine" has no picture, so the background shows a sine under the drop-downs; each shape picture
// covers it completely (only its rounded corners may let the well show through).
TEST (Artwork, LfoShapePicturesCoverTheBackgroundsSine)
{
    const auto background = picture ("background_main_png");
    const auto dropdown = EditorLayout::boundsOf ("lfo1ShapeDropdown");
    for (const auto* name : { "triangle_wav_png", "ramp_up_wav_png", "ramp_down_wav_png", "square_wav_png",
                              "snh_wav_png", "noise_wav_png", "pulse_wav_png" })
    {
        SCOPED_TRACE (name);
        const auto shape = picture (name);
        ASSERT_EQ (shape.getBounds(), dropdown.withZeroOrigin());

        int translucent = 0, differsFromSine = 0;
        for (int y = 0; y < shape.getHeight(); ++y)
            for (int x = 0; x < shape.getWidth(); ++x)
            {
                const bool corner = (x < 2 || x >= shape.getWidth() - 2) && (y < 2 || y >= shape.getHeight() - 2);
                if (! corner && shape.getPixelAt (x, y).getAlpha() != 255)
                    ++translucent;
                differsFromSine += shape.getPixelAt (x, y) != background.getPixelAt (dropdown.getX() + x, dropdown.getY() + y) ? 1 : 0;
            }
        EXPECT_EQ (translucent, 0);
        EXPECT_GT (differsFromSine, 20); // it shows its own shape, not the sine
    }
}

// Where a selector or a text display writes its value, the background is one plain colour: no
// label, arrow or frame line is printed under a value.
TEST (Artwork, NothingIsPrintedWhereWidgetsWriteTheirValues)
{
    const Backgrounds backgrounds;
    int checked = 0;
    for (const auto& entry : EditorLayout::entries())
    {
        juce::Rectangle<int> valueArea;
        if (entry.kind == EditorLayout::Kind::stepSelector)
            valueArea = entry.bounds.reduced (9, 2); // between the step arrows
        else if (entry.kind == EditorLayout::Kind::textDisplay)
            valueArea = entry.bounds.reduced (2);
        else
            continue;

        const auto& page = backgrounds.under (entry.page);
        const auto first = page.getPixelAt (valueArea.getX(), valueArea.getY());
        int different = 0;
        for (int y = valueArea.getY(); y < valueArea.getBottom(); ++y)
            for (int x = valueArea.getX(); x < valueArea.getRight(); ++x)
                different += page.getPixelAt (x, y) != first ? 1 : 0;
        EXPECT_EQ (different, 0) << entry.member;
        EXPECT_LT (first.getBrightness(), 0.1f) << entry.member; // a dark ground for the red and green values
        ++checked;
    }
    EXPECT_EQ (checked, 18 + 5); // every step selector and text display
}

// Pointers are opaque lines pivoting at the middle of their bottom edge; each lever picture
// leans the way its position says.
TEST (Artwork, PointersAndLeversShowTheirPositions)
{
    for (const auto* name : { "knob_indicator_png", "knob_indicator_large_png", "slider_thumb_png" })
    {
        const auto image = picture (name);
        EXPECT_FALSE (image.hasAlphaChannel()) << name;
    }
    const auto pointer = picture ("knob_indicator_png");
    for (int y = 0; y < pointer.getHeight(); ++y)
        EXPECT_GT (pointer.getPixelAt (0, y).getBrightness(), 0.8f) << y; // visible over the dark knob body

    // Where the handle's bright tip lies from the picture's centre (the lever's pivot).
    struct Case { const char* name; int dx, dy; };
    const Case cases[] = { { "lever_9oclock_png", -1, 0 }, { "lever_12oclock_png", 0, -1 }, { "lever_3oclock_png", 1, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto lever = picture (c.name);
        ASSERT_EQ (lever.getBounds(), juce::Rectangle<int> (70, 70));
        juce::Point<double> sum;
        int count = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
            {
                const auto pixel = lever.getPixelAt (x, y);
                if (pixel.getFloatAlpha() > 0.9f && pixel.getBrightness() > 0.85f)
                {
                    sum += { x + 0.5, y + 0.5 };
                    ++count;
                }
            }
        ASSERT_GT (count, 10);
        const auto tip = sum / (double) count - juce::Point<double> (35.0, 35.0);
        EXPECT_GT (tip.x * c.dx + tip.y * c.dy, 8.0) << tip.toString();        // well out toward its position
        EXPECT_LT (std::abs (tip.x * c.dy) + std::abs (tip.y * c.dx), 3.0) << tip.toString(); // and not sideways
        // Transparent outside the handle's reach: the picture is drawn larger than the lever.
        EXPECT_EQ (lever.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (lever.getPixelAt (69, 69).getAlpha(), 0);
    }
}

// Where a button face's 1-px edge is first met walking from `from` in steps of `step`, or
// nothing within `limit` steps.
std::optional<juce::Point<int>> findFaceEdge (const juce::Image& page, juce::Point<int> from, juce::Point<int> step, int limit)
{
    const juce::Colour edge (0xff3d424a); // the faces' edge colour
    for (auto p = from; limit-- > 0; p += step)
    {
        if (vyrn::test::nearlyEqual (page.getPixelAt (p.x, p.y), edge, 2))
            return p;
    }
    return std::nullopt;
}

// A lit choice or toggle button outlines its face in red over the face's edge, so every label on
// a button face (a word or a wave glyph) keeps at least 2 clear pixels from the edge on both sides.
TEST (Artwork, ButtonFaceLabelsKeepClearOfTheFaceEdges)
{
    const Backgrounds backgrounds;
    int faces = 0;
    for (const auto& entry : EditorLayout::entries())
    {
        const juce::String member (entry.member);
        const bool isFace = entry.kind == EditorLayout::Kind::choiceButton || entry.kind == EditorLayout::Kind::toggleButton
                         || member == "fxButton" || member == "initButton" || member == "saveButton";
        if (! isFace)
            continue;
        ++faces;

        const auto& pages = entry.page == EditorLayout::Page::both
                                ? std::vector<const juce::Image*> { &backgrounds.main, &backgrounds.fx }
                                : std::vector<const juce::Image*> { &backgrounds.under (entry.page) };
        for (const auto* page : pages)
        {
            SCOPED_TRACE (member + (page == &backgrounds.fx ? " on the FX page" : ""));
            // A face reaches at most 3 px beyond its button's bounds (the header's small faces do);
            // a neighbour's edge lies further out.
            const auto b = entry.bounds.expanded (3);
            const auto c = b.getCentre();
            const auto top = findFaceEdge (*page, { c.x, b.getY() }, { 0, 1 }, c.y - b.getY());
            const auto bottom = findFaceEdge (*page, { c.x, b.getBottom() - 1 }, { 0, -1 }, b.getBottom() - 1 - c.y);
            ASSERT_TRUE (top && bottom);
            // The sides, looked for just below the top's rounded corners, above any label.
            const int y = top->y + 3;
            const auto left = findFaceEdge (*page, { b.getX(), y }, { 1, 0 }, c.x - b.getX());
            const auto right = findFaceEdge (*page, { b.getRight() - 1, y }, { -1, 0 }, b.getRight() - 1 - c.x);
            ASSERT_TRUE (left && right);

            // Ink: anything brighter than the face's own fill along its row, between the edges and
            // clear of the rounded corners.
            int firstInk = right->x, lastInk = left->x;
            for (int row = top->y + 3; row <= bottom->y - 3; ++row)
            {
                float fill = 1.0f;
                for (int x = left->x + 1; x < right->x; ++x)
                    fill = juce::jmin (fill, page->getPixelAt (x, row).getBrightness());
                for (int x = left->x + 1; x < right->x; ++x)
                    if (page->getPixelAt (x, row).getBrightness() > fill + 0.06f)
                    {
                        firstInk = juce::jmin (firstInk, x);
                        lastInk = juce::jmax (lastInk, x);
                    }
            }
            ASSERT_LE (firstInk, lastInk) << "a blank face";
            const auto where = "ink " + juce::String (firstInk) + ".." + juce::String (lastInk) + " between edges at "
                             + juce::String (left->x) + " and " + juce::String (right->x);
            EXPECT_GE (firstInk - left->x - 1, 2) << where;
            EXPECT_GE (right->x - lastInk - 1, 2) << where;
        }
    }
    EXPECT_EQ (faces, 24 + 10 + 3); // the choice buttons, the toggles and the header's faces
}

// A knob's scale marks its reference in cream: unity gain on the master volume, the centre of a
// bipolar knob, the minimum of any other. The widget's pointer stands over that mark when its
// parameter holds the reference value.
TEST (Artwork, KnobScalesMarkTheirReferenceWhereThePointerStandsForIt)
{
    struct Case { const char* member; const char* parameterID; float value; };
    const Case cases[] = { { "masterVolumeKnob", "master_volume", 0.0f },  // 0 dB
                           { "osc1PanKnob", "osc1_pan", 0.0f },            // centre
                           { "filterCutoffKnob", "filter_cutoff", 20.0f } }; // minimum
    vyrn::test::ProcessorFixture fixture;
    const Backgrounds backgrounds;
    constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.member);
        const auto* entry = EditorLayout::find (c.member);
        ASSERT_NE (entry, nullptr);
        vyrn::test::setReal (fixture.tree(), c.parameterID, c.value);
        VyrnKnob knob (fixture.tree(), c.parameterID, nullptr);
        const float pointer = knob.getPointerAngle();

        // The ring of the scale around the knob's centre; cream is warm and bright, where the
        // scale's other ticks, the labels and the knob's body are cool greys.
        const auto& page = backgrounds.under (entry->page);
        const auto centre = entry->bounds.toFloat().getCentre();
        const bool large = entry->kind == EditorLayout::Kind::largeKnob;
        const float inner = large ? 26.0f : 14.0f, outer = large ? 40.0f : 24.0f;
        double sum = 0.0;
        float furthest = 0.0f;
        int count = 0;
        for (int y = (int) (centre.y - outer); y <= (int) (centre.y + outer); ++y)
            for (int x = (int) (centre.x - outer); x <= (int) (centre.x + outer); ++x)
            {
                const juce::Point<float> offset ((float) x + 0.5f - centre.x, (float) y + 0.5f - centre.y);
                const auto distance = offset.getDistanceFromOrigin();
                const auto colour = page.getPixelAt (x, y);
                const bool cream = colour.getRed() > colour.getBlue() && colour.getGreen() > colour.getRed() * 0.8f
                                && colour.getBrightness() > 0.45f;
                if (distance < inner || distance > outer || ! cream)
                    continue;
                const float off = std::remainder (std::atan2 (offset.x, -offset.y) - pointer, juce::MathConstants<float>::twoPi);
                sum += off;
                furthest = juce::jmax (furthest, std::abs (off));
                ++count;
            }
        ASSERT_GE (count, 3);
        EXPECT_NEAR (sum / count / degree, 0.0, 1.5) << "pointer at " << pointer / degree << " degrees";
        EXPECT_LT (furthest / degree, 8.0f);
    }
}
}
