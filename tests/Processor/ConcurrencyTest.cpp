#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
using vyrn::test::makeProcessor;

// One thread renders as an audio device would while the message thread does
// everything a user and a host do at the same time.
TEST (Concurrency, RenderingWhileTheMessageThreadWorks)
{
    vyrn::test::TemporaryHome home;
    auto processor = makeProcessor (48000.0, 256);
    for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
        vyrn::test::setParameter (*processor, id, 0.0f);

    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        std::mt19937 random (1);
        while (running.load())
        {
            juce::MidiBuffer midi;
            const int note = std::uniform_int_distribution<int> (36, 84) (random);
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 12), 128);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, std::uniform_int_distribution<int> (0, 127) (random)), 64);
            processor->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;
            ++blocks;
        }
    });

    // The message thread works until it has made every kind of change many times and the audio
    // thread has rendered many blocks meanwhile, however the machine shares out its time; the
    // deadline is reached only if one of the two stops making progress.
    constexpr int minimumRounds = 1000;
    constexpr long minimumBlocks = 1000;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 300000.0;

    std::mt19937 random (2);
    juce::MemoryBlock state;
    int round = 0;
    for (; (round < minimumRounds || blocks.load() < minimumBlocks) && juce::Time::getMillisecondCounterHiRes() < deadline; ++round)
    {
        processor->getStateInformation (state);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        processor->setCurrentProgram (round % processor->getNumPrograms());
        if (round % 3 == 0)
            processor->presetManager.loadNextPreset();
        if (round % 4 == 0)
            processor->presetManager.loadPreviousPreset();

        for (auto* parameter : processor->getParameters())
            if (std::uniform_int_distribution<int> (0, 9) (random) == 0)
                parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));

        processor->midiLearn.assign (74, round % 2 == 0 ? "filter_cutoff" : "filter_resonance");
        if (round % 5 == 0)
            processor->midiLearn.removeMapping ("filter_cutoff");
        if (round % 7 == 0)
            processor->midiLearn.armLearning ("osc1_level");

        EXPECT_TRUE (vyrn::test::runPostedMessages());
    }

    running = false;
    audio.join();
    EXPECT_TRUE (vyrn::test::runPostedMessages());

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GE (round, minimumRounds);
    EXPECT_GE (blocks.load(), minimumBlocks);
}
}
