#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace Vyrn
{
// Controller-to-parameter bindings that belong to the user, not to a patch.
class MidiLearnManager
{
public:
    MidiLearnManager();

    void setParameterState (juce::AudioProcessorValueTreeState* state) noexcept { apvts = state; }
    void loadFromSettings();

    // Audio thread: the parameter index armed for learning, taken at most once (-1 = not learning).
    int takeLearnTarget() noexcept { return learnTarget.exchange (-1); }

    // Audio thread: hands a learned controller to the message thread.
    void postLearnCompletion (int parameterIndex, int cc);

    // Audio thread: the parameter bound to controller cc (0..127), or null.
    juce::RangedAudioParameter* parameterForController (int cc) const noexcept
    {
        return ccToParameter[(size_t) cc].load (std::memory_order_acquire);
    }

private:
    juce::AudioProcessorValueTreeState* apvts = nullptr;
    std::atomic<int> learnTarget { -1 };
    std::array<std::atomic<juce::RangedAudioParameter*>, 128> ccToParameter;
};
}
