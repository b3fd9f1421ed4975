/*
 * Tests the processor's block path and the answers it gives the host: the master gain and pan
 * stage with its peak meters, the scope ring index, silence, offset-free output while notes are
 * held, MIDI activity timing, CPU load on empty blocks, tempo fallback and its hand-off to voices,
 * program bounds and bus layouts. Most cases build a fresh processor so no state carries over, and
 * several tests read the processor's atomics directly after a call.
 */
#include "TestHelpers.h"
#include "Voice/VyrnVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using vyrn::test::getParameter;
using vyrn::test::makeProcessor;
using vyrn::test::setParameter;

// Every channel gets the same value, so any change after processing comes from the stage's gain
// alone.
juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

TEST (MasterStage, GainsAndPans)
{
    struct Case { float volumeDb, pan; float left, right; };
    // Centre pan takes the cosine of a quarter pi, about 0.7071, on both sides. The cases follow
    // left = cos((pan + 1) pi / 4) and right = sin((pan + 1) pi / 4), so pan 0.5 uses 0.375 pi and
    // the hard pans give 1 and 0. Volume scales both sides by 10^(dB / 20), so 6 dB is 10^0.3.
    const float centre = std::cos (juce::MathConstants<float>::pi * 0.25f);
    const Case cases[] = {
        { 0.0f, 0.0f, centre, centre },
        { 6.0f, 0.0f, centre * std::pow (10.0f, 0.3f), centre * std::pow (10.0f, 0.3f) },
        { -10.0f, 0.0f, centre * std::pow (10.0f, -0.5f), centre * std::pow (10.0f, -0.5f) },
        { 0.0f, -1.0f, 1.0f, 0.0f },
        { 0.0f, 1.0f, std::cos (juce::MathConstants<float>::pi * 0.5f), 1.0f },
        { 0.0f, 0.5f, std::cos (juce::MathConstants<float>::pi * 0.375f), std::sin (juce::MathConstants<float>::pi * 0.375f) },
    };

    for (auto& c : cases)
    {
        auto processor = makeProcessor();
        setParameter (*processor, "master_volume", c.volumeDb);
        setParameter (*processor, "master_pan", c.pan);
        auto buffer = constantBuffer (2, 64, 1.0f);
        processor->applyMasterGainAndPan (buffer);

        // Both ends of the block must carry the full factor.
        for (int i : { 0, 63 })
        {
            EXPECT_NEAR (buffer.getSample (0, i), c.left, 1e-6f) << c.volumeDb << " dB, pan " << c.pan;
            EXPECT_NEAR (buffer.getSample (1, i), c.right, 1e-6f) << c.volumeDb << " dB, pan " << c.pan;
        }
        // The peaks hold the magnitude of the output, here the constant level that each side ends
        // on.
        EXPECT_NEAR (processor->peakLeft.load(), std::abs (c.left), 1e-6f);
        EXPECT_NEAR (processor->peakRight.load(), std::abs (c.right), 1e-6f);
    }
}

TEST (MasterStage, GainLaw)
{
    // -3.75 units of volume modulation at -10 dB reach exactly -100 dB: silence.
    EXPECT_EQ (VYRNAudioProcessor::masterGain (-3.75f * 24.0f + -10.0f), 0.0f);
    // -100 dB and anything below it give exactly zero, while anything above -100 dB stays
    // positive.
    EXPECT_EQ (VYRNAudioProcessor::masterGain (-100.0f), 0.0f);
    EXPECT_EQ (VYRNAudioProcessor::masterGain (-250.0f), 0.0f);
    EXPECT_GT (VYRNAudioProcessor::masterGain (-99.99f), 0.0f);
    EXPECT_EQ (VYRNAudioProcessor::masterGain (0.0f), 1.0f);
    // 24 dB up from -10 dB is 14 dB, and 10^(14 / 20) = 10^0.7.
    EXPECT_NEAR (VYRNAudioProcessor::masterGain (24.0f - 10.0f), std::pow (10.0f, 0.7f), 1e-5f);
}

