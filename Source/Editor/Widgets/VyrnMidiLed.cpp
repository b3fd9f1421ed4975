/*
 * A green dot that lights while its activity callback reports true, polled on a timer and
 * repainted only when the answer changes.
 */
#include "VyrnMidiLed.h"

VyrnMidiLed::VyrnMidiLed (std::function<bool()> source)
    : activitySource (std::move (source))
{
    // Polled about 15 times a second.
    startTimer (66);
}

VyrnMidiLed::~VyrnMidiLed()
{
    stopTimer();
}

void VyrnMidiLed::timerCallback()
{
    const bool active = activitySource ? activitySource() : false;
    if (active != lit)
    {
        lit = active;
        repaint();
    }
}

void VyrnMidiLed::paint (juce::Graphics& g)
{
    if (! lit)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0x6617e906));
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (juce::Colour (0xff17e906));
    // For a square widget the inner dot is half size and centred, e.g. 6 by 6 at (3, 3) in a 12 by
    // 12 widget.
    g.fillEllipse (w * 0.25f, w * 0.25f, juce::jmax (0.0f, w * 0.5f), juce::jmax (0.0f, h - w * 0.5f));
}
