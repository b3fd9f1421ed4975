/*
 * Tests the processor's parameter layout against its spec table: host order, unique IDs, names,
 * ranges, defaults, skews and choice labels. It compares every parameter with a hand-written list
 * of all 144 rows and with parameterSpecs(). It also builds single oscillator and LFO groups into
 * a stub host to show that the group builders take their IDs and names from the prefix and number
 * they are given. Smaller tests cover the centre-based skew helper, the last choice label at the
 * top of a range, effects starting bypassed, exact ID lookup and the order of the choice lists.
 */
#include "Processor/ParameterLayout.h"
#include "StubProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <set>

namespace
{
using vyrn::test::makeProcessor;

juce::RangedAudioParameter* parameterAt (VYRNAudioProcessor& p, int index)
{
    // Returns the parameter at a host-order index as a ranged parameter, or nullptr if it is not
    // one; callers assert on that.
    return dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
}

TEST (ParameterLayout, HostOrderAndIdentity)
{
    auto processor = makeProcessor();
    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 144);

    std::set<juce::String> ids;
    for (int i = 0; i < parameters.size(); ++i)
    {
        // The assert stops the test at a parameter that is not ranged, before its members are
        // used.
        auto* p = parameterAt (*processor, i);
        ASSERT_NE (p, nullptr);
        // set::insert reports false on a repeat, so the failure names any duplicate ID.
        EXPECT_TRUE (ids.insert (p->getParameterID()).second) << "duplicate " << p->getParameterID();
        // Host order follows the rows of parameterSpecs() one for one.
        EXPECT_EQ (p->getParameterID(), juce::String (Vyrn::parameterSpecs()[(size_t) i].id));
        // All parameters share version hint 1, are automatable and have no unit label; units
        // appear in some names instead, such as "Master Volume (dB)".
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), juce::String());
    }

    EXPECT_EQ (parameterAt (*processor, 0)->getParameterID(), "osc1_mode");
    // Index 85 comes after two 18-row oscillators, the sub, noise, ring and filter rows, three
    // 6-row envelopes and two 8-row LFOs.
    EXPECT_EQ (parameterAt (*processor, 85)->getParameterID(), "modslot1_source");
    EXPECT_EQ (parameterAt (*processor, 143)->getParameterID(), "master_pan");
    // ParamIndex values equal host positions.
    EXPECT_EQ ((int) Vyrn::ParamIndex::master_pan, 143);
    // The ParamIDs constants are the literal ID strings, with case kept.
    EXPECT_STREQ (Vyrn::ParamIDs::filterEnv_attack, "filterEnv_attack");
}

// One expected row; minimum, maximum and default are plain values, not normalised ones.
struct SpotCheck
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

