/*
 * Builds the small images and paths the widgets draw, as static functions with no shared state;
 * each call creates a new picture. wavePicture paints into a cleared image through paintWaveWell,
 * which strokes the outline made by wavePath. The knob pointer, lever, slider thumb and wave
 * outlines are each drawn at fixed pixel sizes and positions.
 */
#include "ControlPictures.h"

#include "PanelPainter.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;

juce::Image ControlPictures::knobPointer (bool large)
{
    const int height = large ? 22 : 12;
    // The image is not cleared, because the loop below writes every pixel in both columns.
    juce::Image image (juce::Image::RGB, 2, height, false);
    // A cream line, its outer end a touch brighter so the value reads at the rim. The pixels
    // are written directly: the picture is only two pixels wide and any filtering would blur it.
    for (int y = 0; y < height; ++y)
    {
        // Rows 0 to 2 are pure white. Below them, the cream darkens in proportion to y: at y 11 of
        // 12, it is darker by 0.08 * 11 / 12, which is about 0.073.
        const auto colour = y < 3 ? juce::Colour (0xffffffff) : juce::Colour (Palette::pointer).darker (0.08f * (float) y / (float) height);
        image.setPixelAt (0, y, colour);
        image.setPixelAt (1, y, colour);
    }
    return image;
}

juce::Image ControlPictures::lever (int position)
{
    // The image is cleared to transparent, so everything outside the drawn shapes shows the
    // lever's base.
    juce::Image image (juce::Image::ARGB, 70, 70, true);
    juce::Graphics g (image);
    const juce::Point<float> centre (35.0f, 35.0f);

    // Position 0 gives -90 degrees, 1 gives 0 degrees, and 2 gives +90 degrees.
    const float angle = (float) (position - 1) * juce::MathConstants<float>::halfPi; // -90, 0, +90 degrees
    // The direction (sin, -cos) points up at angle 0, so position 0 points left and position 2
    // points right. For example, at position 2, along(16) is (51, 35).
    const auto along = [&] (float distance) { return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * distance; };

    // Shadow of handle and hub, cast downward.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawLine (juce::Line<float> (centre.translated (0.0f, 2.0f), along (16.0f).translated (0.0f, 2.0f)), 6.0f);
    g.fillEllipse (juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre.translated (0.0f, 2.0f)));

    // Hub: a hex nut look reduced to a ring.
    const auto hub = juce::Rectangle<float> (18.0f, 18.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a9099), centre.x, hub.getY(),
                                             juce::Colour (0xff2a2e34), centre.x, hub.getBottom(), false));
    g.fillEllipse (hub);
    g.setColour (juce::Colour (0xff15171a));
    g.drawEllipse (hub.reduced (0.5f), 1.0f);

    // Tapered bat handle: wide at the hub, narrow toward the tip.
    juce::Path handle;
    // side is perpendicular to the handle direction, because sin * cos - cos * sin = 0. The handle
    // is therefore a trapezoid 8 px wide at distance 2 and 5 px wide at distance 15.
    const juce::Point<float> side (std::cos (angle), std::sin (angle));
    const auto base = along (2.0f), tip = along (15.0f);
    handle.startNewSubPath (base + side * 4.0f);
    handle.lineTo (tip + side * 2.5f);
    handle.lineTo (tip - side * 2.5f);
    handle.lineTo (base - side * 4.0f);
    handle.closeSubPath();
    // The gradient runs across the handle's width, light on one long edge and dark on the other.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e7ea), base.x - side.x * 4.0f, base.y - side.y * 4.0f,
                                             juce::Colour (0xff7a8089), base.x + side.x * 4.0f, base.y + side.y * 4.0f, false));
    g.fillPath (handle);

    // Ball tip in the tooltip's cream.
    const auto ball = juce::Rectangle<float> (8.0f, 8.0f).withCentre (along (16.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffffff), ball.getX() + 2.0f, ball.getY() + 1.0f,
                                             juce::Colour (0xffb9b3a6), ball.getRight(), ball.getBottom(), true));
    g.fillEllipse (ball);
    g.setColour (juce::Colour (0xff3a3c40));
    g.drawEllipse (ball.reduced (0.4f), 0.8f);

    // Hub cap on top.
    g.setColour (juce::Colour (0xff1c1f23));
    // The cap is drawn last so it covers the handle's base, which starts inside the hub.
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (centre));
    return image;
}

