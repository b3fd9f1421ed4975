#pragma once

#include "HeldNoteStack.h"
#include "../Processor/ParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Vyrn
{
class VyrnVoice;
class WavetableBank;

// Sixteen voices with poly, mono and legato note handling.
class VyrnSynth : public juce::Synthesiser
{
public:
    static constexpr int numVoices = 16;

    enum VoiceMode
    {
        poly = 0,
        mono = 1,
        legato = 2
    };

    VyrnSynth();

    void setParameterState (juce::AudioProcessorValueTreeState* state);
    void setWavetableBank (const WavetableBank* bank);
    void setHostBpm (float bpm);
    void prepareVoices (double sampleRate);

    // Seeds every voice's random sources (drift, noise, LFOs, the Random source): call
    // before prepareVoices for a render that repeats exactly.
    void setRandomSeed (juce::int64 seed);

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void handleSostenutoPedal (int midiChannel, bool isDown) override;
    // Also forgets the channel's held keys: a release lost with them must not leave mono
    // or legato returning to a key nobody holds.
    void allNotesOff (int midiChannel, bool allowTailOff) override;

    // The voice mono and legato play on: the first one.
    VyrnVoice* getMonoVoice() const;

    // "voice_mode" as an index; poly until the parameter tree is set.
    int getVoiceMode() const noexcept;

    // The master modulation of the first active voice, or 0 and 0.
    void getMasterModulation (float& volume, float& pan) const noexcept;

    // Voices sounding now. The voice list never changes after construction, so
    // the audio thread may walk it without the synthesiser lock.
    int countActiveVoices() const noexcept;

    const HeldNoteStack& getHeldNotes() const noexcept { return heldNotes; }

protected:
    // The framework's stealing policy (the oldest voice first, sparing the
    // lowest and highest held notes), judged by the notes the voices sound
    // now, and without the heap traffic of the framework's version.
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    template <typename Fn> void forEachVyrnVoice (Fn&& fn) const;

    juce::SynthesiserSound* findSoundFor (int midiChannel, int midiNoteNumber) const;
    void stopOtherVoices (const juce::SynthesiserVoice* keep);
    void monoNoteOn (int midiChannel, int midiNoteNumber, float velocity, int mode);
    bool monoNoteOff (int midiNoteNumber, float velocity, bool allowTailOff, int mode);
    void releaseVoicesSounding (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff,
                                const juce::SynthesiserVoice* skip);

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    ParameterValues params;
    HeldNoteStack heldNotes;
};
}
