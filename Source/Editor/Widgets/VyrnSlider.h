#pragma once

#include "ParameterSlider.h"

// A vertical envelope slider: a thumb picture centred where the slider maps its value, with the
// track filled green from the thumb's top edge down to the bottom.
class VyrnSlider : public Vyrn::ParameterSlider
{
public:
    VyrnSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::Image* thumbImage);
    ~VyrnSlider() override;

    void paint (juce::Graphics& g) override;

    // Where the thumb's top edge is drawn for the current value, in component coordinates.
    float getThumbTop() const;

private:
    const juce::Image* thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnSlider)
};
