#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Vyrn
{
// Factory and user presets, the captured default state and the current preset.
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& state);

    void captureDefaultState();

    int getNumFactoryPresets() const noexcept { return factoryNames.size(); }
    juce::String getFactoryPresetName (int index) const { return factoryNames[index]; }
    int getCurrentFactoryIndex() const noexcept { return currentFactoryIndex; }
    void loadFactoryPreset (int index);

private:
    juce::AudioProcessorValueTreeState& apvts;
    juce::ValueTree defaultState;
    juce::StringArray factoryNames { "INIT" };
    int currentFactoryIndex = 0;
};
}
