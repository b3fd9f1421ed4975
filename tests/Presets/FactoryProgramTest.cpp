/*
 * Checks the factory programs of the preset manager against a table kept here, which lists for
 * each program from 1 to 30 the parameter values it sets on top of program 0. The first test
 * treats program 0 as the init sound. Each listed program is loaded after a different one, and
 * then listed values must hold, every unlisted parameter must equal init, and loading the program
 * again must change nothing. The second test records notifications: one full reset, then each
 * listed set in table order, with no gestures. The third checks that every factory program leaves
 * non-float parameters at whole numbers.
 */
#include "PresetTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using vyrn::test::getParameter;
using vyrn::test::rawValues;

// One parameter assignment of a program, kept as text so that choices, bools and numbers fit in
// one table; expectedRawValue turns it into a raw value.
struct ListedSet
{
    // Must be a parameter ID known to the processor's value tree; an unknown ID ends the first
    // test at its ASSERT.
    const char* id;
    const char* value; // a choice by its label, a bool as "true" or "false"
};

// One factory program as the table expects it.
struct ListedProgram
{
    // The factory index passed to loadFactoryPreset; it must also be what getCurrentFactoryIndex
    // reports after the load.
    int index;
    // Must equal getFactoryPresetName for index.
    const char* name;
    // Kept in the order the program applies them, because the second test compares notification
    // order with this order.
    std::vector<ListedSet> sets;
};

