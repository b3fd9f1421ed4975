/*
 * Builds the header's settings popup afresh on each call, with the tooltip item ticked from the
 * flag passed in; results are matched against the class's item identifiers.
 */
#include "SettingsMenu.h"

namespace Vyrn
{
juce::PopupMenu SettingsMenu::build (bool tooltipsShown)
{
    juce::PopupMenu menu;
    menu.addItem (aboutItemId, "About VYRN");
    menu.addItem (midiLearnItemId, "MIDI Learn (coming soon)", false);
    menu.addSeparator();
    menu.addItem (showTooltipsItemId, "Show Tooltips", true, tooltipsShown);
    menu.addSeparator();
    menu.addItem (resetToInitItemId, "Reset to Init");
    return menu;
}
}