TEST (MasterStage, MonoBufferTakesTheLeftFactorOnly)
{
    auto processor = makeProcessor();
    // A single channel gets only the left factor, 0.7071 at the default centre pan and 0 dB, and
    // both peaks report that value.
    auto buffer = constantBuffer (1, 32, 0.5f);
    processor->applyMasterGainAndPan (buffer);
    EXPECT_NEAR (buffer.getSample (0, 31), 0.5f * 0.70710678f, 1e-6f);
    EXPECT_NEAR (processor->peakLeft.load(), 0.5f * 0.70710678f, 1e-6f);
    EXPECT_EQ (processor->peakLeft.load(), processor->peakRight.load());
}

TEST (BlockProcessing, ScopeRingAdvancesAndWraps)
{
    auto processor = makeProcessor (48000.0, 1500);
    EXPECT_EQ (processor->scopeWriteIndex.load(), 0);

    // A 1500-sample block into the 1024-slot ring leaves the index at 1500 - 1024 = 476; the next
    // 600 samples move it to 1076 mod 1024 = 52.
    juce::AudioBuffer<float> buffer (2, 1500);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->scopeWriteIndex.load(), 1500 - 1024);

    buffer.setSize (2, 600, false, false, true);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->scopeWriteIndex.load(), (476 + 600) % 1024);
}

TEST (BlockProcessing, SilentWithoutNotes)
{
    auto processor = makeProcessor();
    // Without notes, the output, the peak and the voice count must all stay at zero.
    const auto out = vyrn::test::render (*processor, 4096);
    EXPECT_EQ (out.getMagnitude (0, 4096), 0.0f);
    EXPECT_EQ (processor->peakLeft.load(), 0.0f);
    EXPECT_EQ (processor->getNumActiveVoices(), 0);
}

// Pulse waves, the sub, bent wavetables and the drive's uneven curves carry an offset that a
// chord sums; what comes out while the chord is held has none.
TEST (BlockProcessing, HeldChordsCarryNoOffset)
{
    struct Case { int program; const char* name; int channels; std::vector<std::pair<const char*, float>> settings; };
    const Case cases[] = {
        { 4, "SEGFAULT", 2, {} },
        { 29, "ICE_PICK", 2, {} },
        { 31, "mean", 2, {} },
        { 29, "ICE_PICK", 1, {} },
        // Sines through the tube curve, whose lower half is the steeper one.
        { 0, "INIT", 2, { { "osc1_waveform", 3.0f }, { "drive_bypass", 0.0f }, { "drive_type", 2.0f }, { "drive_amount", 0.0f }, { "drive_output", 2.0f } } },
    };
    constexpr int rate = 48000;

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (rate);
        ASSERT_EQ (processor->getProgramName (c.program), c.name);
        processor->setCurrentProgram (c.program);
        for (const auto& [id, value] : c.settings)
            setParameter (*processor, id, value);

        juce::MidiBuffer chord;
        // Four notes at velocity 100, all starting on the block's first sample.
        for (int note : { 48, 52, 55, 60 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // A second and a half is rendered in 512-sample blocks, on the number of channels each
        // case names.
        const auto out = vyrn::test::render (*processor, rate * 3 / 2, chord, 512, c.channels);

        // Half a second in, the attacks are over.
        for (int ch = 0; ch < c.channels; ++ch)
        {
            const int start = rate / 2, length = rate;
            const auto what = juce::String (c.name) + ", " + juce::String (c.channels) + " channels, channel " + juce::String (ch);
            // The RMS floor proves the chord is sounding, so a near-zero mean cannot come from
            // silence.
            EXPECT_GT (out.getRMSLevel (ch, start, length), 0.05f) << what;
            EXPECT_LT (std::abs (vyrn::test::meanOf (out, ch, start, length)), 0.01) << what;
        }
    }
}

TEST (BlockProcessing, MidiTimeAndActivity)
{
    auto processor = makeProcessor();
    EXPECT_FALSE (processor->isMidiActive());

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer empty;
    processor->processBlock (buffer, empty);
    EXPECT_EQ (processor->lastMidiTimeMs.load(), 0);

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto before = VYRNAudioProcessor::midiClockMs();
    processor->processBlock (buffer, notes);
    EXPECT_GE (processor->lastMidiTimeMs.load(), before);
    EXPECT_TRUE (processor->isMidiActive());

    // An event 100 ms old still counts as active; one 150 ms old no longer does.
    processor->lastMidiTimeMs = VYRNAudioProcessor::midiClockMs() - 100;
    EXPECT_TRUE (processor->isMidiActive());
    processor->lastMidiTimeMs = VYRNAudioProcessor::midiClockMs() - 150;
    EXPECT_FALSE (processor->isMidiActive());

    // A time ahead of the clock (however it got there) lights nothing.
    processor->lastMidiTimeMs = VYRNAudioProcessor::midiClockMs() + 60000;
    EXPECT_FALSE (processor->isMidiActive());
}

TEST (BlockProcessing, ZeroSampleBlockKeepsCpuLoad)
{
    auto processor = makeProcessor();
    // A block with no samples must leave the last load reading alone, and a block with no channels
    // must still leave it a finite number.
    processor->cpuLoad = 0.25f;
    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->cpuLoad.load(), 0.25f);

    juce::AudioBuffer<float> noChannels (0, 64);
    processor->processBlock (noChannels, midi);
    EXPECT_TRUE (std::isfinite (processor->cpuLoad.load()));
}

