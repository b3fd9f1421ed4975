#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A short red bar under the "A" or the "B" printed on the A/B button, showing which snapshot
// is active. It lies over the button and lets every click through to it.
class VyrnABIndicator : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    // stateSource: true while snapshot A is active; empty counts as A.
    explicit VyrnABIndicator (std::function<bool()> stateSource);
    ~VyrnABIndicator() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    bool isShowingA() const noexcept { return showsA; }

private:
    std::function<bool()> stateSource;
    bool showsA = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnABIndicator)
};
