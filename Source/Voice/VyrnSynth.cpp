/*
 * Builds a sixteen-voice synthesiser on juce::Synthesiser that sends notes either to the
 * framework's poly allocation or, in mono and legato modes, to the first voice alone, which is
 * retargeted with changeNoteLegato. Every note-on pushes onto heldNotes, and each note-off or
 * per-channel allNotesOff erases from it, so a mono release can fall back to the last key still
 * down. The voice mode is read on each event from the parameter tree given to setParameterState;
 * until one is given, the synth behaves as poly. Stealing and release match voices through
 * soundingNote, so they judge the note a VyrnVoice sounds after a legato move, not the note the
 * framework started.
 */
#include "VyrnSynth.h"

#include "VyrnSound.h"
#include "VyrnVoice.h"

#include <algorithm>
#include <array>

namespace Vyrn
{
namespace
{
// The note a voice sounds now: mono and legato change it without the
// framework's knowledge, so a VyrnVoice is asked first.
int soundingNote (const juce::SynthesiserVoice& voice)
{
    // A VyrnVoice reports its own current note; any other voice type falls back to the framework's
    // note.
    if (auto* vyrnVoice = dynamic_cast<const VyrnVoice*> (&voice))
        return vyrnVoice->getCurrentNote();
    return voice.getCurrentlyPlayingNote();
}

// True when the voice sounds this key. A note that mono or legato moved the
// voice to may have come from any channel, so its channel is not compared.
bool soundsKey (const juce::SynthesiserVoice& voice, int midiChannel, int midiNoteNumber)
{
    if (! voice.isVoiceActive())
        return false;

    const int note = soundingNote (voice);
    // Example: a voice started on channel 2 note 60 and moved by legato to 64. A release of 64 on
    // channel 1 matches, because 64 differs from the started 60. A release of 60 does not match,
    // because the voice no longer sounds 60.
    return note == midiNoteNumber
        && (voice.isPlayingChannel (midiChannel) || note != voice.getCurrentlyPlayingNote());
}
}

VyrnSynth::VyrnSynth()
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new VyrnVoice());

    addSound (new VyrnSound());
    // With stealing on, findFreeVoice falls back to findVoiceToSteal once every voice is busy.
    setNoteStealingEnabled (true);
}

template <typename Fn>
void VyrnSynth::forEachVyrnVoice (Fn&& fn) const
{
    // Voices that are not VyrnVoice are skipped rather than failing the cast.
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* vyrnVoice = dynamic_cast<VyrnVoice*> (getVoice (i)))
            fn (*vyrnVoice);
}

void VyrnSynth::setParameterState (juce::AudioProcessorValueTreeState* state)
{
    // A null state leaves params as it was, but apvts being null makes getVoiceMode report poly.
    apvts = state;
    if (state != nullptr)
        params.attach (*state);

    forEachVyrnVoice ([state] (VyrnVoice& v) { v.setParameterState (state); });
}

void VyrnSynth::setWavetableBank (const WavetableBank* bank)
{
    forEachVyrnVoice ([bank] (VyrnVoice& v) { v.setWavetableBank (bank); });
}

void VyrnSynth::setHostBpm (float bpm)
{
    // The BPM takes effect when a voice next reads its LFO settings, where synced rates are
    // computed from it.
    forEachVyrnVoice ([bpm] (VyrnVoice& v) { v.hostBpm = bpm; });
}

void VyrnSynth::setRandomSeed (juce::int64 seed)
{
    // Seeds step by 101 in voice order: seed 1000 gives voice 0 1000, voice 1 1101, and voice 2
    // 1202.
    juce::int64 voiceSeed = seed;
    forEachVyrnVoice ([&voiceSeed] (VyrnVoice& v) { v.setRandomSeed (voiceSeed); voiceSeed += 101; });
}

void VyrnSynth::prepareVoices (double newSampleRate)
{
    // The framework's call also passes the rate to each voice; each VyrnVoice then prepares its
    // DSP at the same rate.
    setCurrentPlaybackSampleRate (newSampleRate);
    forEachVyrnVoice ([newSampleRate] (VyrnVoice& v) { v.prepare (newSampleRate); });
}

VyrnVoice* VyrnSynth::getMonoVoice() const
{
    // Null if voice 0 is not a VyrnVoice; the mono paths check for that.
    return dynamic_cast<VyrnVoice*> (getVoice (0));
}

int VyrnSynth::getVoiceMode() const noexcept
{
    if (apvts == nullptr)
        return poly;
    // Clamped to 0..2 so any stored index selects a defined mode; for example, 5 becomes legato.
    return juce::jlimit ((int) poly, (int) legato, params.getIndex (ParamIndex::voice_mode));
}

