#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Three cycles of the chorus LFO, scrolling at its rate, as deep as its depth.
class VyrnChorusLFOVis : public juce::Component,
                         public juce::SettableTooltipClient,
                         public juce::Timer
{
public:
    explicit VyrnChorusLFOVis (juce::AudioProcessorValueTreeState& parameters);
    ~VyrnChorusLFOVis() override;

    void paint (juce::Graphics& g) override;
    // Advances the phase as if a tick took 1/30 s, then repaints.
    void timerCallback() override;

    std::atomic<float>* rateValue = nullptr;
    std::atomic<float>* depthValue = nullptr;
    float phase = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnChorusLFOVis)
};
