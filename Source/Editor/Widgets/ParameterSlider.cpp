#include "ParameterSlider.h"

#include "ParameterBinding.h"

namespace Vyrn
{
ParameterSlider::ParameterSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                  juce::Slider::SliderStyle style)
{
    setSliderStyle (style);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    if (auto* parameter = ParameterBinding::find (tree, parameterID))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterID, *this);
        ParameterBinding::label (*this, *this, parameter);
    }
}

ParameterSlider::~ParameterSlider()
{
    // Stop listening to the parameter before the slider it drives goes away.
    attachment.reset();
}

bool ParameterSlider::ignoresPress (const juce::MouseEvent& event) const
{
    return ! isBound() || ParameterBinding::isPopupMenuPress (event);
}

void ParameterSlider::mouseDown (const juce::MouseEvent& event)
{
    // A right press goes to the editor's MIDI-learn menu only: starting a drag here would open
    // a gesture and move the value under the menu.
    ignoringCurrentPress = ignoresPress (event);

    if (! ignoringCurrentPress)
        juce::Slider::mouseDown (event);
}

void ParameterSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! ignoringCurrentPress)
        juce::Slider::mouseDrag (event);
}

void ParameterSlider::mouseUp (const juce::MouseEvent& event)
{
    if (! ignoringCurrentPress)
        juce::Slider::mouseUp (event);

    ignoringCurrentPress = false;
}

void ParameterSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! ignoresPress (event))
        juce::Slider::mouseDoubleClick (event);
}

void ParameterSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (isBound())
        juce::Slider::mouseWheelMove (event, wheel);
    else
        juce::Component::mouseWheelMove (event, wheel);
}
}
