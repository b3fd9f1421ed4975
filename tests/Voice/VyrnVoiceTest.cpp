/*
 * Drives the synth voice through a full processor and checks the sound that comes out. Each test
 * builds a fresh processor at the helpers' rate, sets parameters by ID, and feeds MIDI through
 * play or render from VoiceTestHelpers. It then measures the returned audio or reads voice state
 * through voiceAt and the synth. State carries between calls on one processor, so the order of
 * play calls inside a test matters: earlier blocks decide which voice is free and which settings a
 * note starts with. The last test skips the processor and drives VyrnSynth directly.
 */
#include "VoiceTestHelpers.h"
#include "StubProcessor.h"
#include "Voice/VyrnSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace vyrn::test;
using juce::MidiMessage;

TEST (VyrnVoice, PitchFollowsTheNoteAndTheWheel)
{
    // Each case plays note 69 (440 Hz) with the wheel set either before or during the note. The
    // expected values are 440·2^(±2/12), so the full wheel moves two semitones here: for example,
    // 440 × 2^(2/12) ≈ 493.88.
    struct Case { const char* what; int wheel; bool wheelBeforeNote; double hz; };
    const Case cases[] = {
        { "centre", 8192, true, 440.0 },
        { "wheel up before the note", 16383, true, 493.88 },
        { "wheel down before the note", 0, true, 392.0 },
        { "wheel up during the note", 16383, false, 493.88 },
        { "wheel down during the note", 0, false, 392.0 },
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case, so no wheel position carries over from the case before.
        auto processor = makeProcessor (rate);
        setPureSine (*processor);

        // On MIDI's 14-bit wheel scale, 8192 is the centre and 0 and 16383 are the two ends.
        const auto wheel = MidiMessage::pitchWheel (1, c.wheel);
        // The order inside the first 512-sample block decides whether the note starts already bent
        // or is bent while it sounds.
        if (c.wheelBeforeNote)
            play (*processor, { wheel, on (69) }, 512);
        else
            play (*processor, { on (69), wheel }, 512);

        // A further one-second block with no events measures the held note once the bend has taken
        // effect, to within 0.05 Hz.
        const auto tone = play (*processor, {}, (int) rate);
        EXPECT_NEAR (measureFrequency (tone, rate), c.hz, 0.05) << c.what;
    }
}

// Each snapshot value must reach the sound, and the three parameters the
// voice does not read must not.
TEST (VyrnVoice, SnapshotParametersReachTheSound)
{
    // Each entry pairs a set of parameter values with whether it should change the sound. A
    // setting that only matters with another one is tried together with it, such as sub_waveform
    // with sub_level 0.5. The ring entries expect silence unless ring_enabled is on and ring_level
    // is non-zero.
    expectHeardOrNot ({
        { { { "osc1_mode", 1.0f } }, true },
        { { { "osc1_waveform", 2.0f } }, true },
        { { { "osc2_waveform", 1.0f } }, true },
        { { { "osc2_waveform", 1.0f }, { "osc2_pulse_width", 20.0f } }, true },
        { { { "osc1_unison_voices", 5.0f } }, true },
        { { { "osc1_unison_detune", 80.0f } }, true },
        { { { "osc1_unison_blend", 10.0f } }, true },
        { { { "osc2_unison_spread", 100.0f } }, true },
        { { { "osc1_octave", -1.0f } }, true },
        { { { "osc2_semi", 3.0f } }, true },
        { { { "osc1_fine", 50.0f } }, true },
        { { { "osc1_level", 0.3f } }, true },
        { { { "osc2_pan", -0.5f } }, true },
        { { { "sub_level", 0.5f } }, true },
        { { { "sub_level", 0.5f }, { "sub_waveform", 2.0f } }, true },
        { { { "sub_level", 0.5f }, { "sub_octave", -2.0f } }, true },
        { { { "noise_level", 0.3f } }, true },
        { { { "ring_enabled", 1.0f }, { "ring_level", 0.5f } }, true },
        { { { "ring_level", 0.5f } }, false },
        { { { "ring_enabled", 1.0f }, { "ring_level", 0.0f } }, false },
        { { { "filter_type", 2.0f } }, true },
        { { { "filter_cutoff", 3000.0f } }, true },
        { { { "filter_resonance", 0.9f } }, true },
        { { { "filter_drive", 0.8f } }, true },
        { { { "filter_env_amount", 0.0f } }, true },
        { { { "filterEnv_decay", 0.5f } }, true },
        { { { "amp_attack", 0.1f } }, true },
        { { { "amp_sustain", 0.3f } }, true },
        { { { "amp_velocity", 1.0f } }, true },
        { { { "amp_curve", 0.0f } }, true },
        { { { "voice_count", 4.0f } }, false },
        { { { "filter_key_track", 1.0f } }, false },
        { { { "filter_vel_env", 1.0f } }, false },
    });
}

