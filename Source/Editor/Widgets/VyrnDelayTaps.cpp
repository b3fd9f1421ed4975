/*
 * Paints both channels' delay echoes from the tree's raw values and repaints on a 66 ms timer.
 * getTimeMs works out each channel's time, free or tempo-synced, clamped to 1..axisLengthMs.
 * paint's drawRow puts a dot at each multiple of that time, fading and shrinking it by the
 * feedback each step. The tempo is the value the processor publishes when the tree belongs to a
 * VYRNAudioProcessor, and 120 BPM otherwise.
 */
#include "VyrnDelayTaps.h"

#include "RawParameterValue.h"
#include "Processor/TempoSync.h"
#include "Processor/VYRNAudioProcessor.h"

namespace
{
// The time used when a free-time value is missing.
constexpr float missingTimeMs = 250.0f;
constexpr float defaultTempo = 120.0f;
}

VyrnDelayTaps::VyrnDelayTaps (juce::AudioProcessorValueTreeState& parameters)
    : timeLValue (parameters.getRawParameterValue ("delay_time_l")),
      timeRValue (parameters.getRawParameterValue ("delay_time_r")),
      feedbackValue (parameters.getRawParameterValue ("delay_feedback")),
      syncValue (parameters.getRawParameterValue ("delay_sync")),
      syncRateLValue (parameters.getRawParameterValue ("delay_sync_rate_l")),
      syncRateRValue (parameters.getRawParameterValue ("delay_sync_rate_r"))
{
    // Synced times follow the tempo the processor publishes.
    if (auto* synth = dynamic_cast<VYRNAudioProcessor*> (&parameters.processor))
        tempoValue = &synth->hostBpm;
    startTimer (66);
}

VyrnDelayTaps::~VyrnDelayTaps()
{
    stopTimer();
}

// Repaints on a timer rather than on parameter changes, because paint reads the atomics directly.
void VyrnDelayTaps::timerCallback()
{
    repaint();
}

float VyrnDelayTaps::getTimeMs (const std::atomic<float>* freeTime, const std::atomic<float>* syncRate) const noexcept
{
    float ms = Vyrn::readRawValue (freeTime, missingTimeMs);
    if (Vyrn::readRawValue (syncValue, 0.0f) > 0.5f)
    {
        // As the delay itself: the division at the tempo, 250 ms without a usable tempo.
        const int division = (int) (Vyrn::readRawValue (syncRate, 0.0f) + 0.5f);
        // Before conversion, the sync-rate value is rounded to the nearest division index, so 2.6
        // gives 3.
        ms = Vyrn::syncIndexToMs (division, Vyrn::readRawValue (tempoValue, defaultTempo));
    }
    // The lower bound keeps drawRow's step positive so its loop ends; the upper bound keeps the
    // first tap on the axis.
    return juce::jlimit (1.0f, axisLengthMs, ms);
}

float VyrnDelayTaps::getTimeLeftMs() const noexcept  { return getTimeMs (timeLValue, syncRateLValue); }
float VyrnDelayTaps::getTimeRightMs() const noexcept { return getTimeMs (timeRValue, syncRateRValue); }

void VyrnDelayTaps::paint (juce::Graphics& g)
{
    const auto area = juce::Rectangle<float> (4.0f, 4.0f, juce::jmax ((float) getWidth() - 8.0f, 0.0f),
                                              juce::jmax ((float) getHeight() - 8.0f, 0.0f));
    // Capped below 1 so that each tap is quieter than the one before and the row loop always ends.
    const float feedback = juce::jlimit (0.0f, 0.98f, Vyrn::readRawValue (feedbackValue, 0.3f));

    const float rowYLeft = 4.0f + area.getHeight() * 0.25f;
    const float rowYRight = 4.0f + area.getHeight() * 0.75f;

    if (area.getWidth() > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
        // Truncating the row height puts each guide line on a whole pixel, so it draws as a crisp
        // 1-pixel rule.
        g.fillRect (juce::Rectangle<float> (4.0f, (float) (int) rowYLeft, area.getWidth(), 1.0f));
        g.fillRect (juce::Rectangle<float> (4.0f, (float) (int) rowYRight, area.getWidth(), 1.0f));
    }

    auto drawRow = [&] (float rowTimeMs, float rowY)
    {
        float level = 1.0f;
        // Taps sit at t, 2t, 3t and so on until the axis end or a level of 0.01. For example, 500
        // ms with feedback 0.5 gives dots at 500, 1000 and 1500 ms with levels 1, 0.5 and 0.25.
        for (float t = rowTimeMs; t < axisLengthMs && level > 0.01f; t += rowTimeMs, level *= feedback)
        {
            const float x = 4.0f + t / axisLengthMs * area.getWidth();
            // The dot shrinks from 7 px at full level toward 2 px.
            const float size = level * 5.0f + 2.0f;
            g.setColour (juce::Colours::white.withAlpha (level));
            g.fillEllipse (x - size * 0.5f, rowY - size * 0.5f, size, size);
        }
    };

    drawRow (getTimeLeftMs(), rowYLeft);
    drawRow (getTimeRightMs(), rowYRight);
}
