/*
 * Draws a choice parameter's current item in a dark field with a green rim and a chevron on the
 * right. The binding, value and item names come from DropdownBase. getTextArea and getArrowArea
 * split the same strip, inset 4 px on each side: the arrow takes its last 10 px and the text the
 * rest. paint draws the text and the chevron into those two areas.
 */
#include "VyrnDropdown.h"

#include "ParameterBinding.h"
#include "../Fonts.h"

VyrnDropdown::VyrnDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::StringArray items_)
    : DropdownBase (tree, parameterID, std::move (items_))
{
}

juce::String VyrnDropdown::getDisplayedText() const
{
    if (! isBound())
        return {};

    // An unbound or out-of-range value shows nothing rather than a wrong item.
    const auto index = Vyrn::ParameterBinding::roundedIndex (getValue());
    return juce::isPositiveAndBelow (index, getNames().size()) ? getNames()[index] : juce::String();
}

juce::Rectangle<int> VyrnDropdown::getArrowArea() const
{
    auto area = getLocalBounds().reduced (4, 0);
    // Floors the inner width at 0, so a component narrower than 8 px gets an empty area rather
    // than a negative width.
    area.setWidth (juce::jmax (getWidth() - 8, 0));
    // The arrow takes the rightmost 10 px, or the whole inner width if that is smaller; at width
    // 60 the inner strip runs 4..56 and the arrow 46..56.
    return area.removeFromRight (juce::jmin (10, area.getWidth()));
}

juce::Rectangle<int> VyrnDropdown::getTextArea() const
{
    auto area = getLocalBounds().reduced (4, 0);
    area.setWidth (juce::jmax (getWidth() - 8, 0));
    // The text keeps the same strip minus the arrow's part, so the two never overlap; at width 60
    // the text runs 4..46.
    area.removeFromRight (juce::jmin (10, area.getWidth()));
    return area;
}

void VyrnDropdown::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const juce::Colour green (0xff17e906);

    g.setColour (juce::Colour (0x8c000000));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 2.0f);

    g.setColour (green);
    // Inset by half a pixel so that the 1-pixel rim falls on whole pixels.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 2.0f, 1.0f);

    g.setColour (juce::Colour (0xffff0000));
    g.setFont (Vyrn::Fonts::mono (11.0f, juce::Font::bold));
    g.drawText (getDisplayedText(), getTextArea(), juce::Justification::centredLeft, true);

    const auto arrow = getArrowArea();
    // Integer halving puts the chevron's centre on a whole pixel; the chevron is 6 px wide and 3
    // px tall.
    const auto cx = (float) (arrow.getX() + arrow.getWidth() / 2);
    const auto cy = (float) (getHeight() / 2);

    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.0f, cy - 1.5f);
    chevron.lineTo (cx, cy + 1.5f);
    chevron.lineTo (cx + 3.0f, cy - 1.5f);

    g.setColour (green);
    g.strokePath (chevron, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
