#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

namespace Vyrn
{
// Controller-to-parameter bindings that belong to the user, not to a patch: kept
// in the settings file, saved on every change, never in the state or presets.
// One controller per parameter and one parameter per controller.
class MidiLearnManager : private juce::Timer
{
public:
    MidiLearnManager();
    ~MidiLearnManager() override;

    // Called after a learned binding has been made.
    std::function<void()> onMappingsChanged;

    void setParameterState (juce::AudioProcessorValueTreeState* state) noexcept { apvts = state; }

    // Controllers 0..119. Numbers 120..127 are channel-mode messages (all notes off and the
    // like), not controllers: they never complete a learn and are never bound.
    static constexpr bool isLearnableController (int cc) noexcept { return (unsigned int) cc < 120; }

    // Message thread. Binds a learnable controller cc to a parameter the state knows;
    // the controller leaves any other parameter and the parameter any other controller.
    void assign (int cc, const juce::String& paramID);
    void removeMapping (const juce::String& paramID);

    // Message thread. The bindings by parameter ID, in code-point order of the IDs.
    const std::map<juce::String, int>& getParameterToCc() const noexcept { return parameterToCc; }

    // The stored form: "MIDI_LEARN" holding one "Map" (param, cc) per binding.
    juce::ValueTree toValueTree() const;
    void fromValueTree (const juce::ValueTree& tree);

    void loadFromSettings();
    void saveToSettings() const;

    // Message thread. The next controller to arrive is bound to this parameter;
    // arming again before then replaces the parameter. The binding is made on the
    // message thread shortly after the audio thread has taken the controller.
    void armLearning (const juce::String& paramID);
    bool isLearning() const noexcept { return learnTarget.load() >= 0; }

    // How often the message thread looks for a handed-over learn while one is open: short
    // enough that a learned binding shows at once; the timer runs only while a learn is open.
    static constexpr int completionPollMilliseconds = 15;

    // Message thread: the end of a learn handed over by postLearnCompletion.
    void completeLearn (int cc, const juce::String& paramID);

    // Audio thread: the parameter index armed for learning, taken at most once (-1 = not learning).
    int takeLearnTarget() noexcept { return learnTarget.exchange (-1); }

    // Audio thread: hands a learned controller to the message thread. Neither
    // allocates nor locks: the pair is published in one atomic word that a timer
    // on the message thread collects.
    void postLearnCompletion (int parameterIndex, int cc) noexcept;

    // Audio thread: the parameter bound to controller cc (0..127), or null.
    juce::RangedAudioParameter* parameterForController (int cc) const noexcept
    {
        return ccToParameter[(size_t) cc].load (std::memory_order_acquire);
    }

private:
    void clearMappings();
    void completePendingLearn();
    void timerCallback() override;

    // A handed-over learn, packed so it can't tear: a marker bit, the parameter
    // index in bits 8..23 and the controller in bits 0..7; zero = none.
    static constexpr std::uint32_t noCompletion = 0;
    static constexpr std::uint32_t packCompletion (int parameterIndex, int cc) noexcept
    {
        return 0x80000000u | (((std::uint32_t) parameterIndex & 0xffffu) << 8) | ((std::uint32_t) cc & 0xffu);
    }

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    std::array<std::atomic<juce::RangedAudioParameter*>, 128> ccToParameter;
    std::map<juce::String, int> parameterToCc;
    std::atomic<int> learnTarget { -1 };
    std::atomic<std::uint32_t> pendingCompletion { noCompletion };
    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

    // Every arming from idle ends in exactly one handed-over learn, so the timer
    // may stop once as many have been posted (audio thread) as were armed (message thread).
    std::atomic<std::uint32_t> completionsPosted { 0 };
    std::uint32_t learnsArmed = 0;

    bool restoring = false;

    JUCE_DECLARE_NON_COPYABLE (MidiLearnManager)
};
}
