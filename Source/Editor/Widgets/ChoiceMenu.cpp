#include "ChoiceMenu.h"

#include "ParameterBinding.h"

namespace Vyrn
{
juce::PopupMenu ChoiceMenu::build (const juce::StringArray& names, float value)
{
    const auto current = ParameterBinding::roundedIndex (value);
    juce::PopupMenu menu;

    for (int i = 0; i < names.size(); ++i)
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
