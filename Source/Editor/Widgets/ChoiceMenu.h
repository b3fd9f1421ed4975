#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Vyrn
{
// The pick menu of the drop-downs, the mod slots and the wavetable displays: one item per name,
// the current one ticked, placed against the widget and shown without blocking.
class ChoiceMenu
{
public:
    // Item ID i + 1 for names[i], ticked when i is the rounded value. Only the first count names
    // are listed when count is not negative; a non-empty header stands above them as a section header.
    static juce::PopupMenu build (const juce::StringArray& names, float value, int count = -1,
                                  const juce::String& header = {});

    // What a finished menu calls: hands the picked ID to widget.onMenuResult. It holds only a
    // safe pointer, so a widget deleted while its menu is open is never touched.
    template <typename Widget>
    static std::function<void (int)> resultHandlerFor (Widget& widget)
    {
        return [safeWidget = juce::Component::SafePointer<Widget> (&widget)] (int resultID)
        {
            if (auto* target = safeWidget.getComponent())
                target->onMenuResult (resultID);
        };
    }

    // Shows menu against widget without blocking; the pick arrives later through resultHandlerFor.
    template <typename Widget>
    static void showFor (Widget& widget, juce::PopupMenu menu)
    {
        menu.showMenuAsync (optionsFor (widget), resultHandlerFor (widget));
    }

    static juce::PopupMenu::Options optionsFor (juce::Component& widget);
};
}
