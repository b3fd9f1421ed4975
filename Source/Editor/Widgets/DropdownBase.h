#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Vyrn
{
// What both drop-downs share: a choice parameter bound and labelled like any parameter widget,
// a click opening the menu of names with the current one ticked, and the pick written back.
// Each drop-down draws its current item in its own way.
class DropdownBase : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    ~DropdownBase() override;

    void mouseDown (const juce::MouseEvent& event) override;

    // The menu a click opens: item ID i + 1 for name i, the current one ticked.
    juce::PopupMenu buildMenu() const;

    // What a menu pick does: ID > 0 writes item ID - 1; 0 (dismissed) does nothing.
    void onMenuResult (int resultID);

    float getValue() const noexcept { return value; }

protected:
    DropdownBase (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::StringArray names);

    bool isBound() const noexcept { return attachment != nullptr; }
    const juce::StringArray& getNames() const noexcept { return names; }

private:
    void onParameterChanged (float newValue);
    void showMenu();

    juce::StringArray names;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownBase)
};
}
