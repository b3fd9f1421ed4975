#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vyrn
{
// The header's settings menu. The identifiers are not in display order.
class SettingsMenu
{
public:
    static constexpr int aboutItemId = 1;
    static constexpr int midiLearnItemId = 2; // shown greyed out, never chosen
    static constexpr int resetToInitItemId = 3;
    static constexpr int showTooltipsItemId = 4;

    static juce::PopupMenu build (bool tooltipsShown);
};
}
