/*
 * Draws one level bar whose width follows a polled linear peak, converted to decibels and mapped
 * between minDb and maxDb. The timer pulls the level, applies an instant attack and a per-tick
 * release, then repaints, and paint reads only the held level.
 */
#include "VyrnMeter.h"

#include <cmath>

VyrnMeter::VyrnMeter (std::function<float()> levelSourceToUse, float minimumDb, float maximumDb, juce::Colour barColour)
    : levelSource (std::move (levelSourceToUse)),
      minDb (minimumDb),
      maxDb (maximumDb),
      colour (barColour)
{
    // About 30 polls a second; at 33 ms a tick, the 0.88 release takes a full-scale level down to
    // about 0.28 in one second.
    startTimer (33);
}

VyrnMeter::~VyrnMeter()
{
    stopTimer();
}

void VyrnMeter::timerCallback()
{
    if (! levelSource)
        return;

    // A non-finite peak reads as silence: an infinite one would hold the bar full forever.
    float v = levelSource();
    if (! std::isfinite (v))
        v = 0.0f;

    // A louder reading replaces the level at once; otherwise it shrinks by 0.88, e.g. 1.0 then
    // 0.88 then 0.774 over two quiet ticks.
    level = v > level ? v : level * releasePerTick;
    repaint();
}

float VyrnMeter::getFillFraction() const noexcept
{
    // Levels above 4 (+12 dB) read as 4.
    const float dB = level > 0.0f ? juce::jmax (20.0f * std::log10 (juce::jmin (level, 4.0f)), -80.0f) : -80.0f;
    // With minDb -30 and maxDb 0, a level of 0.1 is -20 dB and fills (-20 + 30) / 30 = one third.
    const float range = maxDb - minDb;
    // A zero, negative or NaN span has no scale, so the bar is simply full at or above maxDb and
    // empty otherwise.
    if (! (range > 0.0f))
        return dB >= maxDb ? 1.0f : 0.0f;
    return juce::jlimit (0.0f, 1.0f, (dB - minDb) / range);
}

void VyrnMeter::paint (juce::Graphics& g)
{
    const float barWidth = (float) getWidth() * getFillFraction();
    if (barWidth <= 0.0f)
        return;

    g.setColour (colour.withAlpha ((juce::uint8) 0xd9));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, barWidth, (float) getHeight()));
}