// A centred mono source comes out the same on both sides: the right filter
// follows every setting of the left one.
TEST (VyrnVoice, BothChannelsShareTheFilterSettings)
{
    auto processor = makeProcessor (rate);
    setPureSine (*processor);
    // Waveform 0 at a 500 Hz cutoff, with resonance, drive and envelope amount all set, gives the
    // filter a lot to shape. Any of these settings that the right filter missed would show as a
    // left/right difference.
    setParameter (*processor, "osc1_waveform", 0.0f);
    setParameter (*processor, "filter_cutoff", 500.0f);
    setParameter (*processor, "filter_resonance", 0.7f);
    setParameter (*processor, "filter_drive", 0.5f);
    setParameter (*processor, "filter_env_amount", 0.8f);

    // Note 45 is 110 Hz, so its harmonics lie both below and above the 500 Hz cutoff.
    const auto out = play (*processor, { on (45) }, 24000);
    // Guards against silence, where two equal channels would prove nothing.
    ASSERT_GT (out.getMagnitude (0, 0, 24000), 0.01f);
    // Compared sample by sample to 1e-6, so even a small gap between the two filters' states fails
    // the test.
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_NEAR (out.getSample (0, i), out.getSample (1, i), 1e-6f) << "sample " << i;
}

TEST (VyrnVoice, ANoteStartsAtItsSampleWithinTheBlock)
{
    auto processor = makeProcessor (rate);
    juce::MidiBuffer midi;
    // The note-on sits at sample 10 of a single 512-sample block.
    midi.addEvent (on (60), 10);
    const auto out = render (*processor, 512, midi);

    for (int ch = 0; ch < 2; ++ch)
    {
        // Samples 0–9 must be exactly zero and sample 10 non-zero on both channels: the voice
        // starts at the event's offset, not at the start of the block.
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
        EXPECT_NE (out.getSample (ch, 10), 0.0f) << "channel " << ch;
    }
}

TEST (VyrnVoice, TheReleaseDecaysToSilenceAndFreesTheVoice)
{
    auto processor = makeProcessor (rate);
    // Half a second of note 69 leaves one voice sounding.
    play (*processor, { on (69) }, (int) (0.5 * rate));
    ASSERT_EQ (processor->synth.countActiveVoices(), 1);
    ASSERT_EQ (processor->getNumActiveVoices(), 1);

    // The voices' own output: the effects and the output's DC blocker would add tails of theirs.
    const auto release = playVoices (*processor, { off (69) }, (int) (0.2 * rate));
    // The first 512 samples after note-off still carry sound, so note-off does not cut the voice.
    EXPECT_GT (release.getMagnitude (0, 0, 512), 0.01f);
    EXPECT_EQ (processor->synth.countActiveVoices(), 0);
    // The processor's voice count is read only after one more 512-sample block, while the synth's
    // own count is read straight after the release.
    play (*processor, {}, 512);
    EXPECT_EQ (processor->getNumActiveVoices(), 0);

    // amp_release is 0.1 s: the last 0.1 s of this render is silent.
    EXPECT_EQ (release.getMagnitude ((int) (0.1 * rate) + 512, (int) (0.1 * rate) - 512), 0.0f);
}

