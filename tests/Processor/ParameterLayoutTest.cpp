#include "Processor/ParameterLayout.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using vyrn::test::makeProcessor;

juce::RangedAudioParameter* parameterAt (VYRNAudioProcessor& p, int index)
{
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
        auto* p = parameterAt (*processor, i);
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (ids.insert (p->getParameterID()).second) << "duplicate " << p->getParameterID();
        EXPECT_EQ (p->getParameterID(), juce::String (Vyrn::parameterSpecs()[(size_t) i].id));
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), juce::String());
    }

    EXPECT_EQ (parameterAt (*processor, 0)->getParameterID(), "osc1_mode");
    EXPECT_EQ (parameterAt (*processor, 85)->getParameterID(), "modslot1_source");
    EXPECT_EQ (parameterAt (*processor, 143)->getParameterID(), "master_pan");
    EXPECT_EQ ((int) Vyrn::ParamIndex::master_pan, 143);
    EXPECT_STREQ (Vyrn::ParamIDs::filterEnv_attack, "filterEnv_attack");
}

struct SpotCheck
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

TEST (ParameterLayout, SpotChecksOfTheTable)
{
    const SpotCheck cases[] = {
        { "osc1_mode", "OSC 1 Mode", 0, 1, 0 },
        { "osc1_unison_voices", "OSC 1 Unison Voices", 1, 8, 7 },
        { "osc2_unison_phase", "OSC 2 Phase Reset", 0, 1, 0 },
        { "osc2_fine", "OSC 2 Fine", -100, 100, 0 },
        { "osc1_wt_table", "OSC 1 WT Table", 0, 63, 0 },
        { "osc2_wt_table", "OSC 2 WT Table", 0, 63, 0 },
        { "osc2_wt_warp_amount", "OSC 2 WT Warp Amount", -100, 100, 0 },
        { "sub_octave", "Sub Octave", -2, 0, -1 },
        { "filter_cutoff", "Filter Cutoff", 20, 20000, 8000 },
        { "filter_vel_env", "Filter Vel->Env", 0, 1, 0 },
        { "amp_attack", "Amp Attack", 0, 10, 0.005f },
        { "amp_curve", "Amp Curve", 0, 2, 1 },
        { "filterEnv_decay", "Filter Env Decay", 0, 10, 0.2f },
        { "modEnv_sustain", "Mod Env Sustain", 0, 1, 1 },
        { "lfo2_rate_free", "LFO 2 Rate (Hz)", 0.01f, 50, 1 },
        { "lfo1_rate_sync", "LFO 1 Rate (Sync)", 0, 24, 12 },
        { "lfo1_retrigger", "LFO 1 Retrigger", 0, 1, 1 },
        { "lfo2_phase", "LFO 2 Phase", -180, 180, 0 },
        { "modslot8_dest", "Mod 8 Dest", 0, 26, 0 },
        { "modslot3_amount", "Mod 3 Amount", -1, 1, 0 },
        { "voice_count", "Voices", 1, 16, 16 },
        { "pitch_bend_range", "Pitch Bend Range", 1, 24, 2 },
        { "drive_output", "Drive Output", 0, 2, 1 },
        { "chorus_voices", "Chorus Voices", 2, 4, 2 },
        { "delay_time_r", "Delay Time R (ms)", 1, 2000, 250 },
        { "delay_ping_pong", "Delay Ping-Pong", 0, 1, 0 },
        { "reverb_predelay", "Reverb Pre-Delay (ms)", 0, 500, 0 },
        { "master_volume", "Master Volume (dB)", -10, 6, 0 },
    };

    auto processor = makeProcessor();
    for (auto& c : cases)
    {
        auto* p = processor->apvts.getParameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->getName (100), c.name);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, c.minimum) << c.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, c.maximum) << c.id;
        // Defaults travel through the normalised range, so allow float rounding.
        const float tolerance = 1e-5f + std::abs (c.defaultValue) * 1e-6f;
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), c.defaultValue, tolerance) << c.id;
        EXPECT_NEAR (vyrn::test::getParameter (*processor, c.id), c.defaultValue, tolerance) << c.id;
    }
}

TEST (ParameterLayout, EverySkewCentreMapsToHalf)
{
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

    EXPECT_NEAR (Vyrn::rangeWithCentre (0.0f, 10.0f, 0.5f).skew, 0.2313782f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (0.01f, 50.0f, 1.0f).skew, 0.1767388f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (20.0f, 20000.0f, 1000.0f).skew, 0.2299045f, 1e-6f);
    EXPECT_NEAR (Vyrn::rangeWithCentre (1.0f, 2000.0f, 250.0f).skew, 0.3327720f, 1e-6f);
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
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        choice->setValueNotifyingHost (1.0f);
        EXPECT_EQ (choice->getCurrentChoiceName(), label) << id;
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
    for (auto* missing : { "modslot0_source", "modslot9_amount", "filterenv_attack", "FILTER_CUTOFF", "modslot01_dest" })
        EXPECT_EQ (processor->apvts.getParameter (missing), nullptr) << missing;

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
    EXPECT_EQ (Vyrn::modSourceChoices().size(), 12);
    EXPECT_EQ (Vyrn::modDestinationChoices().size(), 27);
    EXPECT_EQ (Vyrn::modDestinationChoices()[16], "Filter Env Amt");
    EXPECT_EQ (Vyrn::modSourceChoices()[10], "Note");
    EXPECT_EQ (Vyrn::lfoShapeChoices()[5], "S&H");
    EXPECT_EQ (Vyrn::syncDivisionChoices()[20], "1 barD");
}
}
