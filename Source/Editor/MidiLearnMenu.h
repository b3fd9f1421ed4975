#pragma once

#include "Processor/MidiLearnManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vyrn
{
// The right-click menu of a parameter widget: arm MIDI learn for its parameter, or show the
// controller mapped to it and offer to re-learn or clear it.
class MidiLearnMenu
{
public:
    static constexpr int learnItemId = 1; // "Learn MIDI CC" or "Re-Learn MIDI CC"
    static constexpr int clearItemId = 2; // "Clear MIDI Mapping"

    // "Mapped to CC n" is information only: disabled, so never chosen, but it needs an ID
    // of its own since the menu takes no item without one.
    static constexpr int mappedLineItemId = 3;

    // The parameter's name (at most 64 characters), or the ID itself when the tree has no
    // parameter of that ID.
    static juce::String titleFor (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);

    // The controller mapped to the parameter, or -1.
    static int mappedControllerOf (const MidiLearnManager& midiLearn, const juce::String& parameterID);

    static juce::PopupMenu build (const juce::String& title, int mappedController);

    // Learn arms learning for the parameter; clear removes its mapping, which saves it;
    // dismissing the menu (0) or any other result does nothing.
    static void applyResult (int result, MidiLearnManager& midiLearn, const juce::String& parameterID);
};
}