// Every row of the table, in host order: ID, name, range and default.
TEST (ParameterLayout, EveryRowsNameRangeAndDefault)
{
    const SpotCheck cases[] = {
        { "osc1_mode", "OSC 1 Mode", 0, 1, 0 },
        { "osc1_waveform", "OSC 1 Wave", 0, 4, 0 },
        { "osc1_pulse_width", "OSC 1 Pulse Width", 0, 100, 50 },
        { "osc1_drift", "OSC 1 Drift", 0, 100, 25 },
        { "osc1_unison_voices", "OSC 1 Unison Voices", 1, 8, 7 },
        { "osc1_unison_detune", "OSC 1 Unison Detune", 0, 100, 25 },
        { "osc1_unison_blend", "OSC 1 Unison Blend", 0, 100, 50 },
        { "osc1_unison_spread", "OSC 1 Unison Spread", 0, 100, 50 },
        { "osc1_unison_phase", "OSC 1 Phase Reset", 0, 1, 0 },
        { "osc1_octave", "OSC 1 Octave", -2, 2, 0 },
        { "osc1_semi", "OSC 1 Semi", -12, 12, 0 },
        { "osc1_fine", "OSC 1 Fine", -100, 100, 0 },
        { "osc1_level", "OSC 1 Level", 0, 1, 0.75f },
        { "osc1_pan", "OSC 1 Pan", -1, 1, 0 },
        { "osc1_wt_table", "OSC 1 WT Table", 0, 63, 0 },
        { "osc1_wt_position", "OSC 1 WT Position", 0, 100, 0 },
        { "osc1_wt_warp_mode", "OSC 1 WT Warp", 0, 3, 0 },
        { "osc1_wt_warp_amount", "OSC 1 WT Warp Amount", -100, 100, 0 },
        { "osc2_mode", "OSC 2 Mode", 0, 1, 0 },
        { "osc2_waveform", "OSC 2 Wave", 0, 4, 0 },
        { "osc2_pulse_width", "OSC 2 Pulse Width", 0, 100, 50 },
        { "osc2_drift", "OSC 2 Drift", 0, 100, 25 },
        { "osc2_unison_voices", "OSC 2 Unison Voices", 1, 8, 7 },
        { "osc2_unison_detune", "OSC 2 Unison Detune", 0, 100, 25 },
        { "osc2_unison_blend", "OSC 2 Unison Blend", 0, 100, 50 },
        { "osc2_unison_spread", "OSC 2 Unison Spread", 0, 100, 50 },
        { "osc2_unison_phase", "OSC 2 Phase Reset", 0, 1, 0 },
        { "osc2_octave", "OSC 2 Octave", -2, 2, 0 },
        { "osc2_semi", "OSC 2 Semi", -12, 12, 0 },
        { "osc2_fine", "OSC 2 Fine", -100, 100, 0 },
        { "osc2_level", "OSC 2 Level", 0, 1, 0.75f },
        { "osc2_pan", "OSC 2 Pan", -1, 1, 0 },
        { "osc2_wt_table", "OSC 2 WT Table", 0, 63, 0 },
        { "osc2_wt_position", "OSC 2 WT Position", 0, 100, 0 },
        { "osc2_wt_warp_mode", "OSC 2 WT Warp", 0, 3, 0 },
        { "osc2_wt_warp_amount", "OSC 2 WT Warp Amount", -100, 100, 0 },
        { "sub_waveform", "Sub Wave", 0, 2, 0 },
        { "sub_octave", "Sub Octave", -2, 0, -1 },
        { "sub_level", "Sub Level", 0, 1, 0 },
        { "noise_color", "Noise Color", 0, 2, 0 },
        { "noise_filter", "Noise Filter", 0, 1, 0.5f },
        { "noise_level", "Noise Level", 0, 1, 0 },
        { "ring_enabled", "Ring Mod", 0, 1, 0 },
        { "ring_level", "Ring Mod Level", 0, 1, 0 },
        { "filter_type", "Filter Type", 0, 4, 0 },
        { "filter_cutoff", "Filter Cutoff", 20, 20000, 8000 },
        { "filter_resonance", "Filter Resonance", 0, 1, 0.1f },
        { "filter_drive", "Filter Drive", 0, 1, 0 },
        { "filter_key_track", "Filter Key Track", -1, 1, 0 },
        { "filter_env_amount", "Filter Env Amount", -1, 1, 0 },
        { "filter_vel_env", "Filter Vel->Env", 0, 1, 0 },
        { "amp_attack", "Amp Attack", 0, 10, 0.005f },
        { "amp_decay", "Amp Decay", 0, 10, 0.1f },
        { "amp_sustain", "Amp Sustain", 0, 1, 0.8f },
        { "amp_release", "Amp Release", 0, 10, 0.1f },
        { "amp_velocity", "Amp Velocity", 0, 1, 0 },
        { "amp_curve", "Amp Curve", 0, 2, 1 },
        { "filterEnv_attack", "Filter Env Attack", 0, 10, 0.001f },
        { "filterEnv_decay", "Filter Env Decay", 0, 10, 0.2f },
        { "filterEnv_sustain", "Filter Env Sustain", 0, 1, 0 },
        { "filterEnv_release", "Filter Env Release", 0, 10, 0.1f },
        { "filterEnv_velocity", "Filter Env Velocity", 0, 1, 0 },
        { "filterEnv_curve", "Filter Env Curve", 0, 2, 1 },
        { "modEnv_attack", "Mod Env Attack", 0, 10, 0.001f },
        { "modEnv_decay", "Mod Env Decay", 0, 10, 0.1f },
        { "modEnv_sustain", "Mod Env Sustain", 0, 1, 1 },
        { "modEnv_release", "Mod Env Release", 0, 10, 0 },
        { "modEnv_velocity", "Mod Env Velocity", 0, 1, 0 },
        { "modEnv_curve", "Mod Env Curve", 0, 2, 1 },
        { "lfo1_shape", "LFO 1 Shape", 0, 6, 0 },
        { "lfo1_rate_free", "LFO 1 Rate (Hz)", 0.01f, 50, 1 },
        { "lfo1_rate_sync", "LFO 1 Rate (Sync)", 0, 24, 12 },
        { "lfo1_sync_enabled", "LFO 1 Sync", 0, 1, 0 },
        { "lfo1_retrigger", "LFO 1 Retrigger", 0, 1, 1 },
        { "lfo1_fade_in", "LFO 1 Fade In", 0, 5, 0 },
        { "lfo1_phase", "LFO 1 Phase", -180, 180, 0 },
        { "lfo1_amount", "LFO 1 Amount", 0, 1, 0 },
        { "lfo2_shape", "LFO 2 Shape", 0, 6, 0 },
        { "lfo2_rate_free", "LFO 2 Rate (Hz)", 0.01f, 50, 1 },
        { "lfo2_rate_sync", "LFO 2 Rate (Sync)", 0, 24, 12 },
        { "lfo2_sync_enabled", "LFO 2 Sync", 0, 1, 0 },
        { "lfo2_retrigger", "LFO 2 Retrigger", 0, 1, 1 },
        { "lfo2_fade_in", "LFO 2 Fade In", 0, 5, 0 },
        { "lfo2_phase", "LFO 2 Phase", -180, 180, 0 },
        { "lfo2_amount", "LFO 2 Amount", 0, 1, 0 },
        { "modslot1_source", "Mod 1 Source", 0, 11, 0 },
        { "modslot1_dest", "Mod 1 Dest", 0, 26, 0 },
        { "modslot1_amount", "Mod 1 Amount", -1, 1, 0 },
        { "modslot2_source", "Mod 2 Source", 0, 11, 0 },
        { "modslot2_dest", "Mod 2 Dest", 0, 26, 0 },
        { "modslot2_amount", "Mod 2 Amount", -1, 1, 0 },
        { "modslot3_source", "Mod 3 Source", 0, 11, 0 },
        { "modslot3_dest", "Mod 3 Dest", 0, 26, 0 },
        { "modslot3_amount", "Mod 3 Amount", -1, 1, 0 },
        { "modslot4_source", "Mod 4 Source", 0, 11, 0 },
        { "modslot4_dest", "Mod 4 Dest", 0, 26, 0 },
        { "modslot4_amount", "Mod 4 Amount", -1, 1, 0 },
        { "modslot5_source", "Mod 5 Source", 0, 11, 0 },
        { "modslot5_dest", "Mod 5 Dest", 0, 26, 0 },
        { "modslot5_amount", "Mod 5 Amount", -1, 1, 0 },
        { "modslot6_source", "Mod 6 Source", 0, 11, 0 },
        { "modslot6_dest", "Mod 6 Dest", 0, 26, 0 },
        { "modslot6_amount", "Mod 6 Amount", -1, 1, 0 },
        { "modslot7_source", "Mod 7 Source", 0, 11, 0 },
        { "modslot7_dest", "Mod 7 Dest", 0, 26, 0 },
        { "modslot7_amount", "Mod 7 Amount", -1, 1, 0 },
        { "modslot8_source", "Mod 8 Source", 0, 11, 0 },
        { "modslot8_dest", "Mod 8 Dest", 0, 26, 0 },
        { "modslot8_amount", "Mod 8 Amount", -1, 1, 0 },
        { "voice_mode", "Voice Mode", 0, 2, 0 },
        { "voice_count", "Voices", 1, 16, 16 },
        { "glide_time", "Glide", 0, 5, 0 },
        { "glide_mode", "Glide Mode", 0, 1, 0 },
        { "pitch_bend_range", "Pitch Bend Range", 1, 24, 2 },
        { "drive_bypass", "Drive Bypass", 0, 1, 1 },
        { "drive_type", "Drive Type", 0, 3, 0 },
        { "drive_amount", "Drive Amount", 0, 1, 0 },
        { "drive_tone", "Drive Tone", -1, 1, 0 },
        { "drive_output", "Drive Output", 0, 2, 1 },
        { "drive_mix", "Drive Mix", 0, 1, 1 },
        { "chorus_bypass", "Chorus Bypass", 0, 1, 1 },
        { "chorus_rate", "Chorus Rate", 0.01f, 10, 0.5f },
        { "chorus_depth", "Chorus Depth", 0, 1, 0.3f },
        { "chorus_voices", "Chorus Voices", 2, 4, 2 },
        { "chorus_spread", "Chorus Spread", 0, 1, 0.5f },
        { "chorus_mix", "Chorus Mix", 0, 1, 0 },
        { "delay_bypass", "Delay Bypass", 0, 1, 1 },
        { "delay_time_l", "Delay Time L (ms)", 1, 2000, 250 },
        { "delay_time_r", "Delay Time R (ms)", 1, 2000, 250 },
        { "delay_sync", "Delay Sync", 0, 1, 0 },
        { "delay_sync_rate_l", "Delay Sync Rate L", 0, 24, 12 },
        { "delay_sync_rate_r", "Delay Sync Rate R", 0, 24, 12 },
        { "delay_feedback", "Delay Feedback", 0, 1, 0.3f },
        { "delay_tone", "Delay Tone", -1, 1, 0 },
        { "delay_ping_pong", "Delay Ping-Pong", 0, 1, 0 },
        { "delay_mix", "Delay Mix", 0, 1, 0 },
        { "reverb_bypass", "Reverb Bypass", 0, 1, 1 },
        { "reverb_size", "Reverb Size", 0, 1, 0.5f },
        { "reverb_damping", "Reverb Damping", 0, 1, 0.5f },
        { "reverb_predelay", "Reverb Pre-Delay (ms)", 0, 500, 0 },
        { "reverb_width", "Reverb Width", 0, 1, 1 },
        { "reverb_mix", "Reverb Mix", 0, 1, 0 },
        { "master_volume", "Master Volume (dB)", -10, 6, 0 },
        { "master_pan", "Master Pan", -1, 1, 0 },
    };
    // Fails to compile if the list and numParameters differ in length, so adding a parameter
    // requires a new row here.
    static_assert (std::size (cases) == Vyrn::numParameters);

    auto processor = makeProcessor();
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        auto* p = processor->apvts.getParameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        // The parameter found by ID must be the same object found at host position i, so this also
        // pins the order.
        EXPECT_EQ (p, processor->getParameters()[(int) i]) << c.id << " in host order";
        // getName(100) allows up to 100 characters, more than any name here needs, so no name is
        // cut short.
        EXPECT_EQ (p->getName (100), c.name);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, c.minimum) << c.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, c.maximum) << c.id;
        // Defaults travel through the normalised range, so allow float rounding.
        const float tolerance = 1e-5f + std::abs (c.defaultValue) * 1e-6f;
        // The default is checked twice: converted back from the normalised default, and as the
        // value a fresh processor holds.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), c.defaultValue, tolerance) << c.id;
        EXPECT_NEAR (vyrn::test::getParameter (*processor, c.id), c.defaultValue, tolerance) << c.id;
    }
}

