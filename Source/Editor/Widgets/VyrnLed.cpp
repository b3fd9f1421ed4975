/*
 * Shows an on/off parameter as a lamp. ParameterToggle handles the binding and the clicks; this
 * class only paints.
 */
#include "VyrnLed.h"

VyrnLed::VyrnLed (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::Colour colour_)
    : ParameterToggle (tree, parameterID, 0.5f, 0.0f, 1.0f),
      colour (colour_)
{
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
    // The inner dot is inset a quarter of the width from the left and top and is half the width
    // across. Its height also derives from the width, so it is centred only in a square component.
    g.fillEllipse (width * 0.25f, width * 0.25f, juce::jmax (width * 0.5f, 0.0f), juce::jmax (height - width * 0.5f, 0.0f));
}
