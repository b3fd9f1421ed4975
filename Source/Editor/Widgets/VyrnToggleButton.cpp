#include "VyrnToggleButton.h"

#include "ParameterBinding.h"

VyrnToggleButton::VyrnToggleButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    juce::Colour colour_, float threshold_, float offValue_, float onValue_)
    : colour (colour_),
      threshold (threshold_),
      offValue (offValue_),
      onValue (onValue_)
{
    auto* parameter = Vyrn::ParameterBinding::find (tree, parameterID);
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter);
}

VyrnToggleButton::~VyrnToggleButton()
{
    attachment.reset();
}

bool VyrnToggleButton::isOn() const
{
    // Any value at or above the threshold counts as on, not only the on value.
    return attachment != nullptr && value >= threshold;
}

void VyrnToggleButton::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

void VyrnToggleButton::mouseDown (const juce::MouseEvent& event)
{
    if (attachment == nullptr || Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    Vyrn::ParameterBinding::write (attachment.get(), isOn() ? offValue : onValue);
}

void VyrnToggleButton::paint (juce::Graphics& g)
{
    if (! isOn())
        return;

    g.setColour (colour);
    g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                                    juce::jmax ((float) getHeight() - 2.0f, 0.0f)),
                            3.0f, 2.0f);
}
