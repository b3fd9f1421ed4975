#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One button of a group that share a choice parameter: a click selects this button's choice,
// and the selected button shows a red outline.
class VyrnChoiceButton : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    VyrnChoiceButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, int choiceIndex);
    ~VyrnChoiceButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    float getValue() const noexcept { return value; }
    bool isSelected() const;

private:
    void onParameterChanged (float newValue);

    int choiceIndex;
    juce::Colour colour { 0xffff0000 };
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnChoiceButton)
};
