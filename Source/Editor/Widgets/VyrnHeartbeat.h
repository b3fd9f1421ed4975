#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A green light whose brightness follows the output level, with a short colour-split pulse
// every 6 to 14 seconds.
class VyrnHeartbeat : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::Timer
{
public:
    // levelSource: the linear output peak; empty counts as silence.
    explicit VyrnHeartbeat (std::function<float()> levelSource);
    ~VyrnHeartbeat() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Milliseconds until the next pulse: 6000 to 13999, uniformly drawn.
    static int nextBeatInterval();

    // The pulse times come from a monotonic millisecond clock, so a wall clock set back never
    // freezes or strobes the pulse. A test may hand in its own clock; the next pulse is then
    // scheduled against it.
    void setClock (std::function<juce::int64()> millisecondClock);

    float getLevel() const noexcept { return level; }
    bool isBeatActive() const noexcept { return beatActive; }
    juce::int64 getNextBeatMs() const noexcept { return nextBeatMs; }
    juce::int64 getBeatStartMs() const noexcept { return beatStartMs; }

    static constexpr int pulseDurationMs = 280;

private:
    juce::int64 nowMs() const;

    std::function<float()> levelSource;
    float level = 0.0f;
    bool beatActive = false;
    juce::int64 nextBeatMs = 0;
    juce::int64 beatStartMs = 0;
    std::function<juce::int64()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnHeartbeat)
};