juce::SynthesiserSound* VyrnSynth::findSoundFor (int midiChannel, int midiNoteNumber) const
{
    // Linear scan returning the first sound that accepts both note and channel, or null.
    for (auto* sound : sounds)
        if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            return sound;
    return nullptr;
}

void VyrnSynth::stopOtherVoices (const juce::SynthesiserVoice* keep)
{
    // Cuts every other sounding voice at once, with no tail-off, so notes left from poly do not
    // linger under the mono voice.
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* voice = getVoice (i); voice != keep && voice->isVoiceActive())
            stopVoice (voice, 0.0f, false);
}

//==============================================================================
void VyrnSynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // The synthesiser lock is the one the framework's render holds, so voices and heldNotes do not
    // change mid-render.
    const juce::ScopedLock sl (lock);
    const int mode = getVoiceMode();

    if (mode != poly)
    {
        monoNoteOn (midiChannel, midiNoteNumber, velocity, mode);
        return;
    }

    if (auto* sound = findSoundFor (midiChannel, midiNoteNumber))
    {
        // A key struck again first lets go of the voice still sounding it
        // (held by a pedal, or releasing).
        for (auto* voice : voices)
            if (soundsKey (*voice, midiChannel, midiNoteNumber))
                stopVoice (voice, 1.0f, true);

        // The voice may be a stolen one when none is free.
        startVoice (findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled()),
                    sound, midiChannel, midiNoteNumber, velocity);
    }

    // Keys are recorded in poly too, so a switch to mono or legato while keys are down can fall
    // back to them.
    heldNotes.push ({ midiChannel, midiNoteNumber, velocity });
}

void VyrnSynth::monoNoteOn (int midiChannel, int midiNoteNumber, float velocity, int mode)
{
    auto* sound = findSoundFor (midiChannel, midiNoteNumber);
    auto* voice = getMonoVoice();
    if (sound == nullptr || voice == nullptr)
        return;

    stopOtherVoices (voice);

    // An active mono voice moves to the new note instead of restarting: mono retriggers its
    // envelopes and LFOs, and legato does not.
    if (voice->isVoiceActive())
    {
        voice->changeNoteLegato (midiNoteNumber, velocity, mode == mono);
        // The voice now sounds a key that is down, whatever it sounded before
        // a mode switch: the pedals must not release it behind the player's back.
        voice->setKeyDown (true);
    }
    else
    {
        // An idle voice starts normally, which sets the framework's note and channel for it.
        startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
    }

    heldNotes.push ({ midiChannel, midiNoteNumber, velocity });
}

void VyrnSynth::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    // Erased before the mono handling so heldNotes.last() is the key to return to, not the one
    // just released.
    heldNotes.erase (midiChannel, midiNoteNumber);

    const juce::SynthesiserVoice* monoVoiceHandled = nullptr;
    if (const int mode = getVoiceMode(); mode != poly)
        if (monoNoteOff (midiNoteNumber, velocity, allowTailOff, mode))
            monoVoiceHandled = getMonoVoice();

    // Poly, and any voice a switch of the voice mode left sounding this key.
    releaseVoicesSounding (midiChannel, midiNoteNumber, velocity, allowTailOff, monoVoiceHandled);
}

bool VyrnSynth::monoNoteOff (int midiNoteNumber, float velocity, bool allowTailOff, int mode)
{
    auto* voice = getMonoVoice();
    // Releasing a key the mono voice is not sounding changes nothing here. Holding 60 then 64 and
    // releasing 60 leaves 64 playing.
    if (voice == nullptr || ! voice->isVoiceActive() || voice->getCurrentNote() != midiNoteNumber)
        return false;

    // When the last key goes up the voice stops. Otherwise it returns to the most recent held key:
    // mono retriggers there, and legato moves without retriggering.
    if (heldNotes.isEmpty())
    {
        stopVoice (voice, velocity, allowTailOff);
    }
    else
    {
        const auto& previous = heldNotes.last();
        voice->changeNoteLegato (previous.midiNoteNumber, previous.velocity, mode != legato);
    }
    // True makes noteOff skip this voice in the poly release pass, which would otherwise stop a
    // voice that has just moved to a held key.
    return true;
}

