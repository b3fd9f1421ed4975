#include "EditorTestWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
// The longest period among the editor's widget timers.
int longestTimerPeriod (juce::Component& editor)
{
    int longest = 0;
    for (auto* timer : vyrn::test::widgetTimers (editor))
        longest = std::max (longest, timer->getTimerInterval());
    return longest;
}
}

// An editor opened and closed again and again while another thread renders blocks, plays
// notes and moves parameters as MIDI learn does: the widgets poll, paint and follow the
// parameters in the meantime.
TEST (Concurrency, EditorOpenedAndClosedFiftyTimesWhileBlocksRender)
{
    vyrn::test::ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        std::mt19937 random (3);
        auto* cutoff = processor.apvts.getParameter ("filter_cutoff");
        auto* mode = processor.apvts.getParameter ("osc2_mode");
        while (running.load())
        {
            juce::MidiBuffer midi;
            const int note = std::uniform_int_distribution<int> (36, 84) (random);
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 12), 128);
            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;

            const long done = ++blocks;
            cutoff->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
            if (done % 16 == 0)
                mode->setValueNotifyingHost (mode->getValue() > 0.5f ? 0.0f : 1.0f);
        }
    });

    for (int round = 0; round < 50; ++round)
    {
        auto editor = std::make_unique<VYRNAudioProcessorEditor> (processor);
        // Now and then every widget timer fires from the message loop; otherwise what the
        // editor and the moving parameters have posted arrives.
        if (round % 10 == 0)
            EXPECT_TRUE (vyrn::test::runMessageLoopUntilTimersFire (longestTimerPeriod (*editor)));
        else
            EXPECT_TRUE (vyrn::test::runPostedMessages());
        vyrn::test::tickAllTimers (*editor);
        if (round % 7 == 0)
            EditorTestAccess { *editor }.toggleFxPanel();
        if (round % 5 == 0)
            vyrn::test::snapshot (*editor);
        editor.reset();
        EXPECT_TRUE (vyrn::test::runPostedMessages());
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (nonFinite.load(), 0);
}
