/*
 * Holds the built-in programs as lists of parameter settings and applies one of them to a
 * PresetManager. Each Set is one setting in one of two forms. The first names a parameter
 * directly. The second names a modulation-slot parameter together with a slot number. Every Set
 * carries a float value. all builds the list once and returns the same vector on every call.
 * applyTo resets the manager to its init state and then writes each listed setting in order. A
 * program's list therefore needs to hold only the parameters it moves away from init.
 */
#include "FactoryProgram.h"

#include "PresetManager.h"
#include "../Processor/ParamIDs.h"

namespace Vyrn
{
namespace
{
using namespace ParamIDs;
using Set = FactoryProgram::Set;

// These are readable values for two-state parameters. on switches on a setting such as
// ring_enabled. For the *_bypass parameters the programs use off, which takes the effect out of
// bypass: set (drive_bypass, off) brings the drive in. Both are plain floats, the same kind of
// value setParameterValue receives for every other setting.
constexpr float off = 0.0f, on = 1.0f;

// Fills the direct form of Set: the ID comes first, the slot-name field stays null and the slot is
// 0. The value is stored exactly as written, whether it is a level such as 0.85, a cutoff such as
// 220 or a choice index such as 1. Nothing here scales it to 0..1 or checks it against the
// parameter's range, so a wrong number in a list reaches the manager unchanged.
Set set (const char* id, float value)   { return { id, nullptr, 0, value }; }
// This helper and the two below it fill the slot form of Set: no direct ID, but a slot parameter
// name from ParamIDs and a slot number. parameterId() turns that pair into the ID that applyTo
// writes. For example, modSource (1, 2) is { nullptr, modSlotSource, 1, 2.0f }. A route is one
// call of each of the three helpers with the same slot number, and the programs use slots 1 and 2.
// Source and destination are indices into their choice lists, with the label in the comment beside
// each use. They are cast to float because every Set value is a float.
Set modSource (int slot, int source)    { return { nullptr, modSlotSource, slot, (float) source }; }
// The destination index for the slot, for example 13 for Filter Cutoff or 23 for OSC 1 WT Pos.
// Sharing a slot number with a modSource call is what pairs the two.
Set modDest (int slot, int destination) { return { nullptr, modSlotDest, slot, (float) destination }; }
// The depth of the route in the slot, stored as a float like every other value. The programs here
// use depths from 0.02 to 0.6, none of them negative.
Set modAmount (int slot, float amount)  { return { nullptr, modSlotAmount, slot, amount }; }
}

// Makes the manager match this program by doing a reset to init and then one setParameterValue
// call for each entry in sets, in list order. The result does not depend on whatever was loaded
// before, because every parameter outside the list takes its value from the reset. An empty list
// would leave the manager exactly at init.
void FactoryProgram::applyTo (PresetManager& manager) const
{
    // The reset has to come first. Without it, a parameter this program leaves out would keep the
    // previous program's value. For example, ring_enabled, switched on by SEGFAULT, would stay on
    // after loading NULL_BYTE, which never mentions it. The same holds for the second modulation
    // slot, which only some programs fill.
    manager.resetToInit();

    // Both forms of Set go through the same call, because parameterId() gives the ID for either
    // form. Entries are written in list order, so if a list named one parameter twice, the later
    // entry would be written last. Each value is passed on unchanged, so range handling belongs to
    // setParameterValue.
    for (const auto& s : sets)
        manager.setParameterValue (s.parameterId(), s.value);
}

// Returns the factory list, built on the first call. The function-local static is initialised only
// once, and the language makes that safe even when two threads make the first call together. The
// vector is const, so it never changes afterwards. Every caller therefore sees the same programs
// in the same order, and references into the vector stay valid until the program ends. There are
// 30 entries, each a name, a category and a setting list: ten Bass, then ten Pad, then ten Lead.
// Wavetable programs set the oscillator mode to 1 and also give a table index and a position.
const std::vector<FactoryProgram>& FactoryProgram::all()
{
    // Choice values are label indices; the label follows in a comment.
    static const std::vector<FactoryProgram> programs {
        { "TORVAL_PANIC", "Bass", {
            set (voice_mode, 1 /* Mono */), set (glide_time, 0.04f), set (osc1_waveform, 0 /* Saw */),
            set (osc1_unison_voices, 1), set (osc1_octave, -1), set (osc1_level, 0.85f), set (osc2_level, 0),
            set (sub_waveform, 2 /* Square */), set (sub_octave, -1), set (sub_level, 0.65f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 220), set (filter_resonance, 0.6f),
            set (filter_drive, 0.5f), set (amp_attack, 0.001f), set (amp_decay, 0.2f), set (amp_sustain, 0.9f),
            set (amp_release, 0.12f), set (lfo2_shape, 0 /* Sine */), set (lfo2_rate_free, 3.5f), set (lfo2_amount, 1),
            modSource (1, 2 /* LFO 2 */), modDest (1, 13 /* Filter Cutoff */), modAmount (1, 0.45f),
            set (drive_bypass, off), set (drive_amount, 0.35f), set (drive_mix, 0.5f)
        } },
        { "NULL_BYTE", "Bass", {
            set (osc1_waveform, 3 /* Sine */), set (osc1_octave, -1), set (osc1_level, 0.7f), set (osc2_level, 0),
            set (sub_waveform, 1 /* Triangle */), set (sub_octave, -1), set (sub_level, 0.85f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 600), set (filter_resonance, 0.05f),
            set (amp_attack, 0.003f), set (amp_decay, 0.25f), set (amp_sustain, 0.85f), set (amp_release, 0.18f)
        } },
        { "ROOT_ACCESS", "Bass", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 3), set (osc1_unison_detune, 12),
            set (osc1_octave, -1), set (osc1_level, 0.75f), set (osc2_waveform, 0 /* Saw */),
            set (osc2_unison_voices, 1), set (osc2_octave, -1), set (osc2_fine, 7), set (osc2_level, 0.45f),
            set (sub_level, 0.35f), set (filter_type, 1 /* LP24 */), set (filter_cutoff, 350),
            set (filter_resonance, 0.35f), set (filter_drive, 0.55f), set (filterEnv_attack, 0.002f),
            set (filterEnv_decay, 0.4f), set (filterEnv_sustain, 0.3f), set (filter_env_amount, 0.45f),
            set (amp_attack, 0.001f), set (amp_decay, 0.3f), set (amp_sustain, 0.8f), set (amp_release, 0.2f),
            set (drive_bypass, off), set (drive_amount, 0.3f), set (drive_mix, 0.4f)
        } },
        { "SEGFAULT", "Bass", {
            set (voice_mode, 1 /* Mono */), set (osc1_waveform, 1 /* Square */), set (osc1_pulse_width, 35),
            set (osc1_octave, -1), set (osc1_level, 0.7f), set (osc2_waveform, 0 /* Saw */), set (osc2_octave, -1),
            set (osc2_fine, 11), set (osc2_level, 0.55f), set (ring_enabled, on), set (ring_level, 0.4f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 480), set (filter_resonance, 0.45f),
            set (filter_drive, 0.7f), set (amp_attack, 0.001f), set (amp_decay, 0.18f), set (amp_sustain, 0.75f),
            set (amp_release, 0.1f), set (drive_bypass, off), set (drive_type, 1 /* Hard */), set (drive_amount, 0.55f),
            set (drive_mix, 0.7f)
        } },
        { "ICE_CUTTER", "Bass", {
            set (voice_mode, 1 /* Mono */), set (glide_time, 0.02f), set (osc1_mode, 1 /* Wavetable */),
            set (osc1_wt_table, 5), set (osc1_wt_position, 25), set (osc1_octave, -1), set (osc1_level, 0.8f),
            set (osc2_level, 0), set (sub_level, 0.5f), set (filter_type, 1 /* LP24 */), set (filter_cutoff, 800),
            set (filter_resonance, 0.35f), set (filter_drive, 0.3f), set (modEnv_attack, 0.001f),
            set (modEnv_decay, 0.35f), set (modEnv_sustain, 0.4f), modSource (1, 5 /* Mod Env */),
            modDest (1, 23 /* OSC 1 WT Pos */), modAmount (1, 0.5f), set (amp_attack, 0.001f), set (amp_decay, 0.25f),
            set (amp_sustain, 0.85f), set (amp_release, 0.15f)
        } },
        { "DARKNET", "Bass", {
            set (osc1_waveform, 2 /* Triangle */), set (osc1_octave, -1), set (osc1_level, 0.7f),
            set (osc2_waveform, 3 /* Sine */), set (osc2_octave, -2), set (osc2_level, 0.45f),
            set (sub_waveform, 1 /* Triangle */), set (sub_octave, -1), set (sub_level, 0.6f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 500), set (filter_resonance, 0.1f),
            set (amp_attack, 0.01f), set (amp_decay, 0.3f), set (amp_sustain, 0.8f), set (amp_release, 0.5f),
            set (lfo1_rate_free, 0.4f), set (lfo1_amount, 1), modSource (1, 1 /* LFO 1 */),
            modDest (1, 13 /* Filter Cutoff */), modAmount (1, 0.1f), set (reverb_bypass, off), set (reverb_size, 0.65f),
            set (reverb_mix, 0.22f), set (delay_bypass, off), set (delay_feedback, 0.25f), set (delay_mix, 0.18f)
        } },
        { "STACK_OVERFLOW", "Bass", {
            set (voice_mode, 1 /* Mono */), set (osc1_waveform, 3 /* Sine */), set (osc1_octave, -1),
            set (osc1_level, 0.75f), set (osc2_waveform, 1 /* Square */), set (osc2_octave, 0), set (osc2_level, 0),
            set (sub_level, 0.4f), set (filter_type, 1 /* LP24 */), set (filter_cutoff, 450),
            set (filter_resonance, 0.3f), set (filter_drive, 0.4f), set (modEnv_attack, 0.001f),
            set (modEnv_decay, 0.18f), set (modEnv_sustain, 0), modSource (1, 5 /* Mod Env */),
            modDest (1, 1 /* OSC 1 Pitch */), modAmount (1, 0.6f), set (amp_attack, 0.001f), set (amp_decay, 0.25f),
            set (amp_sustain, 0.7f), set (amp_release, 0.15f), set (drive_bypass, off), set (drive_amount, 0.3f),
            set (drive_mix, 0.4f)
        } },
        { "ROACH_MOTEL", "Bass", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 3), set (osc1_unison_detune, 18),
            set (osc1_octave, -1), set (osc1_drift, 25), set (osc1_level, 0.7f), set (osc2_level, 0),
            set (noise_color, 0 /* White */), set (noise_filter, 0.2f), set (noise_level, 0.35f), set (sub_level, 0.4f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 380), set (filter_resonance, 0.25f),
            set (filter_drive, 0.65f), set (amp_attack, 0.001f), set (amp_decay, 0.4f), set (amp_sustain, 0.85f),
            set (amp_release, 0.18f), set (drive_bypass, off), set (drive_type, 2 /* Tube */), set (drive_amount, 0.55f),
            set (drive_mix, 0.65f)
        } },
        { "PHREAK", "Bass", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 1), set (osc1_wt_position, 30),
            set (osc1_octave, -1), set (osc1_level, 0.8f), set (osc2_level, 0), set (sub_level, 0.45f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 700), set (filter_resonance, 0.25f),
            set (filter_drive, 0.4f), set (lfo1_shape, 0 /* Sine */), set (lfo1_rate_free, 0.7f), set (lfo1_amount, 1),
            modSource (1, 1 /* LFO 1 */), modDest (1, 23 /* OSC 1 WT Pos */), modAmount (1, 0.4f),
            set (amp_attack, 0.002f), set (amp_decay, 0.35f), set (amp_sustain, 0.8f), set (amp_release, 0.2f)
        } },
        { "DEAD_DROP", "Bass", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_octave, -1), set (osc1_level, 0.85f),
            set (osc2_waveform, 1 /* Square */), set (osc2_pulse_width, 50), set (osc2_octave, -1), set (osc2_fine, 5),
            set (osc2_level, 0.5f), set (sub_level, 0.35f), set (filter_type, 1 /* LP24 */), set (filter_cutoff, 600),
            set (filter_resonance, 0.4f), set (filter_drive, 0.3f), set (filterEnv_attack, 0.001f),
            set (filterEnv_decay, 0.18f), set (filterEnv_sustain, 0), set (filter_env_amount, 0.6f),
            set (amp_attack, 0.001f), set (amp_decay, 0.22f), set (amp_sustain, 0), set (amp_release, 0.1f)
        } },
        { "NETHERSCAPE", "Pad", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 7), set (osc1_unison_detune, 28),
            set (osc1_unison_spread, 85), set (osc1_drift, 35), set (osc1_level, 0.6f),
            set (osc2_waveform, 2 /* Triangle */), set (osc2_unison_voices, 5), set (osc2_octave, -1),
            set (osc2_level, 0.4f), set (filter_type, 0 /* LP12 */), set (filter_cutoff, 1800),
            set (filter_resonance, 0.08f), set (amp_attack, 1.2f), set (amp_decay, 0.4f), set (amp_sustain, 0.9f),
            set (amp_release, 3), set (filterEnv_attack, 2), set (filter_env_amount, 0.3f), set (chorus_bypass, off),
            set (chorus_rate, 0.25f), set (chorus_voices, 4), set (chorus_mix, 0.5f), set (reverb_bypass, off),
            set (reverb_size, 0.85f), set (reverb_mix, 0.35f)
        } },
        { "GHOST_PROTOCOL", "Pad", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 4), set (osc1_wt_position, 20),
            set (osc1_unison_voices, 3), set (osc1_unison_detune, 15), set (osc1_level, 0.65f),
            set (osc2_mode, 1 /* Wavetable */), set (osc2_wt_table, 4), set (osc2_wt_position, 60), set (osc2_octave, 1),
            set (osc2_level, 0.35f), set (filter_type, 0 /* LP12 */), set (filter_cutoff, 3500),
            set (filter_resonance, 0.05f), set (amp_attack, 1.8f), set (amp_sustain, 0.9f), set (amp_release, 3.5f),
            set (lfo1_rate_free, 0.18f), set (lfo1_amount, 1), set (lfo1_fade_in, 1.5f), modSource (1, 1 /* LFO 1 */),
            modDest (1, 23 /* OSC 1 WT Pos */), modAmount (1, 0.3f), set (reverb_bypass, off), set (reverb_size, 0.9f),
            set (reverb_mix, 0.4f), set (delay_bypass, off), set (delay_feedback, 0.35f), set (delay_mix, 0.2f)
        } },
        { "NEON_FOG", "Pad", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 5), set (osc1_unison_detune, 22),
            set (osc1_unison_spread, 75), set (osc1_level, 0.55f), set (osc2_waveform, 2 /* Triangle */),
            set (osc2_unison_voices, 3), set (osc2_semi, 7), set (osc2_level, 0.4f), set (filter_type, 0 /* LP12 */),
            set (filter_cutoff, 2400), set (filter_resonance, 0.12f), set (amp_attack, 0.9f), set (amp_sustain, 0.9f),
            set (amp_release, 2.5f), set (chorus_bypass, off), set (chorus_rate, 0.4f), set (chorus_voices, 4),
            set (chorus_spread, 0.8f), set (chorus_mix, 0.6f), set (reverb_bypass, off), set (reverb_size, 0.75f),
            set (reverb_mix, 0.3f)
        } },
        { "SIGNAL_LOSS", "Pad", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 0), set (osc1_wt_position, 40),
            set (osc1_wt_warp_mode, 2 /* Sync */), set (osc1_wt_warp_amount, 35), set (osc1_level, 0.7f),
            set (osc2_waveform, 4 /* Noise */), set (osc2_level, 0.15f), set (filter_type, 0 /* LP12 */),
            set (filter_cutoff, 1600), set (filter_resonance, 0.2f), set (amp_attack, 1.4f), set (amp_sustain, 0.85f),
            set (amp_release, 2.2f), set (lfo2_shape, 5 /* S&H */), set (lfo2_rate_free, 3), set (lfo2_amount, 1),
            modSource (1, 2 /* LFO 2 */), modDest (1, 25 /* OSC 1 WT W Amt */), modAmount (1, 0.4f),
            modSource (2, 2 /* LFO 2 */), modDest (2, 13 /* Filter Cutoff */), modAmount (2, 0.15f),
            set (reverb_bypass, off), set (reverb_size, 0.7f), set (reverb_mix, 0.32f)
        } },
        { "SUBNET_DRIFT", "Pad", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 0), set (osc1_wt_position, 30),
            set (osc1_unison_voices, 3), set (osc1_unison_detune, 18), set (osc1_level, 0.65f),
            set (osc2_waveform, 2 /* Triangle */), set (osc2_octave, -1), set (osc2_level, 0.35f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 2200), set (filter_resonance, 0.1f),
            set (filterEnv_attack, 2.5f), set (filter_env_amount, 0.4f), set (amp_attack, 1), set (amp_sustain, 0.9f),
            set (amp_release, 2.8f), set (lfo1_rate_free, 0.12f), set (lfo1_amount, 1), modSource (1, 1 /* LFO 1 */),
            modDest (1, 23 /* OSC 1 WT Pos */), modAmount (1, 0.5f), set (chorus_bypass, off), set (chorus_mix, 0.4f),
            set (reverb_bypass, off), set (reverb_size, 0.8f), set (reverb_mix, 0.35f)
        } },
        { "PHANTOM_LATTICE", "Pad", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 3), set (osc1_wt_position, 35),
            set (osc1_level, 0.6f), set (osc2_waveform, 3 /* Sine */), set (osc2_octave, 1), set (osc2_semi, 7),
            set (osc2_level, 0.4f), set (ring_enabled, on), set (ring_level, 0.25f), set (filter_type, 0 /* LP12 */),
            set (filter_cutoff, 3000), set (filter_resonance, 0.05f), set (amp_attack, 1.5f), set (amp_sustain, 0.85f),
            set (amp_release, 4), set (reverb_bypass, off), set (reverb_size, 0.95f), set (reverb_mix, 0.42f)
        } },
        { "CHROME_RAIN", "Pad", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 4), set (osc1_wt_position, 55),
            set (osc1_unison_voices, 3), set (osc1_unison_detune, 12), set (osc1_level, 0.55f),
            set (osc2_waveform, 3 /* Sine */), set (osc2_octave, 2), set (osc2_level, 0.25f), set (ring_enabled, on),
            set (ring_level, 0.3f), set (filter_type, 0 /* LP12 */), set (filter_cutoff, 4500), set (amp_attack, 1.1f),
            set (amp_sustain, 0.9f), set (amp_release, 2.8f), set (delay_bypass, off), set (delay_time_l, 320),
            set (delay_time_r, 480), set (delay_feedback, 0.4f), set (delay_mix, 0.3f), set (reverb_bypass, off),
            set (reverb_size, 0.85f), set (reverb_mix, 0.35f)
        } },
        { "COLD_BOOT", "Pad", {
            set (osc1_waveform, 2 /* Triangle */), set (osc1_unison_voices, 5), set (osc1_unison_detune, 8),
            set (osc1_level, 0.65f), set (osc2_waveform, 0 /* Saw */), set (osc2_unison_voices, 3),
            set (osc2_unison_detune, 20), set (osc2_octave, -1), set (osc2_level, 0.35f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 700), set (filter_resonance, 0.2f),
            set (filterEnv_attack, 4), set (filterEnv_sustain, 1), set (filter_env_amount, 0.5f), set (amp_attack, 2.5f),
            set (amp_sustain, 0.9f), set (amp_release, 3.5f), set (chorus_bypass, off), set (chorus_mix, 0.35f),
            set (reverb_bypass, off), set (reverb_size, 0.8f), set (reverb_mix, 0.32f)
        } },
        { "EVENT_HORIZON", "Pad", {
            set (osc1_waveform, 2 /* Triangle */), set (osc1_unison_voices, 5), set (osc1_unison_detune, 14),
            set (osc1_octave, -1), set (osc1_level, 0.6f), set (osc2_waveform, 3 /* Sine */), set (osc2_octave, -2),
            set (osc2_level, 0.4f), set (sub_waveform, 1 /* Triangle */), set (sub_octave, -1), set (sub_level, 0.3f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 1100), set (filter_resonance, 0.05f),
            set (amp_attack, 3), set (amp_sustain, 0.85f), set (amp_release, 4.5f), set (lfo1_rate_free, 0.08f),
            set (lfo1_amount, 1), modSource (1, 1 /* LFO 1 */), modDest (1, 13 /* Filter Cutoff */), modAmount (1, 0.1f),
            set (reverb_bypass, off), set (reverb_size, 0.95f), set (reverb_damping, 0.4f), set (reverb_mix, 0.4f)
        } },
        { "STATIC_BLOOM", "Pad", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 5), set (osc1_unison_detune, 20),
            set (osc1_level, 0.55f), set (osc2_level, 0), set (noise_color, 1 /* Pink */), set (noise_filter, 0.4f),
            set (noise_level, 0.3f), set (filter_type, 0 /* LP12 */), set (filter_cutoff, 1500),
            set (filter_resonance, 0.18f), set (filterEnv_attack, 1.8f), set (filter_env_amount, 0.4f),
            set (amp_attack, 1.3f), set (amp_sustain, 0.85f), set (amp_release, 2.6f), set (chorus_bypass, off),
            set (chorus_mix, 0.4f), set (reverb_bypass, off), set (reverb_size, 0.8f), set (reverb_mix, 0.32f)
        } },
        { "HACK_SIGIL", "Lead", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 7), set (osc1_unison_detune, 35),
            set (osc1_unison_spread, 65), set (osc1_unison_blend, 60), set (osc1_level, 0.8f),
            set (osc2_waveform, 0 /* Saw */), set (osc2_unison_voices, 5), set (osc2_unison_detune, 25),
            set (osc2_octave, 1), set (osc2_level, 0.4f), set (filter_type, 1 /* LP24 */), set (filter_cutoff, 6500),
            set (filter_resonance, 0.15f), set (filter_drive, 0.25f), set (amp_attack, 0.005f), set (amp_decay, 0.15f),
            set (amp_sustain, 0.85f), set (amp_release, 0.4f), set (chorus_bypass, off), set (chorus_mix, 0.25f),
            set (reverb_bypass, off), set (reverb_mix, 0.15f)
        } },
        { "GLITCH_BLADE", "Lead", {
            set (osc1_waveform, 1 /* Square */), set (osc1_pulse_width, 35), set (osc1_unison_voices, 3),
            set (osc1_unison_detune, 14), set (osc1_level, 0.75f), set (osc2_waveform, 1 /* Square */),
            set (osc2_pulse_width, 65), set (osc2_fine, 7), set (osc2_level, 0.5f), set (filter_type, 1 /* LP24 */),
            set (filter_cutoff, 5500), set (filter_resonance, 0.25f), set (filter_drive, 0.35f),
            set (lfo2_shape, 0 /* Sine */), set (lfo2_rate_free, 3.5f), set (lfo2_amount, 1),
            modSource (1, 2 /* LFO 2 */), modDest (1, 7 /* OSC 1 PW */), modAmount (1, 0.15f), set (amp_attack, 0.002f),
            set (amp_decay, 0.12f), set (amp_sustain, 0.8f), set (amp_release, 0.25f), set (delay_bypass, off),
            set (delay_feedback, 0.3f), set (delay_mix, 0.18f)
        } },
        { "DATA_GHOST", "Lead", {
            set (osc1_waveform, 2 /* Triangle */), set (osc1_unison_voices, 3), set (osc1_unison_detune, 10),
            set (osc1_level, 0.65f), set (osc2_waveform, 3 /* Sine */), set (osc2_octave, 1), set (osc2_fine, 5),
            set (osc2_level, 0.4f), set (ring_enabled, on), set (ring_level, 0.3f), set (filter_type, 0 /* LP12 */),
            set (filter_cutoff, 4000), set (filter_resonance, 0.1f), set (amp_attack, 0.04f), set (amp_decay, 0.4f),
            set (amp_sustain, 0.65f), set (amp_release, 1.2f), set (chorus_bypass, off), set (chorus_mix, 0.3f),
            set (reverb_bypass, off), set (reverb_size, 0.8f), set (reverb_mix, 0.3f), set (delay_bypass, off),
            set (delay_feedback, 0.35f), set (delay_mix, 0.22f)
        } },
        { "RUNNER", "Lead", {
            set (voice_mode, 2 /* Legato */), set (glide_time, 0.05f), set (osc1_waveform, 0 /* Saw */),
            set (osc1_unison_voices, 3), set (osc1_unison_detune, 15), set (osc1_level, 0.75f),
            set (osc2_waveform, 1 /* Square */), set (osc2_fine, 9), set (osc2_level, 0.45f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 4800), set (filter_resonance, 0.2f),
            set (filter_drive, 0.3f), set (filterEnv_attack, 0.001f), set (filterEnv_decay, 0.25f),
            set (filterEnv_sustain, 0.3f), set (filter_env_amount, 0.4f), set (amp_attack, 0.002f),
            set (amp_decay, 0.18f), set (amp_sustain, 0.7f), set (amp_release, 0.2f)
        } },
        { "CYBER_SCREAM", "Lead", {
            set (osc1_mode, 1 /* Wavetable */), set (osc1_wt_table, 2), set (osc1_wt_position, 40),
            set (osc1_unison_voices, 3), set (osc1_unison_detune, 12), set (osc1_level, 0.8f), set (osc2_level, 0),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 3500), set (filter_resonance, 0.3f),
            set (filter_drive, 0.45f), set (amp_attack, 0.005f), set (amp_decay, 0.2f), set (amp_sustain, 0.85f),
            set (amp_release, 0.45f), set (drive_bypass, off), set (drive_type, 2 /* Tube */), set (drive_amount, 0.5f),
            set (drive_mix, 0.55f), modSource (1, 8 /* Mod Wheel */), modDest (1, 23 /* OSC 1 WT Pos */),
            modAmount (1, 0.6f), set (reverb_bypass, off), set (reverb_mix, 0.22f)
        } },
        { "ANALOG_REBEL", "Lead", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 5), set (osc1_unison_detune, 25),
            set (osc1_drift, 30), set (osc1_level, 0.75f), set (osc2_waveform, 0 /* Saw */), set (osc2_unison_voices, 3),
            set (osc2_unison_detune, 18), set (osc2_semi, 7), set (osc2_level, 0.45f), set (filter_type, 1 /* LP24 */),
            set (filter_cutoff, 5500), set (filter_resonance, 0.15f), set (filter_drive, 0.3f), set (amp_attack, 0.01f),
            set (amp_decay, 0.25f), set (amp_sustain, 0.85f), set (amp_release, 0.6f), set (chorus_bypass, off),
            set (chorus_rate, 0.5f), set (chorus_voices, 4), set (chorus_mix, 0.4f), set (reverb_bypass, off),
            set (reverb_mix, 0.18f)
        } },
        { "NIGHT_PROTOCOL", "Lead", {
            set (osc1_waveform, 2 /* Triangle */), set (osc1_unison_voices, 3), set (osc1_unison_detune, 8),
            set (osc1_level, 0.7f), set (osc2_waveform, 3 /* Sine */), set (osc2_octave, -1), set (osc2_level, 0.35f),
            set (filter_type, 0 /* LP12 */), set (filter_cutoff, 2200), set (filter_resonance, 0.15f),
            set (amp_attack, 0.05f), set (amp_decay, 0.3f), set (amp_sustain, 0.75f), set (amp_release, 1),
            set (lfo1_shape, 0 /* Sine */), set (lfo1_rate_free, 5.5f), set (lfo1_amount, 1), set (lfo1_fade_in, 0.4f),
            modSource (1, 8 /* Mod Wheel */), modDest (1, 17 /* LFO 1 Amount */), modAmount (1, 0.5f),
            modSource (2, 1 /* LFO 1 */), modDest (2, 1 /* OSC 1 Pitch */), modAmount (2, 0.02f),
            set (reverb_bypass, off), set (reverb_size, 0.7f), set (reverb_mix, 0.25f)
        } },
        { "NEURO_SPIKE", "Lead", {
            set (osc1_waveform, 3 /* Sine */), set (osc1_level, 0.7f), set (osc2_waveform, 3 /* Sine */),
            set (osc2_octave, 1), set (osc2_semi, 7), set (osc2_fine, 5), set (osc2_level, 0.5f), set (ring_enabled, on),
            set (ring_level, 0.55f), set (filter_type, 0 /* LP12 */), set (filter_cutoff, 5000),
            set (filter_resonance, 0.1f), set (filterEnv_attack, 0.001f), set (filterEnv_decay, 0.7f),
            set (filterEnv_sustain, 0), set (filter_env_amount, 0.5f), set (amp_attack, 0.001f), set (amp_decay, 1.5f),
            set (amp_sustain, 0), set (amp_release, 0.35f), set (reverb_bypass, off), set (reverb_size, 0.7f),
            set (reverb_mix, 0.3f)
        } },
        { "ICE_PICK", "Lead", {
            set (osc1_waveform, 1 /* Square */), set (osc1_pulse_width, 25), set (osc1_unison_voices, 3),
            set (osc1_unison_detune, 8), set (osc1_level, 0.8f), set (osc2_waveform, 1 /* Square */),
            set (osc2_pulse_width, 30), set (osc2_octave, 1), set (osc2_fine, 6), set (osc2_level, 0.45f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 5500), set (filter_resonance, 0.45f),
            set (filter_drive, 0.3f), set (amp_attack, 0.002f), set (amp_decay, 0.15f), set (amp_sustain, 0.85f),
            set (amp_release, 0.3f), set (delay_bypass, off), set (delay_mix, 0.15f), set (reverb_bypass, off),
            set (reverb_mix, 0.15f)
        } },
        { "STREET_SAMURAI", "Lead", {
            set (osc1_waveform, 0 /* Saw */), set (osc1_unison_voices, 3), set (osc1_unison_detune, 12),
            set (osc1_level, 0.78f), set (osc2_waveform, 0 /* Saw */), set (osc2_fine, 10), set (osc2_level, 0.5f),
            set (filter_type, 1 /* LP24 */), set (filter_cutoff, 4500), set (filter_resonance, 0.2f),
            set (filter_drive, 0.25f), set (filter_vel_env, 0.4f), set (filterEnv_attack, 0.005f),
            set (filterEnv_decay, 0.3f), set (filterEnv_sustain, 0.5f), set (filter_env_amount, 0.3f),
            set (amp_attack, 0.008f), set (amp_decay, 0.2f), set (amp_sustain, 0.8f), set (amp_release, 0.5f),
            set (amp_velocity, 0.5f), set (chorus_bypass, off), set (chorus_mix, 0.3f), set (delay_bypass, off),
            set (delay_feedback, 0.3f), set (delay_mix, 0.2f), set (reverb_bypass, off), set (reverb_mix, 0.22f)
        } },
    };

    // Returns a reference to the static, never a copy. The order written above is the order
    // callers see, so a program's index stays the same from one call to the next.
    return programs;
}
}
