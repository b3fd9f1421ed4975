#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A button that switches a parameter between an off value and an on value. It counts as on at
// or above its threshold, and then shows an outline in its colour.
class VyrnToggleButton : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    VyrnToggleButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      juce::Colour colour, float threshold, float offValue, float onValue);
    ~VyrnToggleButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    float getValue() const noexcept { return value; }
    bool isOn() const;

private:
    void onParameterChanged (float newValue);

    juce::Colour colour;
    float threshold;
    float offValue;
    float onValue;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnToggleButton)
};
