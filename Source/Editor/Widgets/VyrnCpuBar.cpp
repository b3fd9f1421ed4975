/*
 * Polls a load callback every 100 ms and smooths the readings. paint draws a bar whose width is
 * the smoothed load clamped to 0..1, coloured by threshold.
 */
#include "VyrnCpuBar.h"

#include <cmath>

VyrnCpuBar::VyrnCpuBar (std::function<float()> source)
    : loadSource (std::move (source))
{
    startTimer (100);
}

VyrnCpuBar::~VyrnCpuBar()
{
    stopTimer();
}

void VyrnCpuBar::timerCallback()
{
    auto load = loadSource ? loadSource() : 0.0f;
    // A non-finite reading would stick in the smoothing forever.
    if (! std::isfinite (load))
        load = 0.0f;

    // Each tick keeps 70 % of the old value, so a jump from 0 to 1 reads 0.3, 0.51 and 0.657 over
    // three ticks.
    smoothedLoad = 0.7f * smoothedLoad + 0.3f * load;
    repaint();
}

void VyrnCpuBar::paint (juce::Graphics& g)
{
    const auto f = juce::jlimit (0.0f, 1.0f, smoothedLoad);
    const auto barWidth = (float) getWidth() * f;
    // Under half a pixel nothing is drawn, which also covers zero load and zero width.
    if (barWidth <= 0.5f)
        return;

    // The 0.5 and 0.8 thresholds pick green, yellow or red; a load of 0.6, for example, is yellow.
    const auto colour = f < 0.5f ? juce::Colour (0xd917e906)
                      : f < 0.8f ? juce::Colour (0xd9fff200)
                                 : juce::Colour (0xd9ff0000);
    g.setColour (colour);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, barWidth, (float) getHeight()));
}
