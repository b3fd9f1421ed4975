#include "PresetManager.h"

namespace Vyrn
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : apvts (state) {}

void PresetManager::captureDefaultState()
{
    defaultState = apvts.copyState();
}

void PresetManager::loadFactoryPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, factoryNames.size()))
        return;

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    currentFactoryIndex = index;
}
}
