#pragma once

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

    VyrnSynth();

    void setParameterState (juce::AudioProcessorValueTreeState* state);
    void setWavetableBank (const WavetableBank* bank);
    void setHostBpm (float bpm);
    void prepareVoices (double sampleRate);

    // The master modulation of the first active voice, or 0 and 0.
    void getMasterModulation (float& volume, float& pan) const noexcept;

    // Voices sounding now. The voice list never changes after construction, so
    // the audio thread may walk it without the synthesiser lock.
    int countActiveVoices() const noexcept;

private:
    template <typename Fn> void forEachVyrnVoice (Fn&& fn) const;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
};
}
