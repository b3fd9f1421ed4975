#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Shows a modulation slot's source and picks it from a menu of the sources.
// With an unknown parameter ID it is inert: it shows its title and ignores clicks.
class VyrnModSource : public juce::Component,
                      public juce::SettableTooltipClient
{
public:
    VyrnModSource (juce::AudioProcessorValueTreeState& parameters, const juce::String& sourceParameterID,
                   juce::StringArray names, juce::String title);
    ~VyrnModSource() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The pick menu, built apart from showing it.
    juce::PopupMenu createMenu() const;
    // A menu result: ID n > 0 writes source n - 1 as one complete gesture; 0 (dismissed) does nothing.
    void onMenuResult (int resultId);

    // Shows a built menu and hands its result to the handler. By default an asynchronous popup
    // at the mouse, targeted at this widget; tests replace it, as menus need a display.
    std::function<void (juce::PopupMenu, std::function<void (int)>)> presentMenu;

    juce::String getDisplayText() const;
    float getValue() const noexcept { return value; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    void onParameterChanged (float newValue);
    void showMenu();

    juce::StringArray names;
    juce::String title;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnModSource)
};
