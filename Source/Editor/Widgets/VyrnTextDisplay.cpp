/*
 * Shows one line of text pulled from a source function. The constructor reads the text once and
 * starts a polling timer. Each tick reads it again and repaints only when it has changed. paint
 * draws the cached text, and a press is passed on to onClick.
 */
#include "VyrnTextDisplay.h"

#include "Editor/Fonts.h"

VyrnTextDisplay::VyrnTextDisplay (std::function<juce::String()> source, juce::Colour textColour, float height,
                                  int refreshRateHz)
    : textSource (std::move (source)), colour (textColour), fontHeight (height)
{
    // The text shows before the first tick.
    if (textSource)
        currentText = textSource();

    // The interval is in whole milliseconds, so 30 Hz gives 1000 / 30 = 33 ms between polls.
    if (refreshRateHz >= 1)
        startTimer (1000 / refreshRateHz);
}

VyrnTextDisplay::~VyrnTextDisplay()
{
    // Polling stops before the members go, so no late tick calls textSource on a half-destroyed
    // display.
    stopTimer();
}

void VyrnTextDisplay::timerCallback()
{
    if (! textSource)
        return;

    auto text = textSource();
    if (text != currentText)
    {
        currentText = std::move (text);
        repaint();
    }
}

void VyrnTextDisplay::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.setFont (Vyrn::Fonts::mono (fontHeight, juce::Font::bold));
    // Preset and wavetable names can be long: squeeze a little before shortening.
    Vyrn::Fonts::drawFittedName (g, currentText, getLocalBounds(), juce::Justification::centred);
}

void VyrnTextDisplay::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