// The oscillator and LFO group builders make their IDs and names from the prefix and number
// they are given, with the ranges and defaults of the group's rows.
using LayoutHost = vyrn::test::StubProcessor;

// LayoutHost is a stub processor that receives a layout by move, so one group can be checked on
// its own.
TEST (ParameterLayout, GroupBuildersFollowTheirPrefixAndNumber)
{
    struct Case
    {
        std::function<void (Vyrn::ParameterLayout&)> build;
        Vyrn::ParamIndex firstRow;
        int size;
        const char* firstRowIdPrefix;
        const char* firstRowNamePrefix;
        const char* idPrefix;
        const char* namePrefix;
    };
    // Builds osc3 and lfo7, numbers beyond the groups in the main table, to show that the number
    // is used as given; the osc1 and lfo1 rows serve as templates.
    const Case cases[] = {
        { [] (auto& layout) { Vyrn::addOscillatorParameters (layout, "osc3", 3); }, Vyrn::ParamIndex::osc1_mode, 18,
          "osc1", "OSC 1 ", "osc3", "OSC 3 " },
        { [] (auto& layout) { Vyrn::addOscillatorParameters (layout, "osc2", 2); }, Vyrn::ParamIndex::osc1_mode, 18,
          "osc1", "OSC 1 ", "osc2", "OSC 2 " },
        { [] (auto& layout) { Vyrn::addLfoParameters (layout, "lfo7", 7); }, Vyrn::ParamIndex::lfo1_shape, 8,
          "lfo1", "LFO 1 ", "lfo7", "LFO 7 " },
    };

    for (const auto& c : cases)
    {
        Vyrn::ParameterLayout layout;
        c.build (layout);
        // The host holds only what the builder added, so the size check shows that the builder
        // adds no other parameters.
        LayoutHost host (std::move (layout));
        const auto& parameters = host.getParameters();
        ASSERT_EQ (parameters.size(), c.size) << c.idPrefix;

        for (int i = 0; i < c.size; ++i)
        {
            // The template row is the group's first table row plus i.
            const auto& row = Vyrn::parameterSpecs()[(size_t) c.firstRow + (size_t) i];
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
            ASSERT_NE (p, nullptr);
            const juce::String rowId (row.id), rowName (row.name);
            // For example, osc1_wt_table loses "osc1" and gains "osc3", giving osc3_wt_table, and
            // "OSC 1 WT Table" becomes "OSC 3 WT Table".
            EXPECT_EQ (p->getParameterID(), c.idPrefix + rowId.substring ((int) std::strlen (c.firstRowIdPrefix)));
            EXPECT_EQ (p->getName (100), c.namePrefix + rowName.substring ((int) std::strlen (c.firstRowNamePrefix)));
            // Range ends are compared exactly; only the default, which goes through the normalised
            // range, gets a tolerance.
            EXPECT_EQ (p->getNormalisableRange().start, row.minimum) << row.id;
            EXPECT_EQ (p->getNormalisableRange().end, row.maximum) << row.id;
            EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-5f) << row.id;
        }
    }
}