juce::Image ControlPictures::sliderThumb()
{
    // The image is not cleared, because the gradient fill below covers all 29 x 17 pixels.
    juce::Image image (juce::Image::RGB, 29, 17, false);
    juce::Graphics g (image);
    const juce::Rectangle<float> r (0.0f, 0.0f, 29.0f, 17.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4f57), 0.0f, 0.0f, juce::Colour (0xff24272c), 0.0f, 17.0f, false));
    g.fillRect (r);
    // Ribs above and below the centre line give the cap a grip.
    g.setColour (juce::Colour (0xff1a1c20));
    // Each dark row lies directly above a lighter row, so each pair reads as a groove; there are
    // two grooves above the centre and two below.
    for (int y : { 3, 5, 11, 13 })
        g.fillRect (3, y, 23, 1);
    g.setColour (juce::Colour (0xff5d636c));
    for (int y : { 4, 6, 12, 14 })
        g.fillRect (3, y, 23, 1);
    // Centre line: where the value is read against the scale.
    g.setColour (juce::Colour (Palette::pointer));
    // Row 8 is the middle of the 17 rows. The line runs from x 1 to x 27, inside the side edges.
    g.fillRect (1, 8, 27, 1);
    // Edges: lit top, dark bottom and sides.
    g.setColour (juce::Colour (0xff6c727b));
    // The edges are drawn last, so they cover the ends of the ribs and the centre line.
    g.fillRect (0, 0, 29, 1);
    g.setColour (juce::Colour (0xff0c0d0f));
    g.fillRect (0, 16, 29, 1);
    g.fillRect (0, 0, 1, 17);
    g.fillRect (28, 0, 1, 17);
    return image;
}

