// No heap allocation while the processor renders, in every voice mode and with every
// modulation path busy.

#include "AllocationCounter.h"
#include "VoiceTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using namespace vyrn::test;
using juce::MidiMessage;

// Checks the counter itself, so that a zero in the later test means no allocations rather than a
// counter that sees nothing.
TEST (VyrnSynthAllocation, TheCounterSeesAllocations)
{
    long counted = 0;
    {
        ScopedAllocationCount counter;
        // A new vector, a growing juce::String and a HeapBlock each allocate at least once.
        auto* block = new std::vector<float> (64);
        delete block;
        juce::String text ("built ");
        text << 42;
        juce::HeapBlock<float> heap (256);
        counted = (long) counter.count();
    }
    // The bound drops by one when allocationCounterSeesMalloc reports that malloc-based
    // allocations go uncounted.
    EXPECT_GE (counted, allocationCounterSeesMalloc() ? 3 : 2);
}

// Every slot busy, both LFOs running (one synced), glide, sub, noise and ring on.
void setBusyPatch (VYRNAudioProcessor& processor)
{
    // Source and destination are the indices of the mod slot choice parameters; the comments name
    // each one.
    struct Slot { int source, destination; float amount; };
    const Slot slots[] = {
        { 1, 13, 0.5f },   // LFO 1 -> cutoff
        { 2, 19, 0.3f },   // LFO 2 -> LFO 1 rate
        { 8, 9, 0.2f },    // mod wheel -> OSC 1 detune
        { 11, 10, 0.1f },  // random -> OSC 2 detune
        { 4, 1, 0.05f },   // filter env -> OSC 1 pitch
        { 7, 21, -0.2f },  // aftertouch -> master volume
        { 9, 22, 0.5f },   // pitch bend -> master pan
        { 5, 17, 0.4f },   // mod env -> LFO 1 amount
    };
    // The mod slot parameter IDs count from 1.
    for (int n = 0; n < 8; ++n)
    {
        setParameter (processor, Vyrn::ParamIDs::modSlotSource (n + 1), (float) slots[n].source);
        setParameter (processor, Vyrn::ParamIDs::modSlotDest (n + 1), (float) slots[n].destination);
        setParameter (processor, Vyrn::ParamIDs::modSlotAmount (n + 1), slots[n].amount);
    }

    setParameter (processor, "lfo1_amount", 1.0f);
    setParameter (processor, "lfo2_amount", 0.7f);
    setParameter (processor, "lfo2_sync_enabled", 1.0f);
    setParameter (processor, "lfo2_shape", 6.0f);
    setParameter (processor, "glide_time", 0.05f);
    setParameter (processor, "sub_level", 0.5f);
    setParameter (processor, "noise_level", 0.2f);
    setParameter (processor, "noise_color", 1.0f);
    setParameter (processor, "ring_enabled", 1.0f);
    setParameter (processor, "ring_level", 0.5f);
    setParameter (processor, "filter_type", 1.0f);
    setParameter (processor, "filter_drive", 0.5f);
    setParameter (processor, "filter_env_amount", 0.5f);
}

// A block's worth of playing: notes past the sixteen voices, releases, wheels,
// pressure, pedals and all-notes-off.
std::vector<juce::MidiBuffer> makePerformance (int numBlocks, int blockSize)
{
    std::vector<juce::MidiBuffer> blocks ((size_t) numBlocks);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto& midi = blocks[(size_t) b];
        // The base note steps by 5 per block and wraps within 36..75, so notes reach up to base +
        // 15 = 90.
        const int base = 36 + (b * 5) % 40;
        for (int k = 0; k < 6; ++k)
            midi.addEvent (MidiMessage::noteOn (1 + k % 2, base + 3 * k, (juce::uint8) (40 + 10 * k)), (k * 37) % blockSize);
        midi.addEvent (MidiMessage::noteOff (1, base - 5), 100);
        midi.addEvent (MidiMessage::noteOff (2, base + 1), 300);
        midi.addEvent (MidiMessage::pitchWheel (1, (b * 3000) % 16384), 50);
        midi.addEvent (MidiMessage::controllerEvent (1, 1, (b * 17) % 128), 60);
        midi.addEvent (MidiMessage::channelPressureChange (1, (b * 23) % 128), 70);
        // Sustain goes down every third block; sostenuto goes down on channel 2 in blocks 1, 5, 9
        // and so on.
        midi.addEvent (MidiMessage::controllerEvent (1, 64, b % 3 == 0 ? 127 : 0), 200);
        midi.addEvent (MidiMessage::controllerEvent (2, 66, b % 4 == 1 ? 127 : 0), 250);
        // All notes off goes out in every seventh block, on its last sample.
        if (b % 7 == 6)
            midi.addEvent (MidiMessage::allNotesOff (1), blockSize - 1);
    }
    return blocks;
}

TEST (VyrnSynthAllocation, ProcessBlockNeverAllocates)
{
    constexpr int blockSize = 512, numBlocks = 24;
    auto processor = makeProcessor (48000.0, blockSize);
    setBusyPatch (*processor);

    auto performance = makePerformance (numBlocks, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    // Three voice modes times two osc modes make six runs. Osc 2 takes the other mode, so both
    // modes render in each run.
    for (int voiceMode : { 0, 1, 2 })
    {
        for (int oscMode : { 0, 1 })
        {
            setParameter (*processor, "voice_mode", (float) voiceMode);
            setParameter (*processor, "osc1_mode", (float) oscMode);
            setParameter (*processor, "osc2_mode", (float) (1 - oscMode));

            // The block's MIDI is copied beforehand: filling a MidiBuffer allocates.
            auto blocks = performance;
            long allocations = 0;
            float peak = 0.0f;
            for (auto& midi : blocks)
            {
                {
                    // Only processBlock lies inside the counter's scope; the peak measurement
                    // after it is not counted.
                    ScopedAllocationCount counter;
                    processor->processBlock (buffer, midi);
                    allocations += counter.count();
                }
                peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
            }

            EXPECT_EQ (allocations, 0) << "voice mode " << voiceMode << ", osc 1 mode " << oscMode;
            // A silent run could pass with zero allocations without exercising any voice, so the
            // run must also make sound.
            EXPECT_GT (peak, 0.0f) << "the performance must sound";
        }
    }
}
}
