#pragma once

#include "DropdownBase.h"

// A text field showing the current item of a choice; a click opens a menu of all items.
class VyrnDropdown : public Vyrn::DropdownBase
{
public:
    VyrnDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::StringArray items);

    void paint (juce::Graphics& g) override;

    // The item shown for the current value; empty when the value lies outside the list.
    juce::String getDisplayedText() const;

    // Where the text and the chevron go, inside a 4-pixel margin on either side.
    juce::Rectangle<int> getTextArea() const;
    juce::Rectangle<int> getArrowArea() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnDropdown)
};
