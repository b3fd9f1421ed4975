/*
 * Declares an oscilloscope that reads samples through callbacks and repaints on a timer. scopeSize
 * sets how many slots one paint walks, and margin sets the empty border around the trace.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The output's last 1024 samples, oldest at the left, inside a 30-pixel margin.
class VyrnOscilloscope : public juce::Component,
                         public juce::SettableTooltipClient,
                         public juce::Timer
{
public:
    VyrnOscilloscope (std::function<int()> writeIndexSource, std::function<float (int)> sampleSource);
    ~VyrnOscilloscope() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Kept on every side, so a widget no wider or taller than 60 px draws nothing.
    static constexpr int margin = 30;

    std::function<int()> writeIndexSource;
    std::function<float (int)> sampleSource;
    // Ring length walked each paint; below 2 nothing is drawn.
    int scopeSize = 1024;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnOscilloscope)
};
