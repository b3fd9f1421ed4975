/*
 * Builds the pick menu from a name list, ticking the item at the rounded value, and gives the
 * options that place it at the mouse against the widget.
 */
#include "ChoiceMenu.h"

#include "ParameterBinding.h"

namespace Vyrn
{
juce::PopupMenu ChoiceMenu::build (const juce::StringArray& names, float value, int count, const juce::String& header)
{
    const auto current = ParameterBinding::roundedIndex (value);
    // A negative count lists every name, and a count larger than the list is capped, so names[i]
    // stays in range.
    const auto listed = count < 0 ? names.size() : juce::jmin (count, names.size());
    juce::PopupMenu menu;

    if (header.isNotEmpty())
        menu.addSectionHeader (header);

    for (int i = 0; i < listed; ++i)
        menu.addItem (i + 1, names[i], true, i == current);

    return menu;
}

juce::PopupMenu::Options ChoiceMenu::optionsFor (juce::Component& widget)
{
    return juce::PopupMenu::Options()
        .withMousePosition()
        .withTargetComponent (&widget)
        .withMinimumWidth (widget.getWidth());
}
}
