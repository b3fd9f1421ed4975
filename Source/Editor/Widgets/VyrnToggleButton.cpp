/*
 * Draws a parameter toggle as nothing while it is off and as a coloured rounded outline while it
 * is on. The parameter binding and thresholds are passed straight to ParameterToggle.
 */
#include "VyrnToggleButton.h"

VyrnToggleButton::VyrnToggleButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    juce::Colour colour_, float onThreshold, float valueWhenOff, float valueWhenOn)
    : ParameterToggle (tree, parameterID, onThreshold, valueWhenOff, valueWhenOn),
      colour (colour_)
{
}

void VyrnToggleButton::paint (juce::Graphics& g)
{
    if (! isOn())
        return;

    g.setColour (colour);
    // The outline is inset 1 px so the 2 px stroke, centred on its path, ends at the bounds. jmax
    // keeps the size from going negative below 2 px.
    g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                                    juce::jmax ((float) getHeight() - 2.0f, 0.0f)),
                            3.0f, 2.0f);
}
