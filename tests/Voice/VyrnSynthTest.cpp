/*
 * Checks VyrnSynth's note handling through the full processor. It covers which of sixteen voices a
 * new note steals, how poly repeats a struck key, and the envelope and pitch behaviour of mono and
 * legato. It also covers the velocity source, sustain and sostenuto per mode, mode switches with
 * keys down, and lost note-offs. Performance tests run lists of Actions through perform. perform
 * renders 960 samples before each action, so envelopes settle between events. The tests then read
 * the stage, note and active count of voice 0.
 */
#include "VoiceTestHelpers.h"
#include "Voice/VyrnSynth.h"

#include <gtest/gtest.h>

namespace
{
using namespace vyrn::test;
using juce::MidiMessage;
using Vyrn::Envelope;
using Stage = Envelope::Stage;

// 4800 samples at 48 kHz is 0.1 s.
constexpr int tenthOfASecond = 4800;

// Value 127 puts a pedal down and 0 lifts it. Controller 64 is sustain and 66 is sostenuto.
MidiMessage pedal (int controller, bool down, int channel = 1) { return MidiMessage::controllerEvent (channel, controller, down ? 127 : 0); }
MidiMessage sustain (bool down) { return pedal (64, down); }
MidiMessage sostenuto (bool down) { return pedal (66, down); }

int countActive (VYRNAudioProcessor& processor) { return processor.synth.countActiveVoices(); }

TEST (VyrnSynth, StealsTheOldestInnerVoiceWhenAllSixteenSound)
{
    auto processor = makeProcessor (rate);
    juce::MidiBuffer chord;
    for (int note = 60; note <= 75; ++note)
        chord.addEvent (on (note), 0);
    // Notes 60..75 take voices 0..15 in order.
    render (*processor, 512, chord);

    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (voiceAt (*processor, i).getCurrentNote(), 60 + i);

    play (*processor, { on (76) }, 512);

    // Voice 1, on note 61, is the oldest voice that holds neither the lowest note (60) nor the
    // highest (75).
    EXPECT_EQ (voiceAt (*processor, 1).getCurrentNote(), 76);
    // The voice's own note and the synthesiser's view of it must agree after the steal.
    EXPECT_EQ (processor->synth.getVoice (1)->getCurrentlyPlayingNote(), 76);
    EXPECT_EQ (voiceAt (*processor, 0).getCurrentNote(), 60);
    EXPECT_EQ (voiceAt (*processor, 15).getCurrentNote(), 75);
    EXPECT_EQ (countActive (*processor), 16);
    EXPECT_EQ (processor->getNumActiveVoices(), 16);
}

// With all sixteen voices busy: a voice already on the new key first, then
// the oldest released one, then the oldest whose key is up, then the oldest
// of the rest; the lowest and highest held notes are spared.
TEST (VyrnSynth, StealingPrefersTheLeastMissedVoice)
{
    struct Case
    {
        const char* what;
        std::vector<MidiMessage> before;   // after the first sixteen keys
        int firstKey;                      // pressed first; the other fifteen follow upward from 60
        int newKey;
        int expectedVoice;
    };

    // With firstKey 70, voice 0 holds 70 and the others hold 60..69 and 71..75. 70 is neither
    // lowest nor highest, so voice 0 is stolen. In the pedal cases, 63 (voice 3) is older than 66,
    // so it is chosen even though it was released later. In the last case, released 68 wins over
    // older 63, which the pedal holds.
    const Case cases[] = {
        { "oldest inner note", {}, 60, 76, 1 },
        { "the oldest note is spared only when it is the lowest or highest", {}, 70, 76, 0 },
        { "a voice on the same key", {}, 60, 67, 7 },
        { "a released voice before a held one", { off (65), off (68) }, 60, 76, 5 },
        { "a sustained voice before a held one", { sustain (true), off (66), off (63), sustain (false) }, 60, 76, 3 },
        { "a voice held by the pedal before a held one", { sustain (true), off (66), off (63) }, 60, 76, 3 },
        { "a released voice before an older one the pedal holds", { off (68), sustain (true), off (63) }, 60, 76, 8 },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (rate);
        // A five-second release keeps released voices sounding, so they still count as active when
        // the new key comes.
        setParameter (*processor, "amp_release", 5.0f);

        std::vector<int> keys { c.firstKey };
        for (int note = 60; keys.size() < 16; ++note)
            if (note != c.firstKey)
                keys.push_back (note);
        // A 64-sample gap between keys gives each voice a distinct age.
        for (int key : keys)
            play (*processor, { on (key) }, 64, 64);
        for (const auto& message : c.before)
            play (*processor, { message }, 64, 64);
        ASSERT_EQ (countActive (*processor), 16) << c.what;

        play (*processor, { on (c.newKey) }, 64, 64);
        EXPECT_EQ (voiceAt (*processor, c.expectedVoice).getCurrentNote(), c.newKey) << c.what;
        // The stolen voice must restart its note, not carry on releasing.
        EXPECT_NE (voiceAt (*processor, c.expectedVoice).getAmpEnvelope().getStage(), Stage::release) << c.what;
        EXPECT_EQ (countActive (*processor), 16) << c.what;
    }
}

TEST (VyrnSynth, PolyReleasesAKeyStruckAgainAndStartsAnotherVoice)
{
    auto processor = makeProcessor (rate);
    play (*processor, { on (60) }, 512);
    play (*processor, { on (60) }, 512);

    EXPECT_EQ (countActive (*processor), 2);
    // The first voice on 60 goes into release; a second voice takes the new strike.
    EXPECT_EQ (voiceAt (*processor, 0).getAmpEnvelope().getStage(), Stage::release);
    EXPECT_EQ (voiceAt (*processor, 1).getCurrentNote(), 60);
    EXPECT_NE (voiceAt (*processor, 1).getAmpEnvelope().getStage(), Stage::release);
}

// Equal-tempered frequency with note 69 at 440 Hz; note 57 gives 220 Hz.
double noteHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// Press A, press B, release B, release A: mono retriggers the envelopes on
// every change, legato never does; one voice plays throughout and the pitch
// follows the last key still held.
TEST (VyrnSynth, MonoRetriggersAndLegatoKeepsTheEnvelopesThroughTheHeldKeys)
{
    constexpr int a = 57, b = 64;
    struct Step { MidiMessage message; int note; Stage mono; Stage legato; };
    const Step steps[] = {
        { on (a),  a, Stage::attack,  Stage::attack },
        { on (b),  b, Stage::attack,  Stage::sustain },
        { off (b), a, Stage::attack,  Stage::sustain },
        { off (a), a, Stage::release, Stage::release },
    };

    for (int mode : { Vyrn::VyrnSynth::mono, Vyrn::VyrnSynth::legato })
    {
        auto processor = makeProcessor (rate);
        setPureSine (*processor);
        setParameter (*processor, "voice_mode", (float) mode);

        for (auto& step : steps)
        {
            const auto what = (mode == Vyrn::VyrnSynth::mono ? "mono: " : "legato: ") + step.message.getDescription();

            // The message is followed by 64 samples before the stage is read.
            play (*processor, { step.message }, 64, 64);
            EXPECT_EQ (voiceAt (*processor, 0).getAmpEnvelope().getStage(),
                       mode == Vyrn::VyrnSynth::mono ? step.mono : step.legato) << what;
            EXPECT_EQ (countActive (*processor), 1) << what;
            EXPECT_EQ (voiceAt (*processor, 0).getCurrentNote(), step.note) << what;

            // 0.3 s of settling. The pitch is measured only in sustain; a note still in attack or
            // release is not measured.
            const auto settled = play (*processor, {}, 3 * tenthOfASecond, 64);
            if (voiceAt (*processor, 0).getAmpEnvelope().getStage() == Stage::sustain)
                EXPECT_NEAR (measureFrequency (settled, rate), noteHz (step.note), 0.05) << what;
        }

        // By the end of the last settle, the released note has finished.
        EXPECT_EQ (countActive (*processor), 0);
    }
}

// The "Velocity" source follows every key, retriggered or not, and a return
// to a held key brings back that key's velocity.
TEST (VyrnSynth, VelocityFollowsEveryNoteChange)
{
    for (int mode : { Vyrn::VyrnSynth::mono, Vyrn::VyrnSynth::legato })
    {
        auto processor = makeProcessor (rate);
        setParameter (*processor, "voice_mode", (float) mode);
        // Velocity to master volume at full amount makes masterVolumeMod equal velocity / 127.
        setParameter (*processor, "modslot1_source", 6.0f);   // "Velocity"
        setParameter (*processor, "modslot1_dest", 21.0f);    // "Master Volume"
        setParameter (*processor, "modslot1_amount", 1.0f);
        auto& voice = voiceAt (*processor, 0);

        play (*processor, { on (60, 1, 32) }, 512);
        EXPECT_FLOAT_EQ (voice.masterVolumeMod, 32.0f / 127.0f) << mode;
        play (*processor, { on (64, 1, 127) }, 512);
        EXPECT_FLOAT_EQ (voice.masterVolumeMod, 1.0f) << mode;
        play (*processor, { off (64) }, 512);
        // Releasing 64 falls back to held key 60, and its velocity of 32 returns with it.
        EXPECT_FLOAT_EQ (voice.masterVolumeMod, 32.0f / 127.0f) << mode;
    }
}

// One step of a performance: a MIDI message, or a switch of the voice mode.
struct Action
{
    // Implicit, so MIDI messages and mode or restart actions can share one braced list.
    Action (const MidiMessage& m) : message (m) {}
    static Action mode (int newMode) { Action a { MidiMessage() }; a.newMode = newMode; return a; }
    // The host stops and starts the processor again.
    static Action restart() { Action a { MidiMessage() }; a.restarts = true; return a; }

