#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A two- or three-position lever: one picture per position, a click moves it on by one.
// Its pictures may reach past its bounds, so a change repaints the area of the parent they cover.
class VyrnLever : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    // middleImage null makes a two-position lever.
    VyrnLever (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
               const juce::Image* lowImage, const juce::Image* highImage, const juce::Image* middleImage = nullptr);
    ~VyrnLever() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    int getNumPositions() const noexcept { return numPositions; }
    float getValue() const noexcept { return value; }

    // The picture shown for the current value (may be null or missing).
    const juce::Image* getCurrentImage() const;

private:
    void onParameterChanged (float newValue);
    // 0 (low), 1 (middle) or 2 (high): from the half-way marks 0.5 and 1.5, or 0.5 alone with
    // two positions, which a value set to a mark through the parameter reaches too.
    int position() const;

    juce::RangedAudioParameter* parameter;
    const juce::Image* lowImage;
    const juce::Image* highImage;
    const juce::Image* middleImage;
    int numPositions;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnLever)
};