TEST (ParameterLayout, EverySkewCentreMapsToHalf)
{
    // Each ID with the plain value that should sit at normalised 0.5, such as 1000 Hz for cutoff
    // on 20 to 20000.
    const std::pair<const char*, float> cases[] = {
        { "filter_cutoff", 1000.0f }, { "amp_attack", 0.5f }, { "amp_decay", 0.5f }, { "amp_release", 0.5f },
        { "filterEnv_attack", 0.5f }, { "filterEnv_decay", 0.5f }, { "filterEnv_release", 0.5f },
        { "modEnv_attack", 0.5f }, { "modEnv_decay", 0.5f }, { "modEnv_release", 0.5f },
        { "lfo1_rate_free", 1.0f }, { "lfo2_rate_free", 1.0f }, { "chorus_rate", 0.5f },
        { "delay_time_l", 250.0f }, { "delay_time_r", 250.0f },
    };

    auto processor = makeProcessor();
    for (auto& [id, centre] : cases)
        EXPECT_NEAR (processor->apvts.getParameter (id)->convertTo0to1 (centre), 0.5f, 1e-6f) << id;

    // The expected skews equal log(0.5) / log((centre - start) / (end - start)): for 0 to 10 with
    // a centre of 0.5, log 0.5 / log 0.05 gives 0.2314.
    EXPECT_NEAR (Vyrn::rangeWithCentre (0.0f, 10.0f, 0.5f).skew, 0.2313782f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (0.01f, 50.0f, 1.0f).skew, 0.1767388f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (20.0f, 20000.0f, 1000.0f).skew, 0.2299045f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (1.0f, 2000.0f, 250.0f).skew, 0.3327720f, 1e-6f);
    // A parameter with no skew keeps 1.0, a linear mapping.
    EXPECT_FLOAT_EQ (processor->apvts.getParameter ("filter_resonance")->getNormalisableRange().skew, 1.0f);
}

