#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the editor's tooltips: a light rounded box below and to the right of the mouse.
class VyrnTooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VyrnTooltipLookAndFeel();

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    // Makes window draw with this look-and-feel. The window is made non-opaque, so the rounded
    // corners show the editor behind it rather than black.
    void installOn (juce::TooltipWindow& window);

    static juce::Font tooltipFont();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnTooltipLookAndFeel)
};
