/*
 * Styles the tooltip window. The constructor sets the three colours. getTooltipBounds sizes the
 * box from the measured text and places it by the cursor. drawTooltip fills the box, outlines it
 * and writes the text in the same font that was measured. installOn attaches all of this to a
 * window.
 */
#include "VyrnTooltipLookAndFeel.h"

#include "../Fonts.h"

#include <cmath>

VyrnTooltipLookAndFeel::VyrnTooltipLookAndFeel()
{
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xfff5f1e6));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xff000000));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xff202020));
}

juce::Font VyrnTooltipLookAndFeel::tooltipFont()
{
    return Vyrn::Fonts::sans (12.0f);
}

juce::Rectangle<int> VyrnTooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                               juce::Rectangle<int> parentArea)
{
    const auto font = tooltipFont();
    // The width is the text width plus 7 px each side, with a floor of 40. For example, text
    // measuring 100.2 px gives 101 + 14 = 115.
    const auto width = juce::jmax (40, (int) std::ceil (font.getStringWidthFloat (tipText)) + 14);
    // This leaves 4 px above and below the text.
    const auto height = (int) std::ceil (font.getHeight()) + 8;

    // Below and to the right of the mouse, pushed back inside the area but never flipped over.
    return juce::Rectangle<int> (screenPos.x + 14, screenPos.y + 14, width, height).constrainedWithin (parentArea);
}

void VyrnTooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 3.0f);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // The 1 px stroke runs along half-pixel lines, so its outer edge meets the box edge instead of
    // being cut off there.
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax ((float) width - 1.0f, 0.0f),
                                                    juce::jmax ((float) height - 1.0f, 0.0f)),
                            3.0f, 1.0f);

    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.setFont (tooltipFont());
    // The text is kept to one line. Because tooltipFont is the same font getTooltipBounds
    // measured, the text fits the box sized for it.
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
}

void VyrnTooltipLookAndFeel::installOn (juce::TooltipWindow& window)
{
    window.setLookAndFeel (this);
    window.setOpaque (false);
}
