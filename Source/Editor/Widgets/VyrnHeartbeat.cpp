/*
 * A 33 ms timer reads the level source, follows rises at once, decays by 10 % per tick, and starts
 * a pulse when the clock passes nextBeatMs. Each pulse schedules the next one 6 to 14 s later.
 * paint turns the level into a brightness of 0.25..1 for a centred green circle. While a pulse
 * runs, paint adds pink and cyan copies that close in over pulseDurationMs, and ends the pulse
 * once that time has passed. All times come from nowMs, which uses an injected clock when one is
 * set.
 */
#include "VyrnHeartbeat.h"

#include <cmath>

VyrnHeartbeat::VyrnHeartbeat (std::function<float()> source)
    : levelSource (std::move (source))
{
    // The pulse's colour copies start 2.5 px to each side and would overhang a small light;
    // painting stays clipped to the bounds so nothing is left behind outside them.
    nextBeatMs = nowMs() + nextBeatInterval();
    startTimer (33);
}

VyrnHeartbeat::~VyrnHeartbeat()
{
    stopTimer();
}

int VyrnHeartbeat::nextBeatInterval()
{
    // nextInt(8000) gives 0..7999, so the interval runs from 6000 to 13999 ms.
    return juce::Random::getSystemRandom().nextInt (8000) + 6000;
}

void VyrnHeartbeat::setClock (std::function<juce::int64()> millisecondClock)
{
    clock = std::move (millisecondClock);
    // Reschedules against the new clock, so the next pulse is measured on the same timeline it
    // will be checked against.
    nextBeatMs = nowMs() + nextBeatInterval();
}

juce::int64 VyrnHeartbeat::nowMs() const
{
    if (clock)
        return clock();
    return (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

void VyrnHeartbeat::timerCallback()
{
    auto v = levelSource ? levelSource() : 0.0f;
    // An infinite or NaN peak would hold the light full forever.
    if (! std::isfinite (v))
        v = 0.0f;

    // A peak hold with decay: a level of 1 followed by silence reads 0.9, 0.81 and so on over
    // later ticks.
    level = v > level ? v : level * 0.9f;

    const auto now = nowMs();
    // While a pulse is showing, a beat that falls due waits; nextBeatMs is always counted from the
    // start of a pulse.
    if (! beatActive && now >= nextBeatMs)
    {
        beatActive = true;
        beatStartMs = now;
        nextBeatMs = now + nextBeatInterval();
    }

    repaint();
}

void VyrnHeartbeat::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // A level of 0.5 or more gives full brightness 1, and silence still shows 0.25.
    const auto brightness = juce::jlimit (0.0f, 0.75f, level * 1.5f) + 0.25f;

    // The diameter is 80 % of the shorter side.
    const auto d = juce::jmin (w, h) * 0.4f * 2.0f;
    const auto x = (w - d) * 0.5f;
    const auto y = (h - d) * 0.5f;
    const juce::Colour green (0xff17e906);

    g.reduceClipRegion (getLocalBounds());

    if (beatActive)
    {
        const auto elapsed = nowMs() - beatStartMs;
        // The pulse ends in paint rather than in the timer, so it clears on the first paint after
        // 280 ms.
        if (elapsed >= pulseDurationMs)
        {
            beatActive = false;
        }
        else
        {
            const auto t = (float) elapsed / (float) pulseDurationMs;
            // The copies start 2.5 px to each side and meet at the centre as t reaches 1; at 140
            // ms the offset is 1.25 px.
            const auto offset = (1.0f - t) * 2.5f;
            const auto splitAlpha = brightness * 0.9f;

            g.setColour (juce::Colour (0xffff0040).withAlpha (splitAlpha));
            g.fillEllipse (x - offset, y, d, d);
            g.setColour (juce::Colour (0xff00ffd5).withAlpha (splitAlpha));
            g.fillEllipse (x + offset, y, d, d);
            g.setColour (green.withAlpha (brightness));
            g.fillEllipse (x, y, d, d);
            return;
        }
    }

    g.setColour (green.withAlpha (brightness));
    g.fillEllipse (x, y, d, d);
}
