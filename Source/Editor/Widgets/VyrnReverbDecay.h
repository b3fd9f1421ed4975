#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The reverb's decay envelope for the current size and damping.
class VyrnReverbDecay : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    explicit VyrnReverbDecay (juce::AudioProcessorValueTreeState& parameters);
    ~VyrnReverbDecay() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Decay rate of the drawn envelope e^(-k t) over the view's width.
    static float decayRate (float size, float damping) noexcept;

    std::atomic<float>* sizeValue = nullptr;
    std::atomic<float>* dampingValue = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnReverbDecay)
};
