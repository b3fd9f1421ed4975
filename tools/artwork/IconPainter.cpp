#include "IconPainter.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;

juce::Image IconPainter::paint (const ArtStyle& style, int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const float s = (float) size;
    const auto square = juce::Rectangle<float> (s, s).reduced (s * 0.06f);
    const float corner = s * 0.18f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2e35), 0.0f, square.getY(),
                                             juce::Colour (Palette::header), 0.0f, square.getBottom(), false));
    g.fillRoundedRectangle (square, corner);
    g.setColour (juce::Colour (Palette::panelEdge).brighter (0.2f));
    g.drawRoundedRectangle (square.reduced (s * 0.004f), corner, s * 0.008f);

    // The wordmark's red bar, then the V.
    g.setColour (juce::Colour (Palette::accent));
    g.fillRect (juce::Rectangle<float> (square.getX() + s * 0.16f, square.getY() + s * 0.2f, s * 0.045f, s * 0.36f));
    g.setColour (juce::Colour (Palette::title));
    g.setFont (style.sans (s * 0.52f, true));
    g.drawText ("V", juce::Rectangle<float> (square.getX() + s * 0.24f, square.getY() + s * 0.08f, s * 0.5f, s * 0.6f),
                juce::Justification::centred, false);

    // One cycle of a sine in the meters' green across the lower part.
    juce::Path sine;
    const float x0 = square.getX() + s * 0.14f, width = square.getWidth() - s * 0.28f;
    const float mid = square.getY() + s * 0.72f, amplitude = s * 0.07f;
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
