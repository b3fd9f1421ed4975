#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One colour zone of the output meter: a bar filling from minDb to maxDb, with a fast attack
// and a release of 0.88 per tick. Three side by side read as one bar.
class VyrnMeter : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::Timer
{
public:
    VyrnMeter (std::function<float()> levelSource, float minDb, float maxDb, juce::Colour colour);
    ~VyrnMeter() override;

    void paint (juce::Graphics& g) override;
    // Takes the next level (linear), then repaints; does nothing without a level source.
    void timerCallback() override;

    static constexpr float releasePerTick = 0.88f;

    // How much of the width the bar fills at the current level, 0..1.
    float getFillFraction() const noexcept;

    std::function<float()> levelSource;
    float level = 0.0f;
    float minDb = -30.0f;
    float maxDb = 0.0f;
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnMeter)
};