void VyrnSynth::releaseVoicesSounding (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff,
                                       const juce::SynthesiserVoice* skip)
{
    for (auto* voice : voices)
    {
        if (voice == skip || ! soundsKey (*voice, midiChannel, midiNoteNumber))
            continue;

        if (auto sound = voice->getCurrentlyPlayingSound();
            sound != nullptr && sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
        {
            // The key is marked up even when a pedal holds the voice, so a later pedal release
            // sees nothing else holding it.
            voice->setKeyDown (false);

            if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
                stopVoice (voice, velocity, allowTailOff);
        }
    }
}

void VyrnSynth::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);
    // Cleared after the framework's call, so the mono voice cannot later return to a key on this
    // channel.
    heldNotes.eraseChannel (midiChannel);
}

void VyrnSynth::handleSostenutoPedal (int midiChannel, bool isDown)
{
    // Pressing sostenuto, and any sostenuto change in poly, take the framework's path.
    if (isDown || getVoiceMode() == poly)
    {
        juce::Synthesiser::handleSostenutoPedal (midiChannel, isDown);
        return;
    }

    // Mono and legato take no part in the pedals: letting go of it releases
    // only voices no key holds any more (left sounding by poly).
    const juce::ScopedLock sl (lock);
    for (auto* voice : voices)
    {
        if (! voice->isPlayingChannel (midiChannel) || ! voice->isSostenutoPedalDown())
            continue;

        voice->setSostenutoPedalDown (false);
        // A voice stays while its key is down or sustain holds it; otherwise it tails off.
        if (! (voice->isKeyDown() || voice->isSustainPedalDown()))
            stopVoice (voice, 1.0f, true);
    }
}

juce::SynthesiserVoice* VyrnSynth::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int,
                                                    int midiNoteNumber) const
{
    // Stack storage sized to the voice count; candidates beyond it are ignored.
    std::array<juce::SynthesiserVoice*, numVoices> candidates {};
    size_t numCandidates = 0;
    juce::SynthesiserVoice* low = nullptr;   // lowest held or sustained note
    juce::SynthesiserVoice* top = nullptr;   // highest held or sustained note

    for (auto* voice : voices)
    {
        if (numCandidates == candidates.size() || ! voice->canPlaySound (soundToPlay))
            continue;

        candidates[numCandidates++] = voice;

        // Only notes not yet released compete for lowest and highest; on a tie the earlier voice
        // in the list keeps the place.
        if (! voice->isPlayingButReleased())
        {
            const int note = soundingNote (*voice);
            if (low == nullptr || note < soundingNote (*low))
                low = voice;
            if (top == nullptr || note > soundingNote (*top))
                top = voice;
        }
    }

    const auto first = candidates.begin(), last = candidates.begin() + (std::ptrdiff_t) numCandidates;
    // Sorted oldest first, so each search below returns the earliest-started match.
    std::sort (first, last, [] (const auto* a, const auto* b) { return a->wasStartedBefore (*b); });

    auto oldest = [&] (auto&& isWanted) -> juce::SynthesiserVoice*
    {
        const auto found = std::find_if (first, last, isWanted);
        return found != last ? *found : nullptr;
    };
    auto unprotected = [&] (const juce::SynthesiserVoice* voice) { return voice != low && voice != top; };

    // Order of preference: any voice sounding this note; then, sparing the lowest and highest held
    // notes, the oldest released voice, the oldest with its key up, and the oldest of all.
    // Example: voices on 40, 60 and 72, all held, with 65 arriving: 40 and 72 are spared, so 60 is
    // taken.
    if (auto* voice = oldest ([&] (auto* v) { return soundingNote (*v) == midiNoteNumber; }))
        return voice;
    if (auto* voice = oldest ([&] (auto* v) { return unprotected (v) && v->isPlayingButReleased(); }))
        return voice;
    if (auto* voice = oldest ([&] (auto* v) { return unprotected (v) && ! v->isKeyDown(); }))
        return voice;
    if (auto* voice = oldest ([&] (auto* v) { return unprotected (v); }))
        return voice;

    // When every candidate is spared, the highest note goes before the lowest; with no candidates
    // the result is null.
    return top != nullptr ? top : low;
}

//==============================================================================
void VyrnSynth::getMasterModulation (float& volume, float& pan) const noexcept
{
    volume = 0.0f;
    pan = 0.0f;

    // Only the first active voice in list order counts; values are not summed or averaged across
    // voices.
    for (auto* voice : voices)
        if (auto* vyrnVoice = dynamic_cast<VyrnVoice*> (voice); vyrnVoice != nullptr && vyrnVoice->isVoiceActive())
        {
            volume = vyrnVoice->masterVolumeMod;
            pan = vyrnVoice->masterPanMod;
            return;
        }
}

int VyrnSynth::countActiveVoices() const noexcept
{
    int count = 0;
    // Released voices still tailing off count as active.
    for (auto* voice : voices)
        if (voice->isVoiceActive())
            ++count;
    return count;
}
}
