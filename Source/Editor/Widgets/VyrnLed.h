#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A lamp for an on/off parameter: a soft glow with a bright dot while on; a click switches it.
class VyrnLed : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    VyrnLed (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::Colour colour);
    ~VyrnLed() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    float getValue() const noexcept { return value; }
    bool isOn() const;

private:
    void onParameterChanged (float newValue);

    juce::Colour colour;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnLed)
};