TEST (VyrnVoice, AOneChannelBufferGetsTheLeftSignal)
{
    auto processor = makeProcessor (rate);
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    // The final argument asks for a one-channel output buffer.
    const auto mono = render (*processor, 4096, midi, 512, 1);
    EXPECT_GT (mono.getMagnitude (0, 0, 4096), 0.01f);
}

TEST (VyrnVoice, GlideModes)
{
    struct Case { const char* what; int glideMode; bool glides; };
    // Glide mode 0 is expected to glide and mode 1 not to, because note 69 below starts with no
    // key held, so it is not legato.
    const Case cases[] = { { "always", 0, true }, { "legato", 1, false } };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (rate);
        setPureSine (*processor);
        setParameter (*processor, "glide_time", 0.05f);
        setParameter (*processor, "glide_mode", (float) c.glideMode);

        // The same voice plays 57, is freed, then plays 69.
        play (*processor, { on (57) }, 4800);
        // 0.3 s after note-off lets the voice finish, so note 69 starts on a freed voice that last
        // played 220 Hz (note 57).
        play (*processor, { off (57) }, (int) (0.3 * rate));
        const auto tone = play (*processor, { on (69) }, (int) rate);

        // Copies the first 2400 samples of the new note, where a glide up from 220 Hz would pull
        // the measured frequency below 400 Hz.
        juce::AudioBuffer<float> start (2, 2400);
        start.copyFrom (0, 0, tone, 0, 0, 2400);
        const double early = measureFrequency (start, rate);
        // Measured from 0.8 s into the note onward, long after the 50 ms glide time.
        const double late = measureFrequency (tone, rate, (int) (0.8 * rate));

        EXPECT_NEAR (late, 440.0, 0.1) << c.what;
        if (c.glides)
            EXPECT_LT (early, 400.0) << c.what;
        else
            EXPECT_NEAR (early, 440.0, 2.0) << c.what;
    }
}

