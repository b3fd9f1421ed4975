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

    std::mt19937 random (2);
    juce::MemoryBlock state;
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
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

        vyrn::test::runMessageLoop (1);
    }

    running = false;
    audio.join();
    vyrn::test::runMessageLoop (20);

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GT (blocks.load(), 100);
}
}
