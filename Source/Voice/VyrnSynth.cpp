#include "VyrnSynth.h"

#include "VyrnSound.h"
#include "VyrnVoice.h"

namespace Vyrn
{
VyrnSynth::VyrnSynth()
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new VyrnVoice());

    addSound (new VyrnSound());
    setNoteStealingEnabled (true);
}

template <typename Fn>
void VyrnSynth::forEachVyrnVoice (Fn&& fn) const
{
    for (auto* voice : voices)
        if (auto* vyrnVoice = dynamic_cast<VyrnVoice*> (voice))
            fn (*vyrnVoice);
}

void VyrnSynth::setParameterState (juce::AudioProcessorValueTreeState* state)
{
    apvts = state;
    forEachVyrnVoice ([state] (VyrnVoice& v) { v.setParameterState (state); });
}

void VyrnSynth::setWavetableBank (const WavetableBank* bank)
{
    forEachVyrnVoice ([bank] (VyrnVoice& v) { v.setWavetableBank (bank); });
}

void VyrnSynth::setHostBpm (float bpm)
{
    forEachVyrnVoice ([bpm] (VyrnVoice& v) { v.hostBpm = bpm; });
}

void VyrnSynth::prepareVoices (double newSampleRate)
{
    setCurrentPlaybackSampleRate (newSampleRate);
    forEachVyrnVoice ([newSampleRate] (VyrnVoice& v) { v.prepare (newSampleRate); });
}

void VyrnSynth::getMasterModulation (float& volume, float& pan) const noexcept
{
    volume = 0.0f;
    pan = 0.0f;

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
    for (auto* voice : voices)
        if (voice->isVoiceActive())
            ++count;
    return count;
}
}