class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    // Reports a position whose tempo is set only when one is given, so nullopt models a host that
    // reports no tempo.
    explicit FixedTempoPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }

    std::optional<double> bpm;
};

TEST (BlockProcessing, HostTempo)
{
    struct Case { std::optional<double> reported; float expected; };
    // A missing, NaN or infinite tempo falls back to 120 BPM.
    const Case cases[] = {
        { 96.0, 96.0f },
        { std::nullopt, 120.0f },
        { std::numeric_limits<double>::quiet_NaN(), 120.0f },
        { std::numeric_limits<double>::infinity(), 120.0f },
    };

    for (auto& c : cases)
    {
        auto processor = makeProcessor();
        FixedTempoPlayHead playHead (c.reported);
        processor->setPlayHead (&playHead);
        processor->updateHostTempo();
        EXPECT_EQ (processor->hostBpm.load(), c.expected);
        // The play head lives on this loop's stack, so the processor must let go of it before it
        // is destroyed.
        processor->setPlayHead (nullptr);
    }
}

// The voices are handed the tempo only when it moves; every move must still reach all of them.
TEST (BlockProcessing, VoicesFollowTheHostTempo)
{
    auto processor = makeProcessor();
    FixedTempoPlayHead playHead (96.0);
    processor->setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // The repeated 96 gives a block where the tempo does not move; each later change must reach
    // every voice within that same block.
    for (const double bpm : { 96.0, 96.0, 140.0, 72.5 })
    {
        playHead.bpm = bpm;
        processor->processBlock (buffer, midi);
        for (int v = 0; v < processor->synth.getNumVoices(); ++v)
            EXPECT_EQ (dynamic_cast<Vyrn::VyrnVoice*> (processor->synth.getVoice (v))->hostBpm, (float) bpm) << bpm << " BPM, voice " << v;
    }
    processor->setPlayHead (nullptr);
}

TEST (ProgramInterface, Bounds)
{
    auto processor = makeProcessor();
    EXPECT_GE (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getProgramName (0), "INIT");
    EXPECT_EQ (processor->getProgramName (-1), juce::String());
    EXPECT_EQ (processor->getProgramName (processor->getNumPrograms()), juce::String());
    EXPECT_EQ (processor->getCurrentProgram(), 0);

    // Selecting program 0 again reloads INIT, which returns the cutoff from 300 to its 8000
    // default.
    setParameter (*processor, "filter_cutoff", 300.0f);
    processor->setCurrentProgram (0);
    EXPECT_NEAR (getParameter (*processor, "filter_cutoff"), 8000.0f, 0.01f);
}

TEST (Processor, HostQuestions)
{
    auto processor = makeProcessor();
    EXPECT_EQ (processor->getName(), "VYRN");
    EXPECT_EQ (processor->getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");

    juce::AudioProcessor::BusesLayout layout;
    for (auto set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1() })
    {
        layout.outputBuses = { set };
        // Mono and stereo outputs are accepted, and 5.1 is refused.
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), set.size() <= 2) << set.getDescription();
    }
}
}