// Built once on first call as a function-local static, so the returned reference stays valid for
// the whole test run.
const std::vector<ListedProgram>& listedPrograms()
{
    // Program 0 is not listed because the tests treat it as the init sound. The sets of all thirty
    // programs must total 717, which is checked at the end of the first test, so editing a program
    // means updating that count. An ID may appear only once per program. A set may repeat the
    // default value, such as osc2_level "0", and is still expected to be notified.
    static const std::vector<ListedProgram> programs {
        { 1, "TORVAL_PANIC", {
            { "voice_mode", "Mono" }, { "glide_time", "0.04" }, { "osc1_waveform", "Saw" },
            { "osc1_unison_voices", "1" }, { "osc1_octave", "-1" }, { "osc1_level", "0.85" }, { "osc2_level", "0" },
            { "sub_waveform", "Square" }, { "sub_octave", "-1" }, { "sub_level", "0.65" }, { "filter_type", "LP24" },
            { "filter_cutoff", "220" }, { "filter_resonance", "0.6" }, { "filter_drive", "0.5" },
            { "amp_attack", "0.001" }, { "amp_decay", "0.2" }, { "amp_sustain", "0.9" }, { "amp_release", "0.12" },
            { "lfo2_shape", "Sine" }, { "lfo2_rate_free", "3.5" }, { "lfo2_amount", "1" },
            { "modslot1_source", "LFO 2" }, { "modslot1_dest", "Filter Cutoff" }, { "modslot1_amount", "0.45" },
            { "drive_bypass", "false" }, { "drive_amount", "0.35" }, { "drive_mix", "0.5" }
        } },
        { 2, "NULL_BYTE", {
            { "osc1_waveform", "Sine" }, { "osc1_octave", "-1" }, { "osc1_level", "0.7" }, { "osc2_level", "0" },
            { "sub_waveform", "Triangle" }, { "sub_octave", "-1" }, { "sub_level", "0.85" }, { "filter_type", "LP12" },
            { "filter_cutoff", "600" }, { "filter_resonance", "0.05" }, { "amp_attack", "0.003" },
            { "amp_decay", "0.25" }, { "amp_sustain", "0.85" }, { "amp_release", "0.18" }
        } },
        { 3, "ROOT_ACCESS", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "12" },
            { "osc1_octave", "-1" }, { "osc1_level", "0.75" }, { "osc2_waveform", "Saw" }, { "osc2_unison_voices", "1" },
            { "osc2_octave", "-1" }, { "osc2_fine", "7" }, { "osc2_level", "0.45" }, { "sub_level", "0.35" },
            { "filter_type", "LP24" }, { "filter_cutoff", "350" }, { "filter_resonance", "0.35" },
            { "filter_drive", "0.55" }, { "filterEnv_attack", "0.002" }, { "filterEnv_decay", "0.4" },
            { "filterEnv_sustain", "0.3" }, { "filter_env_amount", "0.45" }, { "amp_attack", "0.001" },
            { "amp_decay", "0.3" }, { "amp_sustain", "0.8" }, { "amp_release", "0.2" }, { "drive_bypass", "false" },
            { "drive_amount", "0.3" }, { "drive_mix", "0.4" }
        } },
        { 4, "SEGFAULT", {
            { "voice_mode", "Mono" }, { "osc1_waveform", "Square" }, { "osc1_pulse_width", "35" },
            { "osc1_octave", "-1" }, { "osc1_level", "0.7" }, { "osc2_waveform", "Saw" }, { "osc2_octave", "-1" },
            { "osc2_fine", "11" }, { "osc2_level", "0.55" }, { "ring_enabled", "true" }, { "ring_level", "0.4" },
            { "filter_type", "LP24" }, { "filter_cutoff", "480" }, { "filter_resonance", "0.45" },
            { "filter_drive", "0.7" }, { "amp_attack", "0.001" }, { "amp_decay", "0.18" }, { "amp_sustain", "0.75" },
            { "amp_release", "0.1" }, { "drive_bypass", "false" }, { "drive_type", "Hard" }, { "drive_amount", "0.55" },
            { "drive_mix", "0.7" }
        } },
        { 5, "ICE_CUTTER", {
            { "voice_mode", "Mono" }, { "glide_time", "0.02" }, { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "5" },
            { "osc1_wt_position", "25" }, { "osc1_octave", "-1" }, { "osc1_level", "0.8" }, { "osc2_level", "0" },
            { "sub_level", "0.5" }, { "filter_type", "LP24" }, { "filter_cutoff", "800" },
            { "filter_resonance", "0.35" }, { "filter_drive", "0.3" }, { "modEnv_attack", "0.001" },
            { "modEnv_decay", "0.35" }, { "modEnv_sustain", "0.4" }, { "modslot1_source", "Mod Env" },
            { "modslot1_dest", "OSC 1 WT Pos" }, { "modslot1_amount", "0.5" }, { "amp_attack", "0.001" },
            { "amp_decay", "0.25" }, { "amp_sustain", "0.85" }, { "amp_release", "0.15" }
        } },
        { 6, "DARKNET", {
            { "osc1_waveform", "Triangle" }, { "osc1_octave", "-1" }, { "osc1_level", "0.7" },
            { "osc2_waveform", "Sine" }, { "osc2_octave", "-2" }, { "osc2_level", "0.45" },
            { "sub_waveform", "Triangle" }, { "sub_octave", "-1" }, { "sub_level", "0.6" }, { "filter_type", "LP12" },
            { "filter_cutoff", "500" }, { "filter_resonance", "0.1" }, { "amp_attack", "0.01" }, { "amp_decay", "0.3" },
            { "amp_sustain", "0.8" }, { "amp_release", "0.5" }, { "lfo1_rate_free", "0.4" }, { "lfo1_amount", "1" },
            { "modslot1_source", "LFO 1" }, { "modslot1_dest", "Filter Cutoff" }, { "modslot1_amount", "0.1" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.65" }, { "reverb_mix", "0.22" },
            { "delay_bypass", "false" }, { "delay_feedback", "0.25" }, { "delay_mix", "0.18" }
        } },
        { 7, "STACK_OVERFLOW", {
            { "voice_mode", "Mono" }, { "osc1_waveform", "Sine" }, { "osc1_octave", "-1" }, { "osc1_level", "0.75" },
            { "osc2_waveform", "Square" }, { "osc2_octave", "0" }, { "osc2_level", "0" }, { "sub_level", "0.4" },
            { "filter_type", "LP24" }, { "filter_cutoff", "450" }, { "filter_resonance", "0.3" },
            { "filter_drive", "0.4" }, { "modEnv_attack", "0.001" }, { "modEnv_decay", "0.18" },
            { "modEnv_sustain", "0" }, { "modslot1_source", "Mod Env" }, { "modslot1_dest", "OSC 1 Pitch" },
            { "modslot1_amount", "0.6" }, { "amp_attack", "0.001" }, { "amp_decay", "0.25" }, { "amp_sustain", "0.7" },
            { "amp_release", "0.15" }, { "drive_bypass", "false" }, { "drive_amount", "0.3" }, { "drive_mix", "0.4" }
        } },
        { 8, "ROACH_MOTEL", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "18" },
            { "osc1_octave", "-1" }, { "osc1_drift", "25" }, { "osc1_level", "0.7" }, { "osc2_level", "0" },
            { "noise_color", "White" }, { "noise_filter", "0.2" }, { "noise_level", "0.35" }, { "sub_level", "0.4" },
            { "filter_type", "LP12" }, { "filter_cutoff", "380" }, { "filter_resonance", "0.25" },
            { "filter_drive", "0.65" }, { "amp_attack", "0.001" }, { "amp_decay", "0.4" }, { "amp_sustain", "0.85" },
            { "amp_release", "0.18" }, { "drive_bypass", "false" }, { "drive_type", "Tube" }, { "drive_amount", "0.55" },
            { "drive_mix", "0.65" }
        } },
        { 9, "PHREAK", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "1" }, { "osc1_wt_position", "30" },
            { "osc1_octave", "-1" }, { "osc1_level", "0.8" }, { "osc2_level", "0" }, { "sub_level", "0.45" },
            { "filter_type", "LP24" }, { "filter_cutoff", "700" }, { "filter_resonance", "0.25" },
            { "filter_drive", "0.4" }, { "lfo1_shape", "Sine" }, { "lfo1_rate_free", "0.7" }, { "lfo1_amount", "1" },
            { "modslot1_source", "LFO 1" }, { "modslot1_dest", "OSC 1 WT Pos" }, { "modslot1_amount", "0.4" },
            { "amp_attack", "0.002" }, { "amp_decay", "0.35" }, { "amp_sustain", "0.8" }, { "amp_release", "0.2" }
        } },
        { 10, "DEAD_DROP", {
            { "osc1_waveform", "Saw" }, { "osc1_octave", "-1" }, { "osc1_level", "0.85" }, { "osc2_waveform", "Square" },
            { "osc2_pulse_width", "50" }, { "osc2_octave", "-1" }, { "osc2_fine", "5" }, { "osc2_level", "0.5" },
            { "sub_level", "0.35" }, { "filter_type", "LP24" }, { "filter_cutoff", "600" },
            { "filter_resonance", "0.4" }, { "filter_drive", "0.3" }, { "filterEnv_attack", "0.001" },
            { "filterEnv_decay", "0.18" }, { "filterEnv_sustain", "0" }, { "filter_env_amount", "0.6" },
            { "amp_attack", "0.001" }, { "amp_decay", "0.22" }, { "amp_sustain", "0" }, { "amp_release", "0.1" }
        } },
        { 11, "NETHERSCAPE", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "7" }, { "osc1_unison_detune", "28" },
            { "osc1_unison_spread", "85" }, { "osc1_drift", "35" }, { "osc1_level", "0.6" },
            { "osc2_waveform", "Triangle" }, { "osc2_unison_voices", "5" }, { "osc2_octave", "-1" },
            { "osc2_level", "0.4" }, { "filter_type", "LP12" }, { "filter_cutoff", "1800" },
            { "filter_resonance", "0.08" }, { "amp_attack", "1.2" }, { "amp_decay", "0.4" }, { "amp_sustain", "0.9" },
            { "amp_release", "3" }, { "filterEnv_attack", "2" }, { "filter_env_amount", "0.3" },
            { "chorus_bypass", "false" }, { "chorus_rate", "0.25" }, { "chorus_voices", "4" }, { "chorus_mix", "0.5" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.85" }, { "reverb_mix", "0.35" }
        } },
        { 12, "GHOST_PROTOCOL", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "4" }, { "osc1_wt_position", "20" },
            { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "15" }, { "osc1_level", "0.65" },
            { "osc2_mode", "Wavetable" }, { "osc2_wt_table", "4" }, { "osc2_wt_position", "60" }, { "osc2_octave", "1" },
            { "osc2_level", "0.35" }, { "filter_type", "LP12" }, { "filter_cutoff", "3500" },
            { "filter_resonance", "0.05" }, { "amp_attack", "1.8" }, { "amp_sustain", "0.9" }, { "amp_release", "3.5" },
            { "lfo1_rate_free", "0.18" }, { "lfo1_amount", "1" }, { "lfo1_fade_in", "1.5" },
            { "modslot1_source", "LFO 1" }, { "modslot1_dest", "OSC 1 WT Pos" }, { "modslot1_amount", "0.3" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.9" }, { "reverb_mix", "0.4" }, { "delay_bypass", "false" },
            { "delay_feedback", "0.35" }, { "delay_mix", "0.2" }
        } },
        { 13, "NEON_FOG", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "5" }, { "osc1_unison_detune", "22" },
            { "osc1_unison_spread", "75" }, { "osc1_level", "0.55" }, { "osc2_waveform", "Triangle" },
            { "osc2_unison_voices", "3" }, { "osc2_semi", "7" }, { "osc2_level", "0.4" }, { "filter_type", "LP12" },
            { "filter_cutoff", "2400" }, { "filter_resonance", "0.12" }, { "amp_attack", "0.9" },
            { "amp_sustain", "0.9" }, { "amp_release", "2.5" }, { "chorus_bypass", "false" }, { "chorus_rate", "0.4" },
            { "chorus_voices", "4" }, { "chorus_spread", "0.8" }, { "chorus_mix", "0.6" }, { "reverb_bypass", "false" },
            { "reverb_size", "0.75" }, { "reverb_mix", "0.3" }
        } },
        { 14, "SIGNAL_LOSS", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "0" }, { "osc1_wt_position", "40" },
            { "osc1_wt_warp_mode", "Sync" }, { "osc1_wt_warp_amount", "35" }, { "osc1_level", "0.7" },
            { "osc2_waveform", "Noise" }, { "osc2_level", "0.15" }, { "filter_type", "LP12" },
            { "filter_cutoff", "1600" }, { "filter_resonance", "0.2" }, { "amp_attack", "1.4" },
            { "amp_sustain", "0.85" }, { "amp_release", "2.2" }, { "lfo2_shape", "S&H" }, { "lfo2_rate_free", "3" },
            { "lfo2_amount", "1" }, { "modslot1_source", "LFO 2" }, { "modslot1_dest", "OSC 1 WT W Amt" },
            { "modslot1_amount", "0.4" }, { "modslot2_source", "LFO 2" }, { "modslot2_dest", "Filter Cutoff" },
            { "modslot2_amount", "0.15" }, { "reverb_bypass", "false" }, { "reverb_size", "0.7" },
            { "reverb_mix", "0.32" }
        } },
        { 15, "SUBNET_DRIFT", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "0" }, { "osc1_wt_position", "30" },
            { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "18" }, { "osc1_level", "0.65" },
            { "osc2_waveform", "Triangle" }, { "osc2_octave", "-1" }, { "osc2_level", "0.35" },
            { "filter_type", "LP12" }, { "filter_cutoff", "2200" }, { "filter_resonance", "0.1" },
            { "filterEnv_attack", "2.5" }, { "filter_env_amount", "0.4" }, { "amp_attack", "1" },
            { "amp_sustain", "0.9" }, { "amp_release", "2.8" }, { "lfo1_rate_free", "0.12" }, { "lfo1_amount", "1" },
            { "modslot1_source", "LFO 1" }, { "modslot1_dest", "OSC 1 WT Pos" }, { "modslot1_amount", "0.5" },
            { "chorus_bypass", "false" }, { "chorus_mix", "0.4" }, { "reverb_bypass", "false" },
            { "reverb_size", "0.8" }, { "reverb_mix", "0.35" }
        } },
        { 16, "PHANTOM_LATTICE", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "3" }, { "osc1_wt_position", "35" },
            { "osc1_level", "0.6" }, { "osc2_waveform", "Sine" }, { "osc2_octave", "1" }, { "osc2_semi", "7" },
            { "osc2_level", "0.4" }, { "ring_enabled", "true" }, { "ring_level", "0.25" }, { "filter_type", "LP12" },
            { "filter_cutoff", "3000" }, { "filter_resonance", "0.05" }, { "amp_attack", "1.5" },
            { "amp_sustain", "0.85" }, { "amp_release", "4" }, { "reverb_bypass", "false" }, { "reverb_size", "0.95" },
            { "reverb_mix", "0.42" }
        } },
        { 17, "CHROME_RAIN", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "4" }, { "osc1_wt_position", "55" },
            { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "12" }, { "osc1_level", "0.55" },
            { "osc2_waveform", "Sine" }, { "osc2_octave", "2" }, { "osc2_level", "0.25" }, { "ring_enabled", "true" },
            { "ring_level", "0.3" }, { "filter_type", "LP12" }, { "filter_cutoff", "4500" }, { "amp_attack", "1.1" },
            { "amp_sustain", "0.9" }, { "amp_release", "2.8" }, { "delay_bypass", "false" }, { "delay_time_l", "320" },
            { "delay_time_r", "480" }, { "delay_feedback", "0.4" }, { "delay_mix", "0.3" }, { "reverb_bypass", "false" },
            { "reverb_size", "0.85" }, { "reverb_mix", "0.35" }
        } },
        { 18, "COLD_BOOT", {
            { "osc1_waveform", "Triangle" }, { "osc1_unison_voices", "5" }, { "osc1_unison_detune", "8" },
            { "osc1_level", "0.65" }, { "osc2_waveform", "Saw" }, { "osc2_unison_voices", "3" },
            { "osc2_unison_detune", "20" }, { "osc2_octave", "-1" }, { "osc2_level", "0.35" }, { "filter_type", "LP24" },
            { "filter_cutoff", "700" }, { "filter_resonance", "0.2" }, { "filterEnv_attack", "4" },
            { "filterEnv_sustain", "1" }, { "filter_env_amount", "0.5" }, { "amp_attack", "2.5" },
            { "amp_sustain", "0.9" }, { "amp_release", "3.5" }, { "chorus_bypass", "false" }, { "chorus_mix", "0.35" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.8" }, { "reverb_mix", "0.32" }
        } },
        { 19, "EVENT_HORIZON", {
            { "osc1_waveform", "Triangle" }, { "osc1_unison_voices", "5" }, { "osc1_unison_detune", "14" },
            { "osc1_octave", "-1" }, { "osc1_level", "0.6" }, { "osc2_waveform", "Sine" }, { "osc2_octave", "-2" },
            { "osc2_level", "0.4" }, { "sub_waveform", "Triangle" }, { "sub_octave", "-1" }, { "sub_level", "0.3" },
            { "filter_type", "LP12" }, { "filter_cutoff", "1100" }, { "filter_resonance", "0.05" },
            { "amp_attack", "3" }, { "amp_sustain", "0.85" }, { "amp_release", "4.5" }, { "lfo1_rate_free", "0.08" },
            { "lfo1_amount", "1" }, { "modslot1_source", "LFO 1" }, { "modslot1_dest", "Filter Cutoff" },
            { "modslot1_amount", "0.1" }, { "reverb_bypass", "false" }, { "reverb_size", "0.95" },
            { "reverb_damping", "0.4" }, { "reverb_mix", "0.4" }
        } },
        { 20, "STATIC_BLOOM", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "5" }, { "osc1_unison_detune", "20" },
            { "osc1_level", "0.55" }, { "osc2_level", "0" }, { "noise_color", "Pink" }, { "noise_filter", "0.4" },
            { "noise_level", "0.3" }, { "filter_type", "LP12" }, { "filter_cutoff", "1500" },
            { "filter_resonance", "0.18" }, { "filterEnv_attack", "1.8" }, { "filter_env_amount", "0.4" },
            { "amp_attack", "1.3" }, { "amp_sustain", "0.85" }, { "amp_release", "2.6" }, { "chorus_bypass", "false" },
            { "chorus_mix", "0.4" }, { "reverb_bypass", "false" }, { "reverb_size", "0.8" }, { "reverb_mix", "0.32" }
        } },
        { 21, "HACK_SIGIL", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "7" }, { "osc1_unison_detune", "35" },
            { "osc1_unison_spread", "65" }, { "osc1_unison_blend", "60" }, { "osc1_level", "0.8" },
            { "osc2_waveform", "Saw" }, { "osc2_unison_voices", "5" }, { "osc2_unison_detune", "25" },
            { "osc2_octave", "1" }, { "osc2_level", "0.4" }, { "filter_type", "LP24" }, { "filter_cutoff", "6500" },
            { "filter_resonance", "0.15" }, { "filter_drive", "0.25" }, { "amp_attack", "0.005" },
            { "amp_decay", "0.15" }, { "amp_sustain", "0.85" }, { "amp_release", "0.4" }, { "chorus_bypass", "false" },
            { "chorus_mix", "0.25" }, { "reverb_bypass", "false" }, { "reverb_mix", "0.15" }
        } },
        { 22, "GLITCH_BLADE", {
            { "osc1_waveform", "Square" }, { "osc1_pulse_width", "35" }, { "osc1_unison_voices", "3" },
            { "osc1_unison_detune", "14" }, { "osc1_level", "0.75" }, { "osc2_waveform", "Square" },
            { "osc2_pulse_width", "65" }, { "osc2_fine", "7" }, { "osc2_level", "0.5" }, { "filter_type", "LP24" },
            { "filter_cutoff", "5500" }, { "filter_resonance", "0.25" }, { "filter_drive", "0.35" },
            { "lfo2_shape", "Sine" }, { "lfo2_rate_free", "3.5" }, { "lfo2_amount", "1" },
            { "modslot1_source", "LFO 2" }, { "modslot1_dest", "OSC 1 PW" }, { "modslot1_amount", "0.15" },
            { "amp_attack", "0.002" }, { "amp_decay", "0.12" }, { "amp_sustain", "0.8" }, { "amp_release", "0.25" },
            { "delay_bypass", "false" }, { "delay_feedback", "0.3" }, { "delay_mix", "0.18" }
        } },
        { 23, "DATA_GHOST", {
            { "osc1_waveform", "Triangle" }, { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "10" },
            { "osc1_level", "0.65" }, { "osc2_waveform", "Sine" }, { "osc2_octave", "1" }, { "osc2_fine", "5" },
            { "osc2_level", "0.4" }, { "ring_enabled", "true" }, { "ring_level", "0.3" }, { "filter_type", "LP12" },
            { "filter_cutoff", "4000" }, { "filter_resonance", "0.1" }, { "amp_attack", "0.04" }, { "amp_decay", "0.4" },
            { "amp_sustain", "0.65" }, { "amp_release", "1.2" }, { "chorus_bypass", "false" }, { "chorus_mix", "0.3" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.8" }, { "reverb_mix", "0.3" }, { "delay_bypass", "false" },
            { "delay_feedback", "0.35" }, { "delay_mix", "0.22" }
        } },
        { 24, "RUNNER", {
            { "voice_mode", "Legato" }, { "glide_time", "0.05" }, { "osc1_waveform", "Saw" },
            { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "15" }, { "osc1_level", "0.75" },
            { "osc2_waveform", "Square" }, { "osc2_fine", "9" }, { "osc2_level", "0.45" }, { "filter_type", "LP24" },
            { "filter_cutoff", "4800" }, { "filter_resonance", "0.2" }, { "filter_drive", "0.3" },
            { "filterEnv_attack", "0.001" }, { "filterEnv_decay", "0.25" }, { "filterEnv_sustain", "0.3" },
            { "filter_env_amount", "0.4" }, { "amp_attack", "0.002" }, { "amp_decay", "0.18" }, { "amp_sustain", "0.7" },
            { "amp_release", "0.2" }
        } },
        { 25, "CYBER_SCREAM", {
            { "osc1_mode", "Wavetable" }, { "osc1_wt_table", "2" }, { "osc1_wt_position", "40" },
            { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "12" }, { "osc1_level", "0.8" },
            { "osc2_level", "0" }, { "filter_type", "LP24" }, { "filter_cutoff", "3500" }, { "filter_resonance", "0.3" },
            { "filter_drive", "0.45" }, { "amp_attack", "0.005" }, { "amp_decay", "0.2" }, { "amp_sustain", "0.85" },
            { "amp_release", "0.45" }, { "drive_bypass", "false" }, { "drive_type", "Tube" }, { "drive_amount", "0.5" },
            { "drive_mix", "0.55" }, { "modslot1_source", "Mod Wheel" }, { "modslot1_dest", "OSC 1 WT Pos" },
            { "modslot1_amount", "0.6" }, { "reverb_bypass", "false" }, { "reverb_mix", "0.22" }
        } },
        { 26, "ANALOG_REBEL", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "5" }, { "osc1_unison_detune", "25" },
            { "osc1_drift", "30" }, { "osc1_level", "0.75" }, { "osc2_waveform", "Saw" }, { "osc2_unison_voices", "3" },
            { "osc2_unison_detune", "18" }, { "osc2_semi", "7" }, { "osc2_level", "0.45" }, { "filter_type", "LP24" },
            { "filter_cutoff", "5500" }, { "filter_resonance", "0.15" }, { "filter_drive", "0.3" },
            { "amp_attack", "0.01" }, { "amp_decay", "0.25" }, { "amp_sustain", "0.85" }, { "amp_release", "0.6" },
            { "chorus_bypass", "false" }, { "chorus_rate", "0.5" }, { "chorus_voices", "4" }, { "chorus_mix", "0.4" },
            { "reverb_bypass", "false" }, { "reverb_mix", "0.18" }
        } },
        { 27, "NIGHT_PROTOCOL", {
            { "osc1_waveform", "Triangle" }, { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "8" },
            { "osc1_level", "0.7" }, { "osc2_waveform", "Sine" }, { "osc2_octave", "-1" }, { "osc2_level", "0.35" },
            { "filter_type", "LP12" }, { "filter_cutoff", "2200" }, { "filter_resonance", "0.15" },
            { "amp_attack", "0.05" }, { "amp_decay", "0.3" }, { "amp_sustain", "0.75" }, { "amp_release", "1" },
            { "lfo1_shape", "Sine" }, { "lfo1_rate_free", "5.5" }, { "lfo1_amount", "1" }, { "lfo1_fade_in", "0.4" },
            { "modslot1_source", "Mod Wheel" }, { "modslot1_dest", "LFO 1 Amount" }, { "modslot1_amount", "0.5" },
            { "modslot2_source", "LFO 1" }, { "modslot2_dest", "OSC 1 Pitch" }, { "modslot2_amount", "0.02" },
            { "reverb_bypass", "false" }, { "reverb_size", "0.7" }, { "reverb_mix", "0.25" }
        } },
        { 28, "NEURO_SPIKE", {
            { "osc1_waveform", "Sine" }, { "osc1_level", "0.7" }, { "osc2_waveform", "Sine" }, { "osc2_octave", "1" },
            { "osc2_semi", "7" }, { "osc2_fine", "5" }, { "osc2_level", "0.5" }, { "ring_enabled", "true" },
            { "ring_level", "0.55" }, { "filter_type", "LP12" }, { "filter_cutoff", "5000" },
            { "filter_resonance", "0.1" }, { "filterEnv_attack", "0.001" }, { "filterEnv_decay", "0.7" },
            { "filterEnv_sustain", "0" }, { "filter_env_amount", "0.5" }, { "amp_attack", "0.001" },
            { "amp_decay", "1.5" }, { "amp_sustain", "0" }, { "amp_release", "0.35" }, { "reverb_bypass", "false" },
            { "reverb_size", "0.7" }, { "reverb_mix", "0.3" }
        } },
        { 29, "ICE_PICK", {
            { "osc1_waveform", "Square" }, { "osc1_pulse_width", "25" }, { "osc1_unison_voices", "3" },
            { "osc1_unison_detune", "8" }, { "osc1_level", "0.8" }, { "osc2_waveform", "Square" },
            { "osc2_pulse_width", "30" }, { "osc2_octave", "1" }, { "osc2_fine", "6" }, { "osc2_level", "0.45" },
            { "filter_type", "LP24" }, { "filter_cutoff", "5500" }, { "filter_resonance", "0.45" },
            { "filter_drive", "0.3" }, { "amp_attack", "0.002" }, { "amp_decay", "0.15" }, { "amp_sustain", "0.85" },
            { "amp_release", "0.3" }, { "delay_bypass", "false" }, { "delay_mix", "0.15" }, { "reverb_bypass", "false" },
            { "reverb_mix", "0.15" }
        } },
        { 30, "STREET_SAMURAI", {
            { "osc1_waveform", "Saw" }, { "osc1_unison_voices", "3" }, { "osc1_unison_detune", "12" },
            { "osc1_level", "0.78" }, { "osc2_waveform", "Saw" }, { "osc2_fine", "10" }, { "osc2_level", "0.5" },
            { "filter_type", "LP24" }, { "filter_cutoff", "4500" }, { "filter_resonance", "0.2" },
            { "filter_drive", "0.25" }, { "filter_vel_env", "0.4" }, { "filterEnv_attack", "0.005" },
            { "filterEnv_decay", "0.3" }, { "filterEnv_sustain", "0.5" }, { "filter_env_amount", "0.3" },
            { "amp_attack", "0.008" }, { "amp_decay", "0.2" }, { "amp_sustain", "0.8" }, { "amp_release", "0.5" },
            { "amp_velocity", "0.5" }, { "chorus_bypass", "false" }, { "chorus_mix", "0.3" },
            { "delay_bypass", "false" }, { "delay_feedback", "0.3" }, { "delay_mix", "0.2" },
            { "reverb_bypass", "false" }, { "reverb_mix", "0.22" }
        } },
    };
    // Returns the shared table; callers only read it.
    return programs;
}

