#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The processor's load as a bar growing from the left: green, yellow from half load, red from 80 %.
class VyrnCpuBar : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::Timer
{
public:
    // loadSource: the processor's load, 0..1; empty counts as 0.
    explicit VyrnCpuBar (std::function<float()> loadSource);
    ~VyrnCpuBar() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    float getSmoothedLoad() const noexcept { return smoothedLoad; }

private:
    std::function<float()> loadSource;
    float smoothedLoad = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnCpuBar)
};
