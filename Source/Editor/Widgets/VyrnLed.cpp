#include "VyrnLed.h"

#include "ParameterBinding.h"

VyrnLed::VyrnLed (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::Colour colour_)
    : colour (colour_)
{
    auto* parameter = Vyrn::ParameterBinding::find (tree, parameterID);
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter);
}

VyrnLed::~VyrnLed()
{
    attachment.reset();
}

bool VyrnLed::isOn() const
{
    return attachment != nullptr && value >= 0.5f;
}

void VyrnLed::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

void VyrnLed::mouseDown (const juce::MouseEvent& event)
{
    if (attachment == nullptr || Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    Vyrn::ParameterBinding::write (attachment.get(), value >= 0.5f ? 0.0f : 1.0f);
}

void VyrnLed::paint (juce::Graphics& g)
{
    if (! isOn())
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (colour.withAlpha ((juce::uint8) 0x59));
    g.fillEllipse (0.0f, 0.0f, width, height);

    g.setColour (colour);
    g.fillEllipse (width * 0.25f, width * 0.25f, juce::jmax (width * 0.5f, 0.0f), juce::jmax (height - width * 0.5f, 0.0f));
}
