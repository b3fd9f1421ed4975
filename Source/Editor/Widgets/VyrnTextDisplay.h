#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A polled line of text (preset name, voice count, tempo, wavetable name). It repaints only
// when the text changes, so a fast-polled counter that stands still costs no paint.
class VyrnTextDisplay : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    // refreshRateHz below 1 polls never: the text stays what the source gave at construction.
    VyrnTextDisplay (std::function<juce::String()> textSource, juce::Colour colour, float fontHeight,
                     int refreshRateHz);
    ~VyrnTextDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    const juce::String& getCurrentText() const noexcept { return currentText; }
    juce::Colour getColour() const noexcept { return colour; }
    float getFontHeight() const noexcept { return fontHeight; }

    // Called on a press of any button; set by the owner where the display is clickable.
    std::function<void()> onClick;

private:
    std::function<juce::String()> textSource;
    juce::String currentText;
    juce::Colour colour;
    float fontHeight = 12.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnTextDisplay)
};