// A note starts with the settings in force when it starts, on a voice that never played as
// on one whose last block had another patch; a tuning change reaches a held note with the
// next block.
TEST (VyrnVoice, ANoteStartsWithTheSettingsInForceWhenItStarts)
{
    // Each case holds the patch to apply and a check that plays on the prepared processor.
    struct Case
    {
        const char* what;
        ParameterSettings patch;
        std::function<void (VYRNAudioProcessor&)> playAndCheck;
    };

    const Case cases[] = {
        { "octave +1", { { "osc1_octave", 1.0f } }, [] (VYRNAudioProcessor& p)
          {
              // Octave +1 doubles note 69 to 880 Hz.
              EXPECT_NEAR (measureFrequency (play (p, { on (69) }, 24000), rate), 880.0, 0.1);
          } },
        { "1 s attack", { { "amp_attack", 1.0f } }, [] (VYRNAudioProcessor& p)
          {
              play (p, { on (69) }, 480);
              // 480 samples into a 1 s attack the amp envelope must still be below 0.1, which
              // shows the attack time was read when the note began.
              EXPECT_LT (voiceAt (p, 0).getAmpEnvelope().getOutput(), 0.1f);
          } },
        { "LFO restarting at 90 degrees",
          { { "lfo1_retrigger", 1.0f }, { "lfo1_phase", 90.0f }, { "lfo1_amount", 1.0f }, { "lfo1_rate_free", 0.01f },
            { "modslot1_source", 1.0f }, { "modslot1_dest", 21.0f }, { "modslot1_amount", 1.0f } },
          [] (VYRNAudioProcessor& p)
          {
              // A single one-sample block: at 0.01 Hz the LFO has barely moved, so master volume
              // modulation reads the start phase. 90 degrees gives 1 here, where the mono test
              // below reads 0 at 0 degrees.
              play (p, { on (69) }, 1, 1);
              EXPECT_NEAR (voiceAt (p, 0).masterVolumeMod, 1.0f, 1.0e-5f);
          } },
        { "fine +50 while the note holds", {}, [] (VYRNAudioProcessor& p)
          {
              EXPECT_NEAR (measureFrequency (play (p, { on (69) }, 4800), rate), 440.0, 0.1);
              setParameter (p, "osc1_fine", 50.0f);
              const auto nextBlock = play (p, {}, 512);
              // 50 cents is a quarter tone: 440 × 2^(50/1200) ≈ 452.9 Hz.
              const double expected = 440.0 * std::exp2 (50.0 / 1200.0);
              // The 512-sample block right after the change is short, so it is checked only to 1
              // Hz; the longer block after it is checked to 0.1 Hz.
              EXPECT_NEAR (measureFrequency (nextBlock, rate), expected, 1.0);
              EXPECT_NEAR (measureFrequency (play (p, {}, 24000), rate), expected, 0.1);
          } },
    };

    for (const auto& c : cases)
    {
        // Each case runs twice: on a never-used voice, and on voice 0 after a note with the
        // default patch has played and ended.
        for (const bool afterPatchChange : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (afterPatchChange ? ", after a patch change" : ", first note"));
            auto processor = makeProcessor (rate);
            setPureSine (*processor);

            // The previous patch sounds a note on voice 0 and lets it end.
            if (afterPatchChange)
            {
                play (*processor, { on (60) }, 4800);
                play (*processor, { off (60) }, (int) (0.3 * rate));
                // Confirms the earlier note has ended, so the case's note starts on a freed voice
                // whose last block ran the other patch.
                ASSERT_EQ (processor->synth.countActiveVoices(), 0);
            }

            // The case's patch is set only now, between blocks, and no block reads it before the
            // note-on.
            for (auto& [id, value] : c.patch)
                setParameter (*processor, id, value);
            c.playAndCheck (*processor);
        }
    }
}

// A mono key change that retriggers takes the settings in force at that moment too: the LFO
// restarts at the start phase just set, before any block has read it.
TEST (VyrnVoice, AMonoKeyChangeRetriggersWithTheSettingsInForce)
{
    auto processor = makeProcessor (rate);
    // Sets voice mode 1 and a retriggering LFO, and routes slot 1 to destination 21, master
    // volume.
    for (auto& [id, value] : ParameterSettings { { "voice_mode", 1.0f }, { "lfo1_retrigger", 1.0f }, { "lfo1_amount", 1.0f },
                                                 { "lfo1_rate_free", 0.01f }, { "modslot1_source", 1.0f },
                                                 { "modslot1_dest", 21.0f }, { "modslot1_amount", 1.0f } })
        setParameter (*processor, id, value);

    play (*processor, { on (60) }, 512);
    // With the phase left at its default, the LFO starts at 0 degrees and the modulation reads
    // near 0.
    EXPECT_NEAR (voiceAt (*processor, 0).masterVolumeMod, 0.0f, 0.01f) << "started at 0 degrees";

    // The phase changes right before the new key with no block in between, so the retrigger must
    // read the setting itself.
    setParameter (*processor, "lfo1_phase", 90.0f);
    play (*processor, { on (64) }, 1, 1);
    // Voice 0 now plays 64, which shows the key change reused the held voice.
    EXPECT_EQ (voiceAt (*processor, 0).getCurrentNote(), 64);
    EXPECT_NEAR (voiceAt (*processor, 0).masterVolumeMod, 1.0f, 1.0e-5f) << "restarted at 90 degrees";
}

