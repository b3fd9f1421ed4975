/*
 * Turns a mod slot's value into its label and paints that label, so both slot widgets show the
 * same text the same way.
 */
#include "ModSlotChoices.h"

#include "ParameterBinding.h"
#include "Editor/Fonts.h"

namespace Vyrn::ModSlotChoices
{
juce::String textFor (float value, const juce::StringArray& names, const juce::String& title)
{
    const auto index = ParameterBinding::roundedIndex (value);
    if (index <= 0)
        return title;
    // Value 2.4 rounds to 2 and shows names[2].
    return index < names.size() ? names[index] : juce::String();
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xffff0000));
    g.setFont (Vyrn::Fonts::mono (11.0f, juce::Font::bold));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.0f);
}
}
