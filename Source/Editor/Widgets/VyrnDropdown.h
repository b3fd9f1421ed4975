#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A text field showing the current item of a choice; a click opens a menu of all items.
class VyrnDropdown : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    VyrnDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::StringArray items);
    ~VyrnDropdown() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The menu a click opens: item ID i + 1 for item i, the current one ticked.
    juce::PopupMenu buildMenu() const;

    // What a menu pick does: ID > 0 writes item ID - 1; 0 (dismissed) does nothing.
    void onMenuResult (int resultID);

    float getValue() const noexcept { return value; }

    // The item shown for the current value; empty when the value lies outside the list.
    juce::String getDisplayedText() const;

    // Where the text and the chevron go, inside a 4-pixel margin on either side.
    juce::Rectangle<int> getTextArea() const;
    juce::Rectangle<int> getArrowArea() const;

private:
    void onParameterChanged (float newValue);
    void showMenu();

    juce::StringArray items;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnDropdown)
};
