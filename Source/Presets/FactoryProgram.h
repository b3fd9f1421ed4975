#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Vyrn
{
class PresetManager;

// One named factory sound: the default state, then its own parameter values.
struct FactoryProgram
{
    // One parameter value in real units: a choice as its label index, a bool as 0 or 1.
    // Mod-slot sets build their ID from the slot number.
    struct Set
    {
        const char* id;
        juce::String (*slotId) (int slot);
        int slot;
        float value;

        juce::String parameterId() const { return slotId != nullptr ? slotId (slot) : juce::String (id); }
    };

    const char* name;
    const char* category;
    std::vector<Set> sets;

    // Resets every parameter to the captured default state, then makes the sets in order.
    void applyTo (PresetManager& manager) const;

    // The 30 named programs in factory-list order: ten each of "Bass", "Pad" and "Lead".
    static const std::vector<FactoryProgram>& all();
};
}
