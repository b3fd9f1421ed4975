#pragma once

namespace Vyrn
{
// One slot of the modulation matrix, as configured by its three parameters.
struct ModSlot
{
    int source = 0;        // index into modSourceChoices(), 0 is "Off"
    int destination = 0;   // index into modDestinationChoices(), 0 is "Off"
    float amount = 0.0f;   // -1..1, used as read
};

// Source indices, in the order of modSourceChoices().
namespace ModSource
{
    enum : int
    {
        off, lfo1, lfo2, ampEnv, filterEnv, modEnv, velocity, aftertouch, modWheel, pitchBend, note, random,
        count
    };
}

// Destination indices, in the order of modDestinationChoices(). The per-slot
// destinations sit in pairs: slot 1 first, slot 2 one index later.
namespace ModDestination
{
    enum : int
    {
        off,
        osc1Pitch, osc2Pitch, osc1Level, osc2Level, osc1Pan, osc2Pan, osc1PulseWidth, osc2PulseWidth,
        osc1Detune, osc2Detune, subLevel, noiseLevel,
        filterCutoff, filterResonance, filterDrive, filterEnvAmount,
        lfo1Amount, lfo2Amount, lfo1Rate, lfo2Rate, masterVolume, masterPan,
        osc1WtPosition, osc2WtPosition, osc1WarpAmount, osc2WarpAmount,
        count
    };
}
}