TEST (ParameterLayout, ChoiceAtTopSelectsLastLabel)
{
    const std::pair<const char*, const char*> cases[] = {
        { "lfo1_rate_sync", "4 bar" }, { "modslot1_dest", "OSC 2 WT W Amt" }, { "modslot5_source", "Random" },
        { "lfo2_shape", "Random" }, { "filter_type", "Notch" }, { "drive_type", "Fold" },
        { "voice_mode", "Legato" }, { "osc2_waveform", "Noise" }, { "osc1_wt_warp_mode", "Mirror" },
    };

    auto processor = makeProcessor();
    for (auto& [id, label] : cases)
    {
        // The cast fails for a parameter that is not a choice, and the assert flags such an entry
        // in the list.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        // Normalised 1.0 is the top of the range and must select the final label.
        choice->setValueNotifyingHost (1.0f);
        EXPECT_EQ (choice->getCurrentChoiceName(), label) << id;
        // The plain value is the last index, choices.size() - 1.
        EXPECT_FLOAT_EQ (vyrn::test::getParameter (*processor, id), (float) (choice->choices.size() - 1));
    }
}

TEST (ParameterLayout, EffectsStartBypassed)
{
    auto processor = makeProcessor();
    for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
        EXPECT_EQ (vyrn::test::getParameter (*processor, id), 1.0f) << id;
}

