#pragma once

#include "Processor/VYRNAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace juce
{
// JUCE's own dispatch step. The build forbids modal loops, so
// MessageManager::runDispatchLoopUntil is not compiled in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vyrn::test
{
// How long a wait on the message thread may take before the test gives up: reached only when
// the awaited thing never happens, not when the machine is busy with other work.
constexpr double messageLoopDeadlineSeconds = 20.0;

// Runs the message loop until condition() holds, or fails once the deadline has passed.
// Waits for what a test needs, never for a stretch of time that a busy machine may overrun.
template <typename Condition>
::testing::AssertionResult runMessageLoopUntil (Condition&& condition, double deadlineSeconds = messageLoopDeadlineSeconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + deadlineSeconds * 1000.0;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return ::testing::AssertionFailure() << "still waiting after " << deadlineSeconds << " s of the message loop";
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return ::testing::AssertionSuccess();
}

// Runs the message loop until everything posted to it so far, from any thread, has been
// dispatched: the queue keeps its order, so a marker posted now arrives after all of it.
inline ::testing::AssertionResult runPostedMessages (double deadlineSeconds = messageLoopDeadlineSeconds)
{
    // Shared, so a marker still queued after a failed wait writes to nothing freed.
    auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });
    return runMessageLoopUntil ([&] { return *arrived; }, deadlineSeconds);
}

// Runs the message loop until every timer of a period up to periodMs that is running now has
// fired (or been stopped), and everything posted so far has been dispatched. Proves that
// something a timer would do has not happened, without guessing how long the timer may take:
// JUCE calls due timers in the order they come due, and a probe of periodMs started now comes
// due no sooner than those timers and behind any that come due with it.
inline ::testing::AssertionResult runMessageLoopUntilTimersFire (int periodMs, double deadlineSeconds = messageLoopDeadlineSeconds)
{
    struct Probe : juce::Timer
    {
        bool fired = false;
        void timerCallback() override
        {
            fired = true;
            stopTimer();
        }
    } probe;

    probe.startTimer (juce::jmax (1, periodMs)); // a period of 0 would stop the probe
    if (auto posted = runPostedMessages (deadlineSeconds); ! posted)
        return posted;
    return runMessageLoopUntil ([&] { return probe.fired; }, deadlineSeconds);
}

// Runs the message loop until a learn handed to it has bound controller cc to paramID.
inline ::testing::AssertionResult runMessageLoopUntilBound (const Vyrn::MidiLearnManager& manager,
                                                            const juce::String& paramID, int cc)
{
    return runMessageLoopUntil ([&]
    {
        const auto& bindings = manager.getParameterToCc();
        const auto binding = bindings.find (paramID);
        return binding != bindings.end() && binding->second == cc;
    });
}

// Points HOME at a new empty folder for its lifetime, restoring the old one after.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/vyrn-home-XXXXXX";
        path = mkdtemp (pattern);
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        setenv ("HOME", path.c_str(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DOCUMENTS_DIR");
    }

    ~TemporaryHome()
    {
        juce::File (path).deleteRecursively();
        if (! previous.empty())
            setenv ("HOME", previous.c_str(), 1);
    }

    juce::File folder() const { return juce::File (path); }

private:
    std::string path, previous;
};

inline void setParameter (VYRNAudioProcessor& processor, const juce::String& id, float realValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

inline float getParameter (VYRNAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// The mean of numSamples samples of one channel from start.
inline double meanOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
{
    double sum = 0.0;
    for (int i = start; i < start + numSamples; ++i)
        sum += buffer.getSample (channel, i);
    return sum / numSamples;
}

// The same shape and the same bits in every sample.
inline bool areIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

inline std::unique_ptr<VYRNAudioProcessor> makeProcessor (double rate = 48000.0, int block = 512)
{
    auto processor = std::make_unique<VYRNAudioProcessor>();
    processor->setPlayConfigDetails (0, 2, rate, block);
    processor->prepareToPlay (rate, block);
    return processor;
}

// Renders numSamples through the processor in blocks, with the given MIDI at absolute sample positions.
inline juce::AudioBuffer<float> render (VYRNAudioProcessor& processor, int numSamples, const juce::MidiBuffer& midi = {},
                                        int block = 512, int channels = 2)
{
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> buffer (channels, block);
    for (int pos = 0; pos < numSamples; pos += block)
    {
        const int n = juce::jmin (block, numSamples - pos);
        buffer.setSize (channels, n, false, false, true);
        juce::MidiBuffer blockMidi;
        blockMidi.addEvents (midi, pos, n, -pos);
        processor.processBlock (buffer, blockMidi);
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, pos, buffer, ch, 0, n);
    }
    return out;
}
}
