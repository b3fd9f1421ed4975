#pragma once

// The synth's 144 parameters, in host order. This is the one table the layout,
// the ID constants, the index enum and every parameter reader are built from.
//
// X (id, name, kind, min, max, centre, default, choices)
//   kind:    Float, Int, Bool or Choice
//   centre:  the value at normalised 0.5 for skewed float ranges, 0 for a linear range
//   choices: the choice list for Choice parameters, None otherwise
#define VYRN_PARAMETER_TABLE(X) \
    X (osc1_mode,           "OSC 1 Mode",            Choice, 0.0f,   1.0f,     0.0f,    0.0f,     oscModes) \
    X (osc1_waveform,       "OSC 1 Wave",            Choice, 0.0f,   4.0f,     0.0f,    0.0f,     oscWaves) \
    X (osc1_pulse_width,    "OSC 1 Pulse Width",     Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc1_drift,          "OSC 1 Drift",           Float,  0.0f,   100.0f,   0.0f,    25.0f,    None) \
    X (osc1_unison_voices,  "OSC 1 Unison Voices",   Int,    1.0f,   8.0f,     0.0f,    7.0f,     None) \
    X (osc1_unison_detune,  "OSC 1 Unison Detune",   Float,  0.0f,   100.0f,   0.0f,    25.0f,    None) \
    X (osc1_unison_blend,   "OSC 1 Unison Blend",    Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc1_unison_spread,  "OSC 1 Unison Spread",   Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc1_unison_phase,   "OSC 1 Phase Reset",     Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (osc1_octave,         "OSC 1 Octave",          Int,    -2.0f,  2.0f,     0.0f,    0.0f,     None) \
    X (osc1_semi,           "OSC 1 Semi",            Int,    -12.0f, 12.0f,    0.0f,    0.0f,     None) \
    X (osc1_fine,           "OSC 1 Fine",            Float,  -100.0f, 100.0f,  0.0f,    0.0f,     None) \
    X (osc1_level,          "OSC 1 Level",           Float,  0.0f,   1.0f,     0.0f,    0.75f,    None) \
    X (osc1_pan,            "OSC 1 Pan",             Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (osc1_wt_table,       "OSC 1 WT Table",        Int,    0.0f,   63.0f,    0.0f,    0.0f,     None) \
    X (osc1_wt_position,    "OSC 1 WT Position",     Float,  0.0f,   100.0f,   0.0f,    0.0f,     None) \
    X (osc1_wt_warp_mode,   "OSC 1 WT Warp",         Choice, 0.0f,   3.0f,     0.0f,    0.0f,     warpModes) \
    X (osc1_wt_warp_amount, "OSC 1 WT Warp Amount",  Float,  -100.0f, 100.0f,  0.0f,    0.0f,     None) \
    X (osc2_mode,           "OSC 2 Mode",            Choice, 0.0f,   1.0f,     0.0f,    0.0f,     oscModes) \
    X (osc2_waveform,       "OSC 2 Wave",            Choice, 0.0f,   4.0f,     0.0f,    0.0f,     oscWaves) \
    X (osc2_pulse_width,    "OSC 2 Pulse Width",     Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc2_drift,          "OSC 2 Drift",           Float,  0.0f,   100.0f,   0.0f,    25.0f,    None) \
    X (osc2_unison_voices,  "OSC 2 Unison Voices",   Int,    1.0f,   8.0f,     0.0f,    7.0f,     None) \
    X (osc2_unison_detune,  "OSC 2 Unison Detune",   Float,  0.0f,   100.0f,   0.0f,    25.0f,    None) \
    X (osc2_unison_blend,   "OSC 2 Unison Blend",    Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc2_unison_spread,  "OSC 2 Unison Spread",   Float,  0.0f,   100.0f,   0.0f,    50.0f,    None) \
    X (osc2_unison_phase,   "OSC 2 Phase Reset",     Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (osc2_octave,         "OSC 2 Octave",          Int,    -2.0f,  2.0f,     0.0f,    0.0f,     None) \
    X (osc2_semi,           "OSC 2 Semi",            Int,    -12.0f, 12.0f,    0.0f,    0.0f,     None) \
    X (osc2_fine,           "OSC 2 Fine",            Float,  -100.0f, 100.0f,  0.0f,    0.0f,     None) \
    X (osc2_level,          "OSC 2 Level",           Float,  0.0f,   1.0f,     0.0f,    0.75f,    None) \
    X (osc2_pan,            "OSC 2 Pan",             Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (osc2_wt_table,       "OSC 2 WT Table",        Int,    0.0f,   63.0f,    0.0f,    0.0f,     None) \
    X (osc2_wt_position,    "OSC 2 WT Position",     Float,  0.0f,   100.0f,   0.0f,    0.0f,     None) \
    X (osc2_wt_warp_mode,   "OSC 2 WT Warp",         Choice, 0.0f,   3.0f,     0.0f,    0.0f,     warpModes) \
    X (osc2_wt_warp_amount, "OSC 2 WT Warp Amount",  Float,  -100.0f, 100.0f,  0.0f,    0.0f,     None) \
    X (sub_waveform,        "Sub Wave",              Choice, 0.0f,   2.0f,     0.0f,    0.0f,     subWaves) \
    X (sub_octave,          "Sub Octave",            Int,    -2.0f,  0.0f,     0.0f,    -1.0f,    None) \
    X (sub_level,           "Sub Level",             Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (noise_color,         "Noise Color",           Choice, 0.0f,   2.0f,     0.0f,    0.0f,     noiseColours) \
    X (noise_filter,        "Noise Filter",          Float,  0.0f,   1.0f,     0.0f,    0.5f,     None) \
    X (noise_level,         "Noise Level",           Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (ring_enabled,        "Ring Mod",              Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (ring_level,          "Ring Mod Level",        Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (filter_type,         "Filter Type",           Choice, 0.0f,   4.0f,     0.0f,    0.0f,     filterTypes) \
    X (filter_cutoff,       "Filter Cutoff",         Float,  20.0f,  20000.0f, 1000.0f, 8000.0f,  None) \
    X (filter_resonance,    "Filter Resonance",      Float,  0.0f,   1.0f,     0.0f,    0.1f,     None) \
    X (filter_drive,        "Filter Drive",          Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (filter_key_track,    "Filter Key Track",      Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (filter_env_amount,   "Filter Env Amount",     Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (filter_vel_env,      "Filter Vel->Env",       Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (amp_attack,          "Amp Attack",            Float,  0.0f,   10.0f,    0.5f,    0.005f,   None) \
    X (amp_decay,           "Amp Decay",             Float,  0.0f,   10.0f,    0.5f,    0.1f,     None) \
    X (amp_sustain,         "Amp Sustain",           Float,  0.0f,   1.0f,     0.0f,    0.8f,     None) \
    X (amp_release,         "Amp Release",           Float,  0.0f,   10.0f,    0.5f,    0.1f,     None) \
    X (amp_velocity,        "Amp Velocity",          Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (amp_curve,           "Amp Curve",             Choice, 0.0f,   2.0f,     0.0f,    1.0f,     envelopeCurves) \
    X (filterEnv_attack,    "Filter Env Attack",     Float,  0.0f,   10.0f,    0.5f,    0.001f,   None) \
    X (filterEnv_decay,     "Filter Env Decay",      Float,  0.0f,   10.0f,    0.5f,    0.2f,     None) \
    X (filterEnv_sustain,   "Filter Env Sustain",    Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (filterEnv_release,   "Filter Env Release",    Float,  0.0f,   10.0f,    0.5f,    0.1f,     None) \
    X (filterEnv_velocity,  "Filter Env Velocity",   Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (filterEnv_curve,     "Filter Env Curve",      Choice, 0.0f,   2.0f,     0.0f,    1.0f,     envelopeCurves) \
    X (modEnv_attack,       "Mod Env Attack",        Float,  0.0f,   10.0f,    0.5f,    0.001f,   None) \
    X (modEnv_decay,        "Mod Env Decay",         Float,  0.0f,   10.0f,    0.5f,    0.1f,     None) \
    X (modEnv_sustain,      "Mod Env Sustain",       Float,  0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (modEnv_release,      "Mod Env Release",       Float,  0.0f,   10.0f,    0.5f,    0.0f,     None) \
    X (modEnv_velocity,     "Mod Env Velocity",      Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (modEnv_curve,        "Mod Env Curve",         Choice, 0.0f,   2.0f,     0.0f,    1.0f,     envelopeCurves) \
    X (lfo1_shape,          "LFO 1 Shape",           Choice, 0.0f,   6.0f,     0.0f,    0.0f,     lfoShapes) \
    X (lfo1_rate_free,      "LFO 1 Rate (Hz)",       Float,  0.01f,  50.0f,    1.0f,    1.0f,     None) \
    X (lfo1_rate_sync,      "LFO 1 Rate (Sync)",     Choice, 0.0f,   24.0f,    0.0f,    12.0f,    syncDivisions) \
    X (lfo1_sync_enabled,   "LFO 1 Sync",            Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (lfo1_retrigger,      "LFO 1 Retrigger",       Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (lfo1_fade_in,        "LFO 1 Fade In",         Float,  0.0f,   5.0f,     0.0f,    0.0f,     None) \
    X (lfo1_phase,          "LFO 1 Phase",           Float,  -180.0f, 180.0f,  0.0f,    0.0f,     None) \
    X (lfo1_amount,         "LFO 1 Amount",          Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (lfo2_shape,          "LFO 2 Shape",           Choice, 0.0f,   6.0f,     0.0f,    0.0f,     lfoShapes) \
    X (lfo2_rate_free,      "LFO 2 Rate (Hz)",       Float,  0.01f,  50.0f,    1.0f,    1.0f,     None) \
    X (lfo2_rate_sync,      "LFO 2 Rate (Sync)",     Choice, 0.0f,   24.0f,    0.0f,    12.0f,    syncDivisions) \
    X (lfo2_sync_enabled,   "LFO 2 Sync",            Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (lfo2_retrigger,      "LFO 2 Retrigger",       Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (lfo2_fade_in,        "LFO 2 Fade In",         Float,  0.0f,   5.0f,     0.0f,    0.0f,     None) \
    X (lfo2_phase,          "LFO 2 Phase",           Float,  -180.0f, 180.0f,  0.0f,    0.0f,     None) \
    X (lfo2_amount,         "LFO 2 Amount",          Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (modslot1_source,     "Mod 1 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot1_dest,       "Mod 1 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot1_amount,     "Mod 1 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot2_source,     "Mod 2 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot2_dest,       "Mod 2 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot2_amount,     "Mod 2 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot3_source,     "Mod 3 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot3_dest,       "Mod 3 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot3_amount,     "Mod 3 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot4_source,     "Mod 4 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot4_dest,       "Mod 4 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot4_amount,     "Mod 4 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot5_source,     "Mod 5 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot5_dest,       "Mod 5 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot5_amount,     "Mod 5 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot6_source,     "Mod 6 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot6_dest,       "Mod 6 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot6_amount,     "Mod 6 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot7_source,     "Mod 7 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot7_dest,       "Mod 7 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot7_amount,     "Mod 7 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (modslot8_source,     "Mod 8 Source",          Choice, 0.0f,   11.0f,    0.0f,    0.0f,     modSources) \
    X (modslot8_dest,       "Mod 8 Dest",            Choice, 0.0f,   26.0f,    0.0f,    0.0f,     modDestinations) \
    X (modslot8_amount,     "Mod 8 Amount",          Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (voice_mode,          "Voice Mode",            Choice, 0.0f,   2.0f,     0.0f,    0.0f,     voiceModes) \
    X (voice_count,         "Voices",                Int,    1.0f,   16.0f,    0.0f,    16.0f,    None) \
    X (glide_time,          "Glide",                 Float,  0.0f,   5.0f,     0.0f,    0.0f,     None) \
    X (glide_mode,          "Glide Mode",            Choice, 0.0f,   1.0f,     0.0f,    0.0f,     glideModes) \
    X (pitch_bend_range,    "Pitch Bend Range",      Int,    1.0f,   24.0f,    0.0f,    2.0f,     None) \
    X (drive_bypass,        "Drive Bypass",          Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (drive_type,          "Drive Type",            Choice, 0.0f,   3.0f,     0.0f,    0.0f,     driveTypes) \
    X (drive_amount,        "Drive Amount",          Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (drive_tone,          "Drive Tone",            Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (drive_output,        "Drive Output",          Float,  0.0f,   2.0f,     0.0f,    1.0f,     None) \
    X (drive_mix,           "Drive Mix",             Float,  0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (chorus_bypass,       "Chorus Bypass",         Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (chorus_rate,         "Chorus Rate",           Float,  0.01f,  10.0f,    0.5f,    0.5f,     None) \
    X (chorus_depth,        "Chorus Depth",          Float,  0.0f,   1.0f,     0.0f,    0.3f,     None) \
    X (chorus_voices,       "Chorus Voices",         Int,    2.0f,   4.0f,     0.0f,    2.0f,     None) \
    X (chorus_spread,       "Chorus Spread",         Float,  0.0f,   1.0f,     0.0f,    0.5f,     None) \
    X (chorus_mix,          "Chorus Mix",            Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (delay_bypass,        "Delay Bypass",          Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (delay_time_l,        "Delay Time L (ms)",     Float,  1.0f,   2000.0f,  250.0f,  250.0f,   None) \
    X (delay_time_r,        "Delay Time R (ms)",     Float,  1.0f,   2000.0f,  250.0f,  250.0f,   None) \
    X (delay_sync,          "Delay Sync",            Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (delay_sync_rate_l,   "Delay Sync Rate L",     Choice, 0.0f,   24.0f,    0.0f,    12.0f,    syncDivisions) \
    X (delay_sync_rate_r,   "Delay Sync Rate R",     Choice, 0.0f,   24.0f,    0.0f,    12.0f,    syncDivisions) \
    X (delay_feedback,      "Delay Feedback",        Float,  0.0f,   1.0f,     0.0f,    0.3f,     None) \
    X (delay_tone,          "Delay Tone",            Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None) \
    X (delay_ping_pong,     "Delay Ping-Pong",       Bool,   0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (delay_mix,           "Delay Mix",             Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (reverb_bypass,       "Reverb Bypass",         Bool,   0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (reverb_size,         "Reverb Size",           Float,  0.0f,   1.0f,     0.0f,    0.5f,     None) \
    X (reverb_damping,      "Reverb Damping",        Float,  0.0f,   1.0f,     0.0f,    0.5f,     None) \
    X (reverb_predelay,     "Reverb Pre-Delay (ms)", Float,  0.0f,   500.0f,   0.0f,    0.0f,     None) \
    X (reverb_width,        "Reverb Width",          Float,  0.0f,   1.0f,     0.0f,    1.0f,     None) \
    X (reverb_mix,          "Reverb Mix",            Float,  0.0f,   1.0f,     0.0f,    0.0f,     None) \
    X (master_volume,       "Master Volume (dB)",    Float,  -10.0f, 6.0f,     0.0f,    0.0f,     None) \
    X (master_pan,          "Master Pan",            Float,  -1.0f,  1.0f,     0.0f,    0.0f,     None)