// The raw value a listed text stands for: a label's index, 0 or 1, or the number.
float expectedRawValue (juce::RangedAudioParameter& parameter, const juce::String& text)
{
    // For a choice parameter the expected raw value is the position of the label in its choices
    // list. Labels must match exactly, for example "LFO 2" or "LP24".
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        EXPECT_TRUE (choice->choices.contains (text)) << parameter.getParameterID() << ": " << text;
        // A missing label makes indexOf return -1, so the value comparison fails as well as the
        // EXPECT above.
        return (float) choice->choices.indexOf (text);
    }

    // Checked after choice. A bool is only "true" or "false", giving 1 or 0; any other text
    // reports a failure and counts as 0.
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        EXPECT_TRUE (text == "true" || text == "false") << parameter.getParameterID() << ": " << text;
        return text == "true" ? 1.0f : 0.0f;
    }

    // Every other kind is read as a number, so "0.04" becomes 0.04f and "-1" becomes -1. JUCE's
    // getFloatValue gives 0 for text that does not parse, which shows up as a mismatch unless 0
    // was expected.
    return text.getFloatValue();
}

// Raw values are compared in real parameter units, not normalised, so a range change in the layout
// that moves a stored value shows up here.
TEST (FactoryProgram, EveryListedValueHoldsAndEveryOtherParameterKeepsItsInitValue)
{
    // A fresh processor, so nothing from another test can leak into the init snapshot.
    auto processor = vyrn::test::makeProcessor();
    auto& presets = processor->presetManager;
    const auto& specs = Vyrn::parameterSpecs();

    // Program 0 is loaded first and snapshotted as the init sound. rawValues is indexed like
    // parameterSpecs, which lets the unlisted check below pair values[i] with specs[i].
    presets.loadFactoryPreset (0);
    const auto init = rawValues (*processor);

    size_t pairs = 0;
    for (const auto& program : listedPrograms())
    {
        SCOPED_TRACE (program.name);

        // Start from another sound, so that anything the reset misses shows.
        presets.loadFactoryPreset (program.index == 30 ? 1 : 30);
        // Program 30 is loaded before each program, and program 1 before program 30 itself. A load
        // that leaves a value over from the previous sound then shows as an unlisted parameter
        // that differs from init.
        presets.loadFactoryPreset (program.index);
        // The manager must record the index it just loaded.
        ASSERT_EQ (presets.getCurrentFactoryIndex(), program.index);
        // The table's names are the names the manager reports, so renaming a program means
        // changing both.
        EXPECT_EQ (presets.getFactoryPresetName (program.index), program.name);

        // Snapshot of this program, kept for the unlisted check and for the reload comparison at
        // the end.
        const auto values = rawValues (*processor);
        // IDs seen so far in this program, used to catch duplicates and to exclude listed IDs from
        // the init check.
        std::set<juce::String> listed;

        for (const auto& set : program.sets)
        {
            // A null parameter means the table names an ID the processor lacks; ASSERT_NE then
            // ends the whole test, not just this program.
            auto* parameter = processor->apvts.getParameter (set.id);
            ASSERT_NE (parameter, nullptr) << set.id;
            // insert returns false in .second when the ID is already in the set, which flags a
            // second entry for one parameter.
            EXPECT_TRUE (listed.insert (set.id).second) << set.id << " is listed twice";

            // Expected and actual values are both in real units: getParameter reads the same scale
            // that expectedRawValue produces.
            const float expected = expectedRawValue (*parameter, set.value);
            const float actual = getParameter (*processor, set.id);
            // Floats get a relative tolerance of 1e-4 times the expected value, so filter_cutoff
            // 220 may differ by 0.022. An expected 0 gets zero tolerance and must match exactly.
            // Choices, bools and any other kind must match exactly.
            if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
                EXPECT_NEAR (actual, expected, std::abs (expected) * 1e-4f) << set.id;
            else
                EXPECT_EQ (actual, expected) << set.id;
        }
        // Running total of table entries, checked against 717 at the end.
        pairs += program.sets.size();

        // A program may change only what it lists: every other parameter must equal its init value
        // exactly, in spec order.
        for (size_t i = 0; i < specs.size(); ++i)
            if (listed.count (specs[i].id) == 0)
                EXPECT_EQ (values[i], init[i]) << specs[i].id << " is not listed";

        // Loading the same program on top of itself must give identical values, so a load does not
        // depend on what was loaded before.
        presets.loadFactoryPreset (program.index);
        EXPECT_EQ (rawValues (*processor), values) << "loading again";
    }

    // The sum of all thirty programs' set counts, which guards the table against an entry being
    // dropped or added by accident.
    EXPECT_EQ (pairs, 717u);
}