TEST (ParameterLayout, IdsMatchExactly)
{
    auto processor = makeProcessor();
    // Lookups are exact: slot numbers out of range, wrong case and zero-padding all find nothing.
    for (auto* missing : { "modslot0_source", "modslot9_amount", "filterenv_attack", "FILTER_CUTOFF", "modslot01_dest" })
        EXPECT_EQ (processor->apvts.getParameter (missing), nullptr) << missing;

    // The ID builders give existing IDs for all 8 slots, and the amount ID agrees with the table
    // row at modSlotAmountIndex(slot).
    for (int slot = 1; slot <= 8; ++slot)
    {
        EXPECT_NE (processor->apvts.getParameter (Vyrn::ParamIDs::modSlotSource (slot)), nullptr);
        EXPECT_NE (processor->apvts.getParameter (Vyrn::ParamIDs::modSlotDest (slot)), nullptr);
        EXPECT_NE (processor->apvts.getParameter (Vyrn::ParamIDs::modSlotAmount (slot)), nullptr);
        EXPECT_EQ (juce::String (Vyrn::parameterSpec (Vyrn::modSlotAmountIndex (slot)).id), Vyrn::ParamIDs::modSlotAmount (slot));
    }
    EXPECT_EQ (Vyrn::ParamIDs::modSlotSource (7), "modslot7_source");
}

TEST (ParameterLayout, ChoiceListsKeepTheirOrder)
{
    // The list sizes match the choice ranges in the table: 12 sources give 0 to 11, and 27
    // destinations give 0 to 26.
    EXPECT_EQ (Vyrn::modSourceChoices().size(), 12);
    EXPECT_EQ (Vyrn::modDestinationChoices().size(), 27);
    // A choice parameter's value is an index into its list, so these fixed positions keep each
    // stored index pointing at the same label.
    EXPECT_EQ (Vyrn::modDestinationChoices()[16], "Filter Env Amt");
    EXPECT_EQ (Vyrn::modSourceChoices()[10], "Note");
    EXPECT_EQ (Vyrn::lfoShapeChoices()[5], "S&H");
    EXPECT_EQ (Vyrn::syncDivisionChoices()[20], "1 barD");
}
}
