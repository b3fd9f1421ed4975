/*
 * Checks that the synth processor keeps working when it is prepared again at other rates and block
 * sizes, released, or given unusual buffers. The checks are that its output stays finite, and that
 * after a release it is silent with no active voices. The helpers build a five-note chord, switch
 * all four effects on at half level, and scan a buffer for NaN or infinity. Each test renders
 * through the shared test helpers, so the processor under test is the only state carried from one
 * block to the next.
 */
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using vyrn::test::makeProcessor;
using vyrn::test::setParameter;

// Returns false at the first NaN or infinite sample in any channel; a buffer with no channels or
// no samples counts as finite.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Five note-ons on MIDI channel 1 at velocity 110, all at the same sample offset, so every voice
// starts in the same block; with the default 0 they start at the very first sample.
juce::MidiBuffer chord (int at = 0)
{
    juce::MidiBuffer midi;
    for (int note : { 48, 55, 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), at);
    return midi;
}

// Bypass 0 turns each effect on, and each effect's level is set to 0.5; the layout tests show all
// four bypasses default to 1, so without this no effect would run.
void turnEffectsOn (VYRNAudioProcessor& p)
{
    for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
        setParameter (p, id, 0.0f);
    for (auto* id : { "drive_amount", "chorus_mix", "delay_mix", "reverb_mix" })
        setParameter (p, id, 0.5f);
}

TEST (Lifecycle, RepreparingMidStream)
{
    auto processor = makeProcessor (44100.0, 512);
    turnEffectsOn (*processor);
    auto out = vyrn::test::render (*processor, 8192, chord());
    EXPECT_TRUE (allFinite (out));

    struct Step { double rate; int block; bool release; };
    // Rates and block sizes change together and cover extremes, from a 1-sample block at 192 kHz
    // to 4096 at 22050 Hz, plus a block of 700, which is not a power of two; two steps release
    // first, so preparing again both with and without a release is covered.
    const Step steps[] = { { 96000.0, 64, false }, { 22050.0, 4096, true }, { 192000.0, 1, false }, { 48000.0, 700, true } };
    for (auto& step : steps)
    {
        if (step.release)
            processor->releaseResources();
        // The play configuration is set before prepareToPlay so the processor reports the same
        // rate and block size it is prepared with.
        processor->setPlayConfigDetails (0, 2, step.rate, step.block);
        processor->prepareToPlay (step.rate, step.block);
        // Renders at least 4096 samples or four blocks, whichever is more, with the chord placed
        // in the middle of a block: a block of 700 gives 2800 samples and notes at offset 350.
        out = vyrn::test::render (*processor, juce::jmax (4096, step.block * 4), chord (step.block / 2), step.block);
        EXPECT_TRUE (allFinite (out)) << step.rate << " Hz, block " << step.block;
    }
}

// Once released, nothing of what played before is heard: not the voices, not the effects'
// tails, not the offset the output's DC blocker held. Played on at once, as well as after
// preparing again.
TEST (Lifecycle, ReleaseSilencesEverything)
{
    struct Case { const char* what; std::function<void (VYRNAudioProcessor&)> setup; };
    const Case cases[] = {
        { "the effects' tails", [] (VYRNAudioProcessor& p) { turnEffectsOn (p); } },
        // A chord of ICE_PICK sums a large negative offset, with every effect bypassed.
        { "the DC blocker's offset", [] (VYRNAudioProcessor& p)
          {
              p.setCurrentProgram (29);
              for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
                  setParameter (p, id, 1.0f);
          } },
    };

    for (const auto& c : cases)
    {
        // Each case runs twice: played straight after the release, and after a fresh prepareToPlay
        // at 48 kHz with 512-sample blocks.
        for (const bool prepareAgain : { false, true })
        {
            const auto what = juce::String (c.what) + (prepareAgain ? ", prepared again" : ", played on at once");
            auto processor = makeProcessor();
            c.setup (*processor);
            const auto before = vyrn::test::render (*processor, 4096, chord());
            // The setup must really make sound (peak above 0.01), or the silence check after the
            // release would pass without testing anything.
            ASSERT_GT (before.getMagnitude (0, 4096), 0.01f) << what;

            processor->releaseResources();
            if (prepareAgain)
                processor->prepareToPlay (48000.0, 512);

            // No MIDI this time, so any non-zero sample can only come from state left over from
            // before the release.
            const auto out = vyrn::test::render (*processor, 2048);
            // Exactly zero, not merely small: even a faint tail or a tiny leftover offset fails.
            EXPECT_EQ (out.getMagnitude (0, 2048), 0.0f) << what;
            EXPECT_EQ (processor->getNumActiveVoices(), 0) << what;
        }
    }
}

TEST (Lifecycle, NoVoiceCountsAsActiveOnceReleased)
{
    auto processor = makeProcessor();
    // After 1024 samples all five chord notes are still sounding, and the assert pins that down
    // before the release.
    vyrn::test::render (*processor, 1024, chord());
    ASSERT_EQ (processor->getNumActiveVoices(), 5);

    processor->releaseResources();
    EXPECT_EQ (processor->getNumActiveVoices(), 0);
}

TEST (Lifecycle, OddBuffers)
{
    auto processor = makeProcessor (48000.0, 256);
    turnEffectsOn (*processor);
    juce::MidiBuffer midi = chord();

    // A zero-length block must be accepted; the same midi buffer is then passed again to the first
    // mono block.
    juce::AudioBuffer<float> empty (2, 0);
    processor->processBlock (empty, midi);

    // A mono output: the effects and the master stage run on channel 0 alone.
    juce::AudioBuffer<float> mono (1, 256);
    // Forty 256-sample blocks (10240 samples) carry the chord through the effects on one channel;
    // each block is checked, so a failure names the block where it started.
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer none;
        processor->processBlock (mono, block == 0 ? midi : none);
        ASSERT_TRUE (allFinite (mono)) << "block " << block;
    }

    // A block with samples but no channels only has to be processed without failing; there is
    // nothing in it to check.
    juce::AudioBuffer<float> noChannels (0, 256);
    juce::MidiBuffer none;
    processor->processBlock (noChannels, none);
}

TEST (Lifecycle, EffectsCalledBeforePrepare)
{
    // Built directly rather than through makeProcessor, so prepareToPlay has never run;
    // switched-on effects must still leave the buffer finite.
    VYRNAudioProcessor processor; // never prepared
    turnEffectsOn (processor);
    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear();
    juce::MidiBuffer midi = chord();
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (allFinite (buffer));
}
}
