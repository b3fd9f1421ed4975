#pragma once

#include "ParamIDs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace Vyrn
{
enum class ParamKind { Float, Int, Bool, Choice };

enum class ChoiceList
{
    None, oscModes, oscWaves, warpModes, subWaves, noiseColours, filterTypes, envelopeCurves,
    lfoShapes, syncDivisions, modSources, modDestinations, voiceModes, glideModes, driveTypes
};

// One row of the parameter table.
struct ParameterSpec
{
    const char* id;
    const char* name;
    ParamKind kind;
    float minimum, maximum;
    float centre;          // 0 for a linear range
    float defaultValue;    // real units; the label index for a choice
    ChoiceList choices;
};

const std::array<ParameterSpec, numParameters>& parameterSpecs();
const ParameterSpec& parameterSpec (ParamIndex index);

// Choice lists, each built afresh; the engine and the editor rely on their index order.
juce::StringArray oscModeChoices();
juce::StringArray oscWaveChoices();
juce::StringArray warpModeChoices();
juce::StringArray subWaveChoices();
juce::StringArray noiseColorChoices();
juce::StringArray filterTypeChoices();
juce::StringArray envelopeCurveChoices();
juce::StringArray lfoShapeChoices();
juce::StringArray syncDivisionChoices();
juce::StringArray modSourceChoices();
juce::StringArray modDestinationChoices();
juce::StringArray voiceModeChoices();
juce::StringArray glideModeChoices();
juce::StringArray driveTypeChoices();
juce::StringArray choiceLabels (ChoiceList list);

// A range from start to end whose normalised middle sits at centre.
juce::NormalisableRange<float> rangeWithCentre (float start, float end, float centre);

// The range a Float row's parameter is created with: skewed about its centre, or linear.
juce::NormalisableRange<float> floatParameterRange (const ParameterSpec& spec);

using ParameterLayout = juce::AudioProcessorValueTreeState::ParameterLayout;

ParameterLayout createParameterLayout();

// Group builders: each appends its rows of the table, in table order.
void addOscillatorParameters (ParameterLayout& layout, const juce::String& idPrefix, int n);
void addEnvelopeParameters (ParameterLayout& layout, const char* attackID, const char* decayID,
                            const char* sustainID, const char* releaseID, const char* velocityID,
                            const char* curveID);
void addLfoParameters (ParameterLayout& layout, const juce::String& idPrefix, int n);
}