juce::Path ControlPictures::wavePath (Wave wave, juce::Rectangle<float> area)
{
    juce::Path p;
    const float x0 = area.getX(), w = area.getWidth(), top = area.getY(), bottom = area.getBottom(), mid = area.getCentreY();
    // t from 0 to 1 spans the width, and v from -1 to 1 spans bottom to top. For example, v = 1
    // lands on the area's top and v = 0 lands on its centre line.
    const auto at = [&] (float t, float v) { return juce::Point<float> (x0 + w * t, mid - v * (bottom - top) * 0.5f); };

    switch (wave)
    {
        case Wave::sine:
            p.startNewSubPath (at (0.0f, 0.0f));
            // The sine is drawn as 48 straight segments across the width.
            for (int i = 1; i <= 48; ++i)
            {
                const float t = (float) i / 48.0f;
                p.lineTo (at (t, std::sin (t * juce::MathConstants<float>::twoPi)));
            }
            break;
        case Wave::triangle:
            p.startNewSubPath (at (0.0f, 0.0f));
            p.lineTo (at (0.25f, 1.0f));
            p.lineTo (at (0.75f, -1.0f));
            p.lineTo (at (1.0f, 0.0f));
            break;
        case Wave::rampUp:
            // The outline has two rising ramps, each half the width, joined by a vertical drop at
            // t 0.5. The falling ramp below is the mirror of it.
            p.startNewSubPath (at (0.0f, -1.0f));
            p.lineTo (at (0.5f, 1.0f));
            p.lineTo (at (0.5f, -1.0f));
            p.lineTo (at (1.0f, 1.0f));
            break;
        case Wave::rampDown:
            p.startNewSubPath (at (0.0f, 1.0f));
            p.lineTo (at (0.5f, -1.0f));
            p.lineTo (at (0.5f, 1.0f));
            p.lineTo (at (1.0f, -1.0f));
            break;
        case Wave::square:
            p.startNewSubPath (at (0.0f, 1.0f));
            p.lineTo (at (0.5f, 1.0f));
            p.lineTo (at (0.5f, -1.0f));
            p.lineTo (at (1.0f, -1.0f));
            break;
        case Wave::pulse:
            p.startNewSubPath (at (0.0f, -1.0f));
            // There are two pulses, each 0.15 of the width wide, starting at t 0.1 and t 0.6. The
            // trace stays at the bottom between them.
            for (float start : { 0.1f, 0.6f })
            {
                p.lineTo (at (start, -1.0f));
                p.lineTo (at (start, 1.0f));
                p.lineTo (at (start + 0.15f, 1.0f));
                p.lineTo (at (start + 0.15f, -1.0f));
            }
            p.lineTo (at (1.0f, -1.0f));
            break;
        case Wave::sampleAndHold:
        {
            // Each of the 8 fixed levels is held for one eighth of the width, then a vertical step
            // leads to the next level. The last level has no step after it.
            const float levels[] = { 0.2f, 0.9f, -0.4f, 0.5f, -0.9f, 0.1f, 0.7f, -0.6f };
            p.startNewSubPath (at (0.0f, levels[0]));
            for (int i = 0; i < 8; ++i)
            {
                p.lineTo (at ((float) (i + 1) / 8.0f, levels[i]));
                if (i < 7)
                    p.lineTo (at ((float) (i + 1) / 8.0f, levels[i + 1]));
            }
            break;
        }
        case Wave::noise:
        {
            juce::Random random (20240611); // fixed: the picture is the same on every build
            p.startNewSubPath (at (0.0f, 0.0f));
            // The trace has 24 points, each at a value from -1 to 1 taken from the seeded
            // generator.
            for (int i = 1; i <= 24; ++i)
                p.lineTo (at ((float) i / 24.0f, random.nextFloat() * 2.0f - 1.0f));
            break;
        }
    }
    return p;
}

void ControlPictures::paintWaveWell (juce::Graphics& g, juce::Rectangle<int> area, Wave wave)
{
    const auto r = area.toFloat();
    g.setColour (juce::Colour (Palette::well));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (juce::Colour (Palette::wellEdge));
    g.drawRoundedRectangle (r.reduced (0.5f), 2.0f, 1.0f);

    // The shape, one cycle, in the left part; the chevron says "menu" at the right.
    const juce::Rectangle<float> waveArea (r.getX() + 7.0f, r.getY() + 5.0f, 44.0f, r.getHeight() - 10.0f);
    g.setColour (juce::Colour (Palette::pointer).withAlpha (0.9f));
    // Mitered joins and butt caps keep the corners of the square, pulse and step waves sharp.
    g.strokePath (wavePath (wave, waveArea), juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (Palette::wellEdge));
    g.fillRect (area.getX() + 57, area.getY() + 4, 1, area.getHeight() - 8);
    juce::Path chevron;
    const float cx = r.getX() + 64.0f, cy = r.getCentreY();
    chevron.startNewSubPath (cx - 3.0f, cy - 1.5f);
    chevron.lineTo (cx, cy + 1.5f);
    chevron.lineTo (cx + 3.0f, cy - 1.5f);
    g.setColour (juce::Colour (Palette::label));
    g.strokePath (chevron, juce::PathStrokeType (1.2f));
}

juce::Image ControlPictures::wavePicture (Wave wave)
{
    // The image is cleared first, so the pixels outside the well's rounded corners stay
    // transparent.
    juce::Image image (juce::Image::ARGB, 71, 21, true);
    juce::Graphics g (image);
    paintWaveWell (g, { 0, 0, 71, 21 }, wave);
    return image;
}
}
