#pragma once

#include "ParameterSlider.h"

// A rotary knob: a pointer picture turned from -150 degrees (minimum) to +150 degrees (maximum)
// about the knob's centre. The scale is part of the background.
class VyrnKnob : public Vyrn::ParameterSlider
{
public:
    VyrnKnob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::Image* indicatorImage);
    ~VyrnKnob() override;

    void paint (juce::Graphics& g) override;

    // The pointer's angle in radians for the current value, clockwise from straight up.
    float getPointerAngle();

private:
    const juce::Image* indicatorImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnKnob)
};
