#pragma once

#include "PresetFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace Vyrn
{
// Factory and user presets, the captured default state and the current preset.
// Everything here runs on the message thread.
class PresetManager
{
public:
    struct FactoryPreset
    {
        juce::String name;
        juce::String category; // "Init", "Bass", "Pad", "Lead" or "File"
        std::function<void (PresetManager&)> apply;
    };

    struct UserPreset
    {
        juce::String name;
        juce::File file;
    };

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);

    // Copies the parameter tree as it is now; called once, while every parameter holds its default.
    void captureDefaultState();
    void resetToInit();

    // An index outside the factory list changes nothing; previous and next wrap around.
    void loadFactoryPreset (int index);
    void loadPreviousPreset();
    void loadNextPreset();

    // Sets a parameter in real units through its own range, without a change gesture.
    // An ID that names no parameter is ignored and gives false.
    bool setParameterValue (const juce::String& parameterId, float value);

    // Sets every parameter that a child of the tree names by "id" to its "value"; false
    // when no child names a parameter.
    bool applyState (const juce::ValueTree& tree);

    // Apply a preset document over the current values, without a reset; a document that
    // cannot be read changes nothing. The file's load tells why it applied nothing: the
    // file could not be read, or its document names no parameter.
    PresetFile::LoadFailure loadPresetFromFile (const juce::File& file);
    void loadPresetFromMemory (const void* data, int size);

    static juce::File getUserPresetFolder();
    void rescanUserPresets();

    // A file that cannot be read or names no parameter changes nothing, not even the
    // current name, and gives the reason; otherwise the file's name becomes the current preset.
    PresetFile::LoadFailure loadUserPresetFile (const juce::File& file);
    bool loadUserPreset (int index);

    // Writes the current parameters as a preset file (the extension fixed to ".vyrpreset").
    // Only a complete write makes it the current user preset and rescans the folder; a
    // failed one leaves the name, the list and any earlier file of that name as they were,
    // and tells why.
    juce::Result savePresetTo (const juce::File& file);

    juce::String getCurrentPresetName() const;
    int getCurrentFactoryIndex() const noexcept { return currentFactoryIndex; }

    int getNumFactoryPresets() const noexcept { return (int) factoryPresets.size(); }
    const juce::String& getFactoryPresetName (int index) const;
    const juce::String& getFactoryPresetCategory (int index) const;

    const std::vector<UserPreset>& getUserPresets() const noexcept { return userPresets; }

    static bool compareUserPresetNames (const UserPreset& a, const UserPreset& b);

private:
    void buildFactoryPresetList();
    const FactoryPreset* findFactoryPreset (int index) const;

    juce::AudioProcessorValueTreeState& apvts;
    std::vector<FactoryPreset> factoryPresets;
    std::vector<UserPreset> userPresets;
    juce::ValueTree defaultState;
    int currentFactoryIndex = 0;
    juce::String currentUserPresetName;

    static const juce::String emptyName;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
}
