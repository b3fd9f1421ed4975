#pragma once

#include "ParameterToggle.h"

// A lamp for an on/off parameter: a soft glow with a bright dot while on; a click switches it.
class VyrnLed : public Vyrn::ParameterToggle
{
public:
    VyrnLed (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::Colour colour);

    void paint (juce::Graphics& g) override;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnLed)
};
