#include "VyrnABIndicator.h"

VyrnABIndicator::VyrnABIndicator (std::function<bool()> source)
    : stateSource (std::move (source))
{
    // Clicks belong to the A/B button beneath. The B bar would reach 2 px past the right
    // edge, so painting stays clipped to the bounds: an overhang would never be cleared.
    setInterceptsMouseClicks (false, false);
    startTimer (100);
}

VyrnABIndicator::~VyrnABIndicator()
{
    stopTimer();
}

void VyrnABIndicator::timerCallback()
{
    const bool a = stateSource ? stateSource() : true;
    if (a != showsA)
    {
        showsA = a;
        repaint();
    }
}

void VyrnABIndicator::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto x = showsA ? 0.0f : w * 0.5f + 2.0f;

    g.reduceClipRegion (getLocalBounds());
    g.setColour (juce::Colour (0xffff0000));
    g.fillRect (juce::Rectangle<float> (x, h - 2.0f, w * 0.5f, 2.0f));
}