// Looks at what listeners see during a factory load rather than at the values it leaves behind.
TEST (FactoryProgram, ResetsThenNotifiesEachListedSetInOrderWithoutGestures)
{
    auto processor = vyrn::test::makeProcessor();
    auto& presets = processor->presetManager;

    for (const auto& program : listedPrograms())
    {
        SCOPED_TRACE (program.name);
        // Every program is loaded from program 0, so each recording starts from the same sound.
        presets.loadFactoryPreset (0);

        // Created after program 0 loads, so it records only this program's load; it is destroyed
        // at the end of each pass.
        vyrn::test::ParameterChangeRecorder recorder (*processor);
        presets.loadFactoryPreset (program.index);

        // First every parameter once (the reset), then the program's own sets, each one
        // notified even where it repeats the default.
        const auto& ids = recorder.changedIds;
        // Exactly one notification per parameter for the reset plus one per listed set.
        // TORVAL_PANIC lists 27 sets, so it must give numParameters + 27 IDs. Sets that repeat the
        // reset value must still be notified.
        ASSERT_EQ (ids.size(), (size_t) Vyrn::numParameters + program.sets.size());
        // The first numParameters IDs must be distinct, so no parameter is notified twice during
        // the reset.
        EXPECT_EQ (std::set<juce::String> (ids.begin(), ids.begin() + Vyrn::numParameters).size(),
                   (size_t) Vyrn::numParameters);

        // After the reset come the program's own sets in table order, so reordering either the
        // table or the program's code breaks this check.
        for (size_t i = 0; i < program.sets.size(); ++i)
            EXPECT_EQ (ids[(size_t) Vyrn::numParameters + i], program.sets[i].id);

        // A factory load changes values without opening any begin or end gesture.
        EXPECT_EQ (recorder.gestures, 0);
    }
}

// Covers every factory index the manager reports, including program 0 and any that the table does
// not list.
TEST (FactoryProgram, SteppedParametersHoldWholeNumbersAfterEveryFactoryLoad)
{
    auto processor = vyrn::test::makeProcessor();
    auto& presets = processor->presetManager;

    for (int index = 0; index < presets.getNumFactoryPresets(); ++index)
    {
        // Loads each program directly after the previous index, with no reset to program 0 between
        // loads.
        presets.loadFactoryPreset (index);
        for (const auto& spec : Vyrn::parameterSpecs())
        {
            // Read in real units, so choice indices and similar values appear as whole numbers
            // when stored correctly.
            const float value = getParameter (*processor, spec.id);
            // Any parameter whose kind is not Float must hold an exact integer; a value such as
            // 2.0000002 left by a normalised round trip fails against std::round.
            if (spec.kind != Vyrn::ParamKind::Float)
                EXPECT_EQ (value, std::round (value)) << presets.getFactoryPresetName (index) << ": " << spec.id;
        }
    }
}
}
