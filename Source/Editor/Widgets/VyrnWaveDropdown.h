#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// A choice shown as a picture of its current item; a click opens a menu of the item names.
class VyrnWaveDropdown : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    // images holds one picture per name (entries may be null); the pictures stay the caller's.
    VyrnWaveDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      const juce::StringArray& names, const std::vector<const juce::Image*>& images);
    ~VyrnWaveDropdown() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The menu a click opens: item ID i + 1 for name i, the current one ticked.
    juce::PopupMenu buildMenu() const;

    // What a menu pick does: ID > 0 writes item ID - 1; 0 (dismissed) does nothing.
    void onMenuResult (int resultID);

    float getValue() const noexcept { return value; }

    // The picture drawn for the current value, or null when none is.
    const juce::Image* getCurrentImage() const;

private:
    void onParameterChanged (float newValue);
    void showMenu();

    juce::StringArray names;
    std::vector<const juce::Image*> images;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnWaveDropdown)
};
