#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The delay's echoes over a fixed 2000 ms axis: left channel on the upper row, right on the
// lower, each tap as loud as the feedback leaves it.
class VyrnDelayTaps : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::Timer
{
public:
    explicit VyrnDelayTaps (juce::AudioProcessorValueTreeState& parameters);
    ~VyrnDelayTaps() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr float axisLengthMs = 2000.0f;

    // The delay times the engine uses now, in ms (1..2000): the synced divisions at the
    // current tempo while "delay_sync" is on, the free times otherwise.
    float getTimeLeftMs() const noexcept;
    float getTimeRightMs() const noexcept;

    std::atomic<float>* timeLValue = nullptr;
    std::atomic<float>* timeRValue = nullptr;
    std::atomic<float>* feedbackValue = nullptr;
    std::atomic<float>* syncValue = nullptr;
    std::atomic<float>* syncRateLValue = nullptr;
    std::atomic<float>* syncRateRValue = nullptr;
    // The processor's tempo, when the tree belongs to the synth's processor.
    const std::atomic<float>* tempoValue = nullptr;

private:
    float getTimeMs (const std::atomic<float>* freeTime, const std::atomic<float>* syncRate) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnDelayTaps)
};
