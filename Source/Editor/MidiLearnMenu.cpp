/*
 * Builds a parameter's MIDI-learn popup and acts on its result. titleFor and mappedControllerOf
 * gather the header and the current controller, build turns them into menu items, and applyResult
 * maps the chosen ID to a MidiLearnManager call.
 */
#include "MidiLearnMenu.h"

namespace Vyrn
{
juce::String MidiLearnMenu::titleFor (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
{
    if (auto* parameter = tree.getParameter (parameterID))
        return parameter->getName (64);
    return parameterID;
}

int MidiLearnMenu::mappedControllerOf (const MidiLearnManager& midiLearn, const juce::String& parameterID)
{
    const auto& mappings = midiLearn.getParameterToCc();
    const auto entry = mappings.find (parameterID);
    return entry != mappings.end() ? entry->second : -1;
}

juce::PopupMenu MidiLearnMenu::build (const juce::String& title, int mappedController)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);

    // Any negative controller, such as the -1 of an unmapped parameter, gives only the header and
    // the learn item.
    if (mappedController < 0)
    {
        menu.addItem (learnItemId, "Learn MIDI CC");
        return menu;
    }

    menu.addItem (mappedLineItemId, "Mapped to CC " + juce::String (mappedController), false);
    menu.addSeparator();
    menu.addItem (learnItemId, "Re-Learn MIDI CC");
    menu.addItem (clearItemId, "Clear MIDI Mapping");
    return menu;
}

void MidiLearnMenu::applyResult (int result, MidiLearnManager& midiLearn, const juce::String& parameterID)
{
    // Learn and Re-Learn share learnItemId, so both simply arm learning again.
    if (result == learnItemId)
        midiLearn.armLearning (parameterID);
    else if (result == clearItemId)
        midiLearn.removeMapping (parameterID);
}
}
