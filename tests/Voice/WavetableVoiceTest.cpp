#include "VoiceTestHelpers.h"
#include "Processor/ParameterLayout.h"
#include "Voice/ModSlot.h"

#include <gtest/gtest.h>

namespace
{
using namespace vyrn::test;

TEST (WavetableVoice, ANoteInWavetableModeSoundsAtItsPitch)
{
    auto processor = makeProcessor (rate);
    setPureSine (*processor);
    setParameter (*processor, "osc1_mode", 1.0f);

    // "Saw Sweep" at position 0: partials 1 and 2, one rising zero crossing per cycle.
    const auto out = play (*processor, { on (69) }, 48000);
    ASSERT_GT (out.getMagnitude (0, 0, 48000), 0.01f);
    EXPECT_NEAR (measureFrequency (out, rate, 4800), 440.0, 0.05);
}

// Both slots in wavetable mode; each case changes one setting, which must reach the sound
// or, where the slot does not read it, leave the render bit for bit as it was.
TEST (WavetableVoice, WavetableSettingsReachTheSound)
{
    namespace ModDestination = Vyrn::ModDestination;
    namespace ModSource = Vyrn::ModSource;
    auto modulate = [] (int destination) -> ParameterSettings
    {
        return { { Vyrn::ParamIDs::modSlotSource (1), (float) ModSource::lfo1 },
                 { Vyrn::ParamIDs::modSlotDest (1), (float) destination },
                 { Vyrn::ParamIDs::modSlotAmount (1), 0.5f } };
    };
    auto with = [] (ParameterSettings settings, const ParameterSettings& more)
    {
        settings.insert (settings.end(), more.begin(), more.end());
        return settings;
    };

    expectHeardOrNot ({
        { { { "osc1_wt_table", 2.0f } }, true },
        { { { "osc2_wt_table", 5.0f } }, true },
        { { { "osc1_wt_position", 50.0f } }, true },
        { { { "osc1_wt_warp_mode", 1.0f }, { "osc1_wt_warp_amount", 50.0f } }, true },
        { { { "osc1_wt_warp_mode", 2.0f }, { "osc1_wt_warp_amount", 50.0f } }, true },
        { { { "osc2_wt_warp_mode", 3.0f }, { "osc2_wt_warp_amount", 50.0f } }, true },
        { { { "osc1_unison_voices", 5.0f } }, true },
        { modulate (ModDestination::osc1WtPosition), true },
        { with (modulate (ModDestination::osc2WarpAmount), { { "osc2_wt_warp_mode", 1.0f } }), true },
        // A table past the bank's six falls back to the first; an unwarped slot ignores the
        // amount; wavetable mode reads neither waveform nor pulse width.
        { { { "osc1_wt_table", 40.0f }, { "osc2_wt_table", 63.0f } }, false },
        { { { "osc1_wt_warp_amount", 80.0f } }, false },
        { { { "osc1_waveform", 3.0f }, { "osc1_pulse_width", 20.0f } }, false },
    }, { { "osc1_mode", 1.0f }, { "osc2_mode", 1.0f } });
}

TEST (WavetableVoice, WavetableSettingsAreIgnoredInSubtractiveMode)
{
    expectHeardOrNot ({
        { { { "osc1_wt_table", 3.0f }, { "osc1_wt_position", 70.0f }, { "osc1_wt_warp_mode", 2.0f },
            { "osc1_wt_warp_amount", 90.0f } }, false },
    });
}
}
