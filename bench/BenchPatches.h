#pragma once

#include "Processor/VYRNAudioProcessor.h"

#include <string>
#include <vector>

namespace vyrn::bench
{
// A benchmark patch: parameter settings in real units plus the notes it holds.
struct Patch
{
    std::string name;
    std::vector<std::pair<const char*, float>> settings;
    int heldNotes = 0;                 // a chord of this many notes, held throughout
    double retriggerSeconds = 0.0;     // > 0: a new chord of heldNotes every this many seconds
};

std::vector<Patch> standardPatches();
Patch heavyVirtualAnalog (int voices);

void applyPatch (VYRNAudioProcessor& processor, const Patch& patch);

// Fills midi with the patch's note events that fall in [start, start + numSamples).
void addNoteEvents (const Patch& patch, juce::int64 start, int numSamples, double sampleRate, juce::MidiBuffer& midi);
}
