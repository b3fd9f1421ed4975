#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// A value field: shows the parameter's value as red text; a click on the left half steps it down,
// on the right half up, stopping at the ends.
class VyrnStepSelector : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    // valueToText, when set, formats the value in place of the parameter's own text.
    VyrnStepSelector (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      std::function<juce::String (float)> valueToText = {});
    ~VyrnStepSelector() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    float getValue() const noexcept { return value; }

    // Called after each click that changed the value, so that the owner can follow the user's
    // choice (and nothing else: clicks at an end stop, automation and preset loads do not call it).
    std::function<void()> onValueWritten;

    // The text drawn for the current value (empty when unbound).
    juce::String getDisplayedText() const;

private:
    void onParameterChanged (float newValue);

    juce::RangedAudioParameter* parameter;
    std::function<juce::String (float)> valueToText;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnStepSelector)
};
