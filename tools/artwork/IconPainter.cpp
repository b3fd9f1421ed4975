/*
 * Renders the application icon as a square ARGB image of the given size. Every length is a
 * fraction of the size, so the icon scales with it. The icon has a rounded dark tile, a bold V
 * with a red bar beneath it, and one green sine cycle across its lower part.
 */
#include "IconPainter.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;

juce::Image IconPainter::paint (const ArtStyle& style, int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const float s = (float) size;
    // The tile is inset 6% on each side, with corners of 18% of the size. For example, a size of
    // 256 gives an inset of 15.36 and a tile 225.28 wide.
    const auto square = juce::Rectangle<float> (s, s).reduced (s * 0.06f);
    const float corner = s * 0.18f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2e35), 0.0f, square.getY(),
                                             juce::Colour (Palette::header), 0.0f, square.getBottom(), false));
    g.fillRoundedRectangle (square, corner);
    g.setColour (juce::Colour (Palette::panelEdge).brighter (0.2f));
    g.drawRoundedRectangle (square.reduced (s * 0.004f), corner, s * 0.008f);

    // The V of the wordmark, centred, with the wordmark's red bar laid under it.
    g.setColour (juce::Colour (Palette::title));
    g.setFont (style.sans (s * 0.5f, true));
    g.drawText ("V", juce::Rectangle<float> (square.getX(), square.getY() + s * 0.1f, square.getWidth(), s * 0.46f),
                juce::Justification::centred, false);
    g.setColour (juce::Colour (Palette::accent));
    // The bar starts at 0.41 of the size and is 0.18 of the size wide, so it is centred
    // horizontally. It sits 0.555 of the size below the tile's top, under the V's text box.
    g.fillRect (juce::Rectangle<float> (s * 0.41f, square.getY() + s * 0.555f, s * 0.18f, s * 0.028f));

    // One cycle of a sine in the meters' green across the lower part.
    juce::Path sine;
    // The sine is inset 0.14 of the size on each side and centred 0.72 of the size below the
    // tile's top. Its amplitude is 0.06 of the size, and it is drawn as 200 segments.
    const float x0 = square.getX() + s * 0.14f, width = square.getWidth() - s * 0.28f;
    const float mid = square.getY() + s * 0.72f, amplitude = s * 0.06f;
    for (int i = 0; i <= 200; ++i)
    {
        const float t = (float) i / 200.0f;
        const juce::Point<float> point (x0 + width * t, mid - amplitude * std::sin (t * juce::MathConstants<float>::twoPi));
        if (i == 0)
            sine.startNewSubPath (point);
        else
            sine.lineTo (point);
    }
    g.setColour (juce::Colour (Palette::keyGreen));
    g.strokePath (sine, juce::PathStrokeType (s * 0.018f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}
}
