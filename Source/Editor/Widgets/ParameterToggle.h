#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Vyrn
{
// The part the on/off widgets share: a parameter bound and labelled like any parameter widget,
// on at or above a threshold, and a click that writes the off value while on and the on value
// while off. Right presses are left to the editor's MIDI-learn menu; with an unknown parameter ID
// it stays unbound, off and inert. Each widget draws its on state in its own way.
class ParameterToggle : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    ~ParameterToggle() override;

    void mouseDown (const juce::MouseEvent& event) override;

    float getValue() const noexcept { return value; }
    bool isOn() const;

protected:
    ParameterToggle (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                     float threshold, float offValue, float onValue);

private:
    void onParameterChanged (float newValue);

    juce::RangedAudioParameter* parameter;
    float threshold;
    float offValue;
    float onValue;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterToggle)
};
}
