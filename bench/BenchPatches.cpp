/*
 * Builds the benchmark patches: each pairs named parameter settings with a count of held notes
 * and, optionally, a retrigger period in seconds. Groups of settings are concatenated with join.
 * applyPatch pushes the settings into the processor, and addNoteEvents writes the note-ons that
 * fall inside each rendered block.
 */
#include "BenchPatches.h"

namespace vyrn::bench
{
namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Values are in each parameter's own units; applyPatch maps them to 0..1 through convertTo0to1.
const Settings heavyOscillators {
    { "osc1_mode", 0 }, { "osc1_waveform", 0 }, { "osc1_unison_voices", 8 }, { "osc1_drift", 50 },
    { "osc2_mode", 0 }, { "osc2_waveform", 0 }, { "osc2_unison_voices", 8 }, { "osc2_drift", 50 },
    { "osc2_level", 0.75f }, { "osc2_semi", 7 },
    { "filter_type", 0 }, { "filter_drive", 0.5f }, { "filter_cutoff", 3000 }, { "filter_resonance", 0.3f },
    { "amp_release", 0.3f },
};

const Settings wavetableMode {
    { "osc1_mode", 1 }, { "osc2_mode", 1 }, { "osc1_wt_table", 0 }, { "osc2_wt_table", 0 },
    { "lfo1_amount", 1 }, { "lfo1_rate_free", 0.7f },
    { "modslot1_source", 1 }, { "modslot1_dest", 23 }, { "modslot1_amount", 0.5f },
    { "modslot2_source", 1 }, { "modslot2_dest", 24 }, { "modslot2_amount", 0.5f },
};

const Settings hybridExtras {
    { "sub_level", 0.5f }, { "noise_level", 0.2f }, { "ring_enabled", 1 }, { "ring_level", 0.4f },
    { "lfo2_amount", 1 }, { "lfo2_shape", 1 },
    { "modslot3_source", 2 }, { "modslot3_dest", 13 }, { "modslot3_amount", 0.3f },
    { "modslot4_source", 4 }, { "modslot4_dest", 14 }, { "modslot4_amount", 0.2f },
    { "modslot5_source", 6 }, { "modslot5_dest", 3 }, { "modslot5_amount", -0.2f },
    { "modslot6_source", 5 }, { "modslot6_dest", 9 }, { "modslot6_amount", 0.2f },
    { "modslot7_source", 11 }, { "modslot7_dest", 5 }, { "modslot7_amount", 0.5f },
    { "modslot8_source", 10 }, { "modslot8_dest", 25 }, { "modslot8_amount", 0.3f },
};

const Settings allEffects {
    { "drive_bypass", 0 }, { "drive_amount", 0.4f }, { "drive_mix", 0.7f },
    { "chorus_bypass", 0 }, { "chorus_mix", 0.4f }, { "chorus_voices", 4 },
    { "delay_bypass", 0 }, { "delay_mix", 0.3f }, { "delay_feedback", 0.5f }, { "delay_ping_pong", 1 },
    { "reverb_bypass", 0 }, { "reverb_mix", 0.3f }, { "reverb_size", 0.7f },
};

// Keeps every entry in order, duplicates included; since applyPatch sets them in turn, a later
// part's value for the same ID wins.
Settings join (std::initializer_list<const Settings*> parts)
{
    Settings all;
    for (auto* part : parts)
        all.insert (all.end(), part->begin(), part->end());
    return all;
}
}

Patch heavyVirtualAnalog (int voices)
{
    // The name carries the voice count, e.g. 4 gives "P2x4".
    return { "P2x" + std::to_string (voices), heavyOscillators, voices };
}

std::vector<Patch> standardPatches()
{
    // P0 has no settings and no notes, so addNoteEvents adds nothing for it.
    const Settings init { { "osc1_waveform", 0 }, { "osc1_unison_voices", 1 }, { "osc2_level", 0 } };

    return {
        { "P0", {}, 0 },
        { "P1", init, 1 },
        { "P2", heavyOscillators, 1 },
        { "P3", join ({ &heavyOscillators, &wavetableMode }), 1 },
        { "P4", heavyOscillators, 16 },
        { "P5", join ({ &heavyOscillators, &wavetableMode, &hybridExtras }), 16 },
        { "P6", join ({ &heavyOscillators, &wavetableMode, &hybridExtras, &allEffects }), 16 },
        { "Storm", heavyOscillators, 16, 0.1 },
    };
}

void applyPatch (VYRNAudioProcessor& processor, const Patch& patch)
{
    // An ID the processor does not know is skipped without error.
    for (auto& [id, value] : patch.settings)
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void addNoteEvents (const Patch& patch, juce::int64 start, int numSamples, double sampleRate, juce::MidiBuffer& midi)
{
    if (patch.heldNotes == 0)
        return;

    // Notes spread over four octaves from C2, so chords don't collapse onto one pitch.
    auto noteNumber = [] (int i, int round) { return 36 + (i * 3 + round * 5) % 48; };

    // Without a retrigger period the notes start once, in the block that begins at sample 0, and
    // are held from then on.
    if (patch.retriggerSeconds <= 0.0)
    {
        if (start == 0)
            for (int i = 0; i < patch.heldNotes; ++i)
                midi.addEvent (juce::MidiMessage::noteOn (1, noteNumber (i, 0), (juce::uint8) 100), 0);
        return;
    }

    // The period in samples is truncated, e.g. 0.1 s at 48000 Hz gives 4800.
    const auto period = (juce::int64) (patch.retriggerSeconds * sampleRate);
    // Starts at the first multiple of the period at or after start, e.g. start 5000 and period
    // 4800 give 9600, at offset 4600 in the block.
    for (auto t = ((start + period - 1) / period) * period; t < start + numSamples; t += period)
    {
        // The round number shifts the chord on each retrigger: note 0 in round 2 is 36 + 10 = 46.
        const int round = (int) (t / period);
        for (int i = 0; i < patch.heldNotes; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, noteNumber (i, round), (juce::uint8) 100), (int) (t - start));
    }
}
}
