#pragma once

#include "DropdownBase.h"

#include <vector>

// A choice shown as a picture of its current item; a click opens a menu of the item names.
class VyrnWaveDropdown : public Vyrn::DropdownBase
{
public:
    // images holds one picture per name (entries may be null); the pictures stay the caller's.
    VyrnWaveDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      const juce::StringArray& names, const std::vector<const juce::Image*>& images);

    void paint (juce::Graphics& g) override;

    // The picture drawn for the current value, or null when none is.
    const juce::Image* getCurrentImage() const;

private:
    std::vector<const juce::Image*> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnWaveDropdown)
};
