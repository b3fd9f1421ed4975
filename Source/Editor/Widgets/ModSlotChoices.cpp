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
    return index < names.size() ? names[index] : juce::String();
}

juce::PopupMenu buildMenu (const juce::String& title, const juce::StringArray& names, float value)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);

    const auto current = ParameterBinding::roundedIndex (value);
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, i == current);

    return menu;
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xffff0000));
    g.setFont (Vyrn::Fonts::mono (11.0f, juce::Font::bold));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.0f);
}
}
