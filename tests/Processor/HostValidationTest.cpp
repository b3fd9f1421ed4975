/*
 * Drives the whole processor as a demanding host would, at seven sample rates and six block sizes.
 * One size is larger than the size announced to prepare. For each setup, two seconds of random
 * MIDI and automation of every parameter are rendered, then all notes are turned off and the
 * effects are bypassed for a 30-second tail. Every output sample is scanned for non-finite and
 * subnormal values, heap allocations inside processBlock are counted, and the last second of the
 * tail must be exactly silent with no voices left.
 */
#include "AllocationCounter.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using vyrn::test::makeProcessor;
using vyrn::test::setParameter;

// announcedBlock is passed to prepare through makeProcessor, while actualBlock sizes every buffer
// handed to processBlock.
struct HostSetup
{
    double sampleRate;
    int announcedBlock;
    int actualBlock;
};

// Google Test calls this to print a parameter in failure messages.
void PrintTo (const HostSetup& s, std::ostream* os)
{
    *os << s.sampleRate << " Hz, blocks of " << s.actualBlock << " (announced " << s.announcedBlock << ")";
}

// Builds names such as "44100Hz_block1000_over256". The suffix appears only when the real block
// exceeds the announced one.
std::string describe (const ::testing::TestParamInfo<HostSetup>& info)
{
    auto& s = info.param;
    return std::to_string ((int) s.sampleRate) + "Hz_block" + std::to_string (s.actualBlock)
           + (s.actualBlock > s.announcedBlock ? "_over" + std::to_string (s.announcedBlock) : "");
}

// 7 rates with 6 setups each give 42 instantiations.
std::vector<HostSetup> hostSetups()
{
    std::vector<HostSetup> setups;
    for (double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (int block : { 1, 32, 64, 511, 4096 })
            setups.push_back ({ rate, block, block });
        setups.push_back ({ rate, 256, 1000 }); // hosts do exceed the size they announce
    }
    return setups;
}

// What a demanding host does: random notes and pitch wheel, and every parameter
// automated over its whole range, endpoints included.
class RandomHost
{
public:
    explicit RandomHost (VYRNAudioProcessor& p, unsigned seed) : processor (p), random (seed) {}

    void automateAllParameters()
    {
        for (auto* parameter : processor.getParameters())
        {
            // Picks 0 with a one-in-ten chance, 1 with another one-in-ten chance, and otherwise a
            // uniform value, so the endpoints are hit often.
            const int pick = std::uniform_int_distribution<int> (0, 9) (random);
            const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
            parameter->setValueNotifyingHost (value);
        }
    }

    // About one event every 20 ms of audio.
    void addRandomMidi (juce::MidiBuffer& midi, int numSamples, double sampleRate)
    {
        // Example: 4096 samples at 48 kHz give 4096 / 960 ≈ 4.27, so there are 4 events, or 5 with
        // probability 0.27. Blocks of 1 sample usually get none.
        const double expected = numSamples / (0.02 * sampleRate);
        int events = (int) expected;
        if (std::uniform_real_distribution<double> (0.0, 1.0) (random) < expected - events)
            ++events;

        for (int i = 0; i < events; ++i)
        {
            // jmax keeps the range valid if numSamples is 0.
            const int at = std::uniform_int_distribution<int> (0, juce::jmax (0, numSamples - 1)) (random);
            const int kind = std::uniform_int_distribution<int> (0, 9) (random);
            const int note = std::uniform_int_distribution<int> (0, 127) (random);
            const int channel = std::uniform_int_distribution<int> (1, 16) (random);
            // Kinds 0 to 3 are note-on (40%), 4 to 7 note-off (40%) and 8 to 9 pitch wheel (20%).
            // Velocity starts at 1 because a velocity of 0 reads as note-off in MIDI.
            if (kind < 4)
                midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) std::uniform_int_distribution<int> (1, 127) (random)), at);
            else if (kind < 8)
                midi.addEvent (juce::MidiMessage::noteOff (channel, note), at);
            else
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, std::uniform_int_distribution<int> (0, 16383) (random)), at);
        }
    }

private:
    VYRNAudioProcessor& processor;
    std::mt19937 random;
};

struct OutputCheck
{
    int nonFinite = 0, subnormal = 0;

    void scan (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (ch, i);
                nonFinite += std::isfinite (x) ? 0 : 1;
                // Subnormal outputs are counted separately from non-finite ones.
                subnormal += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
            }
    }
};

class HostValidation : public ::testing::TestWithParam<HostSetup> {};

TEST_P (HostValidation, SurvivesRandomNotesAndAutomation)
{
    const auto setup = GetParam();
    auto processor = makeProcessor (setup.sampleRate, setup.announcedBlock);
    // The seed depends on the setup, so each instantiation is repeatable but differs from the
    // others.
    RandomHost host (*processor, (unsigned) (setup.sampleRate + setup.actualBlock));

    juce::AudioBuffer<float> buffer (2, setup.actualBlock);
    juce::MidiBuffer midi;
    OutputCheck check;
    std::size_t allocations = 0;
    const int automationInterval = 32;
    // Starting at the interval makes the first block automate. Blocks of 32 or more automate on
    // every block, and blocks of 1 automate every 32nd block.
    int sinceAutomation = automationInterval;

    auto renderBlock = [&]
    {
        // The counter covers only processBlock, so allocations made while preparing automation and
        // MIDI are not counted.
        vyrn::test::ScopedAllocationCount counter;
        processor->processBlock (buffer, midi);
        allocations += counter.count();
    };

    const auto activeSamples = (juce::int64) (2.0 * setup.sampleRate);
    for (juce::int64 pos = 0; pos < activeSamples; pos += setup.actualBlock)
    {
        if (sinceAutomation >= automationInterval)
        {
            host.automateAllParameters();
            sinceAutomation = 0;
        }
        sinceAutomation += setup.actualBlock;

        midi.clear();
        host.addRandomMidi (midi, setup.actualBlock, setup.sampleRate);
        renderBlock();
        check.scan (buffer);
    }

    // All notes off, effects out: within 30 s the synth must fall silent.
    midi.clear();
    // All-notes-off goes out on each of the 16 channels at sample 0 of the first tail block.
    for (int channel = 1; channel <= 16; ++channel)
        midi.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
    // Bypassing the effects leaves only the voices' own decay to reach silence.
    for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
        setParameter (*processor, id, 1.0f);

    const auto tailSamples = (juce::int64) (30.0 * setup.sampleRate);
    float lastSecondPeak = 0.0f;
    for (juce::int64 pos = 0; pos < tailSamples; pos += setup.actualBlock)
    {
        renderBlock();
        // Clearing after the first tail block means the all-notes-off events are sent only once.
        midi.clear();
        check.scan (buffer);
        if (pos >= tailSamples - (juce::int64) setup.sampleRate)
            lastSecondPeak = juce::jmax (lastSecondPeak, buffer.getMagnitude (0, setup.actualBlock));
    }

    EXPECT_EQ (check.nonFinite, 0);
    EXPECT_EQ (check.subnormal, 0);
    EXPECT_EQ (allocations, 0u);
    // The check is for exact zero, not merely for quiet.
    EXPECT_EQ (lastSecondPeak, 0.0f);
    EXPECT_EQ (processor->getNumActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, HostValidation, ::testing::ValuesIn (hostSetups()), describe);
}