    MidiMessage message;
    // -1 means the action is not a mode switch.
    int newMode = -1;
    bool restarts = false;
};

// Quick envelopes (sustain after 6 ms) with a long release (1 s), so a short
// gap between events lands in sustain, or still in release.
std::unique_ptr<VYRNAudioProcessor> makeProcessorForPerformance (int mode)
{
    auto processor = makeProcessor (rate);
    setParameter (*processor, "amp_decay", 0.001f);
    setParameter (*processor, "amp_release", 1.0f);
    setParameter (*processor, "voice_mode", (float) mode);
    return processor;
}

// Each action waits 960 samples (20 ms) first, long enough for the quick envelopes to reach
// sustain. A MIDI action then renders 64 more samples; mode switches and restarts render nothing
// further.
void perform (VYRNAudioProcessor& processor, const std::vector<Action>& actions)
{
    for (const auto& action : actions)
    {
        play (processor, {}, 960, 64);
        if (action.newMode >= 0)
        {
            setParameter (processor, "voice_mode", (float) action.newMode);
        }
        else if (action.restarts)
        {
            processor.releaseResources();
            // The restart sends no note-offs, so keys held before it are never released.
            processor.prepareToPlay (rate, 512);
        }
        else
            play (processor, { action.message }, 64, 64);
    }
}

constexpr int poly = Vyrn::VyrnSynth::poly, mono = Vyrn::VyrnSynth::mono, legato = Vyrn::VyrnSynth::legato;

TEST (VyrnSynth, NoteAndPedalHandlingPerMode)
{
    struct Case
    {
        const char* what;
        int mode;
        std::vector<Action> actions;
        int note;       // of the first voice afterwards
        Stage stage;    // of its amplifier envelope
        int active;     // voices
    };

    // Several cases check the key held on channel 2. After off (60, 1), 60 is still held from
    // channel 2. Mono treats the release as a note change and retriggers, so the stage reads
    // attack 64 samples later where sustain would otherwise hold.
    const Case cases[] = {
        { "poly: sostenuto holds a released key", poly, { on (60), sostenuto (true), off (60) }, 60, Stage::sustain, 1 },
        { "poly: releasing sostenuto lets it go", poly, { on (60), sostenuto (true), off (60), sostenuto (false) }, 60, Stage::release, 1 },
        { "poly: sustain holds a released key", poly, { sustain (true), on (60), off (60) }, 60, Stage::sustain, 1 },
        { "mono: sostenuto released while the key is held", mono, { on (60), sostenuto (true), sostenuto (false) }, 60, Stage::sustain, 1 },
        { "legato: sostenuto released while the key is held", legato, { on (60), sostenuto (true), sostenuto (false) }, 60, Stage::sustain, 1 },
        { "mono: sostenuto released while two keys are held", mono, { on (60), sostenuto (true), on (64), sostenuto (false) }, 64, Stage::sustain, 1 },
        { "mono: a key released under sustain releases at once", mono, { sustain (true), on (60), off (60) }, 60, Stage::release, 1 },
        { "mono: releasing a held key that is not sounding", mono, { on (60), on (64), off (60) }, 64, Stage::sustain, 1 },
        { "mono: one key on two channels, one released", mono, { on (60, 1), on (60, 2), off (60, 1) }, 60, Stage::attack, 1 },
        { "mono: both released", mono, { on (60, 1), on (60, 2), off (60, 1), off (60, 2) }, 60, Stage::release, 1 },
        { "mono: a key during the release retriggers", mono, { on (60), off (60), on (64) }, 64, Stage::attack, 1 },
        { "legato: a key during the release keeps releasing", legato, { on (60), off (60), on (64) }, 64, Stage::release, 1 },
        { "mono: the next note stops every poly voice", poly, { on (60), on (64), on (67), Action::mode (mono), on (72) }, 72, Stage::attack, 1 },
        { "mono: a held key on a voice poly left sustained", poly, { on (60), sustain (true), off (60), Action::mode (mono), on (64), sustain (false) }, 64, Stage::sustain, 1 },
        { "mono: a held key on a voice poly left in sostenuto", poly, { on (60), sostenuto (true), off (60), Action::mode (mono), on (64), sostenuto (false) }, 64, Stage::sustain, 1 },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessorForPerformance (c.mode);
        perform (*processor, c.actions);

        EXPECT_EQ (voiceAt (*processor, 0).getCurrentNote(), c.note) << c.what;
        EXPECT_EQ (voiceAt (*processor, 0).getAmpEnvelope().getStage(), c.stage) << c.what;
        EXPECT_EQ (countActive (*processor), c.active) << c.what;
    }
}

// Whatever the voice mode did while a key went down, releasing every key
// (and pedal) ends every voice.
TEST (VyrnSynth, SwitchingTheVoiceModeLeavesNoStuckNote)
{
    struct Case
    {
        const char* what;
        int mode;
        std::vector<Action> actions;
    };

    const Case cases[] = {
        { "poly to mono, newest key first", poly, { on (60), on (64), Action::mode (mono), off (64), off (60) } },
        { "poly to mono, oldest key first", poly, { on (60), on (64), Action::mode (mono), off (60), off (64) } },
        { "poly to legato", poly, { on (60), on (64), Action::mode (legato), off (60), off (64) } },
        { "mono to poly", mono, { on (60), on (64), Action::mode (poly), off (64), off (60) } },
        { "mono to poly, oldest key first", mono, { on (60), on (64), Action::mode (poly), off (60), off (64) } },
        { "mono to poly across channels", mono, { on (60, 1), on (64, 2), Action::mode (poly), off (64, 2), off (60, 1) } },
        { "legato to poly", legato, { on (60), on (64), on (67), Action::mode (poly), off (67), off (64), off (60) } },
        { "mono, poly key, back to mono", mono, { on (60), Action::mode (poly), on (64), Action::mode (mono), off (60), off (64) } },
        { "poly sustained key, then mono", poly, { on (60), sustain (true), off (60), Action::mode (mono), sustain (false) } },
        { "poly sostenuto key, then mono", poly, { on (60), sostenuto (true), off (60), Action::mode (mono), sostenuto (false) } },
        { "mono under sustain, then poly", mono, { sustain (true), on (60), on (64), Action::mode (poly), off (64), off (60), sustain (false) } },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessorForPerformance (c.mode);
        perform (*processor, c.actions);
        // 1.2 s outlasts the one-second release, so any voice still active is stuck.
        play (*processor, {}, (int) (1.2 * rate));

        EXPECT_EQ (countActive (*processor), 0) << c.what;
        // The held-key list must be empty too, or a later mono phrase could fall back to a key no
        // longer down.
        EXPECT_EQ (processor->synth.getHeldNotes().size(), 0) << c.what;
    }
}

// A key whose release never came (the host stopped, or the keyboard sent all-notes-off or
// all-sound-off instead) is forgotten: the next phrase ends where it should.
TEST (VyrnSynth, ALostKeyReleaseLeavesNoStuckMonoNote)
{
    const auto allNotesOff = MidiMessage::allNotesOff (1);
    const auto allSoundOff = MidiMessage::allSoundOff (1);
    struct Case
    {
        const char* what;
        int mode;
        Action loss;
    };

    const Case cases[] = {
        { "mono, host restart", mono, Action::restart() },
        { "mono, all notes off", mono, { allNotesOff } },
        { "mono, all sound off", mono, { allSoundOff } },
        { "legato, host restart", legato, Action::restart() },
        { "legato, all notes off", legato, { allNotesOff } },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessorForPerformance (c.mode);
        // If key 60 were still remembered, releasing 64 would fall back to 60 instead of
        // releasing.
        perform (*processor, { on (60), c.loss, on (64), off (64) });

        EXPECT_EQ (voiceAt (*processor, 0).getCurrentNote(), 64) << c.what;
        EXPECT_EQ (voiceAt (*processor, 0).getAmpEnvelope().getStage(), Stage::release) << c.what;
        EXPECT_EQ (processor->synth.getHeldNotes().size(), 0) << c.what;

        play (*processor, {}, (int) (1.2 * rate));
        EXPECT_EQ (countActive (*processor), 0) << c.what;
    }
}

// All notes off on one channel forgets only that channel's keys.
TEST (VyrnSynth, AllNotesOffForgetsOnlyItsChannelsKeys)
{
    auto processor = makeProcessorForPerformance (mono);
    // Two keys on channel 1 and one on channel 2 are down when all notes off comes for channel 1.
    perform (*processor, { on (60, 2), on (62, 1), on (64, 1), { MidiMessage::allNotesOff (1) } });

    ASSERT_EQ (processor->synth.getHeldNotes().size(), 1);
    EXPECT_EQ (processor->synth.getHeldNotes()[0].midiNoteNumber, 60);
    EXPECT_EQ (processor->synth.getHeldNotes()[0].midiChannel, 2);
}
}
