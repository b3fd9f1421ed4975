#pragma once

#include "ParameterToggle.h"

// A button that switches a parameter between an off value and an on value. It counts as on at
// or above its threshold, and then shows an outline in its colour.
class VyrnToggleButton : public Vyrn::ParameterToggle
{
public:
    VyrnToggleButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      juce::Colour colour, float threshold, float offValue, float onValue);

    void paint (juce::Graphics& g) override;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnToggleButton)
};
