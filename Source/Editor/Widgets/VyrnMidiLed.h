#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A green light while MIDI arrives.
class VyrnMidiLed : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::Timer
{
public:
    // activitySource: true while MIDI is arriving; empty counts as no activity.
    explicit VyrnMidiLed (std::function<bool()> activitySource);
    ~VyrnMidiLed() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    bool isLit() const noexcept { return lit; }

private:
    std::function<bool()> activitySource;
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnMidiLed)
};
