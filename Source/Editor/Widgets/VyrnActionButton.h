#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An invisible click area over the background artwork that runs an action on a left press.
// A right-click is left to the editor and never runs the action.
class VyrnActionButton : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    explicit VyrnActionButton (std::function<void()> onClick);
    ~VyrnActionButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    std::function<void()> onClick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnActionButton)
};