// Every note starts the sub oscillator from phase 0: the same note after releases that ended
// in different blocks (so the sub ran on for different lengths) sounds the same.
TEST (VyrnVoice, EveryNoteRestartsTheSubOscillator)
{
    // Plays note 48 on the sub oscillator alone for heldSamples, then releases it for 0.5 s until
    // the voice is free. It then plays 48 again and returns that second note.
    auto secondNote = [] (int heldSamples)
    {
        auto processor = makeProcessor (rate);
        setParameter (*processor, "osc1_level", 0.0f);
        setParameter (*processor, "osc2_level", 0.0f);
        setParameter (*processor, "sub_level", 1.0f);
        play (*processor, { on (48) }, heldSamples);
        play (*processor, { off (48) }, (int) (0.5 * rate));
        EXPECT_EQ (processor->synth.countActiveVoices(), 0);
        return play (*processor, { on (48) }, 4096);
    };

    // Holding for 500 and for 1200 samples leaves the sub at different phases when it stops.
    const auto afterShortNote = secondNote (500);
    const auto afterLongerNote = secondNote (1200);
    // Checked for sound first, since two silent buffers would also be identical.
    ASSERT_FALSE (isSilent (afterShortNote));
    EXPECT_TRUE (areIdentical (afterShortNote, afterLongerNote));
}

TEST (VyrnVoice, PublishesTheMasterModulationOfTheFirstActiveVoice)
{
    auto processor = makeProcessor (rate);
    setParameter (*processor, "modslot1_source", 10.0f);  // "Note"
    setParameter (*processor, "modslot1_dest", 21.0f);    // "Master Volume"
    setParameter (*processor, "modslot1_amount", -1.0f);
    setParameter (*processor, "modslot2_source", 6.0f);   // "Velocity"
    setParameter (*processor, "modslot2_dest", 22.0f);    // "Master Pan"
    setParameter (*processor, "modslot2_amount", 0.5f);

    float volume = 1.0f, pan = 1.0f;
    // Before any note, both values are overwritten from their starting 1 to 0, so the call writes
    // zeros when no voice is active.
    processor->synth.getMasterModulation (volume, pan);
    EXPECT_EQ (volume, 0.0f);
    EXPECT_EQ (pan, 0.0f);

    // Both notes at velocity 127: note 127 takes voice 0 and note 0 takes voice 1. With source
    // Note at amount -1, voice 0's volume reads -1, so note 127 maps to full scale on that source.
    // Velocity 127 at amount 0.5 gives pan 0.5.
    play (*processor, { on (127, 1, 127), on (0, 1, 127) }, 512);
    processor->synth.getMasterModulation (volume, pan);
    EXPECT_FLOAT_EQ (volume, -1.0f);
    EXPECT_FLOAT_EQ (pan, 0.5f);

    // Voice 0 ends at once, leaving voice 1 (note 0) the first active one.
    processor->synth.getVoice (0)->stopNote (0.0f, false);
    processor->synth.getMasterModulation (volume, pan);
    // Note 0 reads 0 on the Note source, so volume drops to 0 while pan still follows velocity.
    EXPECT_FLOAT_EQ (volume, 0.0f);
    EXPECT_FLOAT_EQ (pan, 0.5f);
}

TEST (VyrnVoice, AnEmptyBlockStillTakesTheSnapshotAndFreesAnIdleVoice)
{
    auto processor = makeProcessor (rate);
    setParameter (*processor, "modslot1_source", 8.0f);   // "Mod Wheel"
    setParameter (*processor, "modslot1_dest", 21.0f);    // "Master Volume"
    setParameter (*processor, "modslot1_amount", 1.0f);
    // Mod wheel at 127, routed to master volume at amount 1.
    play (*processor, { on (60), MidiMessage::controllerEvent (1, 1, 127) }, 512);

    auto& voice = voiceAt (*processor, 0);
    juce::AudioBuffer<float> empty (2, 0);
    // The field is zeroed and zero samples are rendered; reading 1 afterwards shows the snapshot
    // is taken even with nothing to render.
    voice.masterVolumeMod = 0.0f;
    voice.renderNextBlock (empty, 0, 0);
    EXPECT_FLOAT_EQ (voice.masterVolumeMod, 1.0f);
    EXPECT_TRUE (voice.isVoiceActive());

    // Preparing again at the same rate keeps the note but idles the envelopes.
    processor->prepareToPlay (rate, 512);
    ASSERT_TRUE (voice.isVoiceActive());
    // With its envelopes idle, the next empty render frees the voice.
    voice.renderNextBlock (empty, 0, 0);
    EXPECT_FALSE (voice.isVoiceActive());
}

