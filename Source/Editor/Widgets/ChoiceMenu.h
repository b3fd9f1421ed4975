#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vyrn
{
// The menu both drop-downs open: one item per name, the current one ticked, placed against
// the widget and shown without blocking.
class ChoiceMenu
{
public:
    // Item ID i + 1 for names[i], ticked when i is the rounded value.
    static juce::PopupMenu build (const juce::StringArray& names, float value);

    // Shows menu against widget and hands the picked ID to widget.onMenuResult later. The
    // callback holds only a safe pointer: a widget deleted while its menu is open is not touched.
    template <typename Widget>
    static void showFor (Widget& widget, juce::PopupMenu menu)
    {
        menu.showMenuAsync (optionsFor (widget),
                            [safeWidget = juce::Component::SafePointer<Widget> (&widget)] (int resultID)
                            {
                                if (auto* target = safeWidget.getComponent())
                                    target->onMenuResult (resultID);
                            });
    }

    static juce::PopupMenu::Options optionsFor (juce::Component& widget);
};
}
