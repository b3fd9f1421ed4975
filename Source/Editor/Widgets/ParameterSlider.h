#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Vyrn
{
// The part knobs and envelope sliders share: a framework slider bound to one parameter through a
// slider attachment (range, skew and double-click default included, one gesture per drag),
// labelled with the parameter's name and ID. Right-click presses are left to the editor's
// MIDI-learn menu; with an unknown parameter ID the slider stays unbound and ignores the mouse.
// (juce::Slider is already a tooltip client.)
class ParameterSlider : public juce::Slider
{
public:
    ~ParameterSlider() override;

    bool isBound() const noexcept { return attachment != nullptr; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

protected:
    ParameterSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                     juce::Slider::SliderStyle style);

private:
    bool ignoresPress (const juce::MouseEvent& event) const;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    bool ignoringCurrentPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
}