// Returns false at the first NaN or infinity on any channel, and true for a buffer with no
// samples.
bool isFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

TEST (VyrnVoice, ASixteenNoteChordOfEightfoldUnisonStaysFinite)
{
    auto processor = makeProcessor (rate);
    for (const char* id : { "osc1_unison_voices", "osc2_unison_voices" })
        setParameter (*processor, id, 8.0f);

    juce::MidiBuffer chord;
    // Sixteen notes, 36 to 81 in steps of 3, all at velocity 127.
    for (int note = 36; note < 36 + 16 * 3; note += 3)
        chord.addEvent (on (note, 1, 127), 0);
    const auto out = render (*processor, (int) rate, chord);

    // All sixteen notes still hold voices after one second.
    EXPECT_EQ (processor->synth.countActiveVoices(), 16);
    EXPECT_TRUE (isFinite (out));
    EXPECT_GT (out.getMagnitude (0, (int) rate), 0.1f);
}

// Every slot at full scale, far past the destinations' ranges, with the wheel
// and the transposition at their extremes.
TEST (VyrnVoice, ExtremeModulationStaysFinite)
{
    auto processor = makeProcessor (rate);
    const int destinations[] = { 1, 13, 14, 19, 20, 9, 5, 15 };
    for (int n = 1; n <= 8; ++n)
    {
        // Even slots take source 1 and odd slots source 2; each slot's destination comes from the
        // list above, in order.
        setParameter (*processor, Vyrn::ParamIDs::modSlotSource (n), (float) (n % 2 == 0 ? 1 : 2));
        setParameter (*processor, Vyrn::ParamIDs::modSlotDest (n), (float) destinations[n - 1]);
        setParameter (*processor, Vyrn::ParamIDs::modSlotAmount (n), 1.0f);
    }
    setParameter (*processor, "lfo1_amount", 1.0f);
    setParameter (*processor, "lfo2_amount", 1.0f);
    setParameter (*processor, "lfo1_rate_free", 50.0f);
    setParameter (*processor, "osc1_octave", 2.0f);
    setParameter (*processor, "osc1_semi", 12.0f);
    setParameter (*processor, "pitch_bend_range", 24.0f);
    setParameter (*processor, "filter_resonance", 1.0f);
    setParameter (*processor, "filter_drive", 1.0f);

    // Full wheel up, then note 127 at velocity 127 and note 0 at velocity 1, to reach both ends of
    // pitch and velocity.
    const auto out = play (*processor, { MidiMessage::pitchWheel (1, 16383), on (127, 1, 127), on (0, 1, 1) }, (int) rate);
    EXPECT_TRUE (isFinite (out));
}

// A stand-in host whose parameter tree holds none of the synth's IDs.
using EmptyTreeProcessor = vyrn::test::StubProcessor;

TEST (VyrnVoice, ATreeWithoutTheSynthsParametersStillPlays)
{
    EmptyTreeProcessor host;
    Vyrn::VyrnSynth synth;
    // The synth reads its parameters from the host's tree, is prepared at the rate, and then
    // renders straight from the MIDI buffer with no processor in between.
    synth.setParameterState (&host.apvts);
    synth.prepareVoices (rate);

    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    juce::AudioBuffer<float> out (2, 4800);
    // The buffer's constructor leaves the samples undefined, so it is cleared and the finiteness
    // check sees only what the synth wrote.
    out.clear();
    synth.renderNextBlock (out, midi, 0, out.getNumSamples());

    EXPECT_TRUE (isFinite (out));
    // Sound still comes out, so the missing IDs do not silence the voice.
    EXPECT_GT (out.getMagnitude (0, 4800), 0.01f);
}
}
