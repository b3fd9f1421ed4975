#pragma once

#include "TestHelpers.h"
#include "Voice/VyrnVoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace vyrn::test
{
// The rate the voice tests render at.
constexpr double rate = 48000.0;

// Note on (velocity 100 unless given) and note off, on channel 1 unless given.
inline juce::MidiMessage on (int note, int channel = 1, juce::uint8 velocity = 100)
{
    return juce::MidiMessage::noteOn (channel, note, velocity);
}

inline juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

// Osc 1 a single sine without drift or phase randomness, osc 2 silent: a clean
// tone whose pitch can be measured and whose render repeats bit for bit.
inline void setPureSine (VYRNAudioProcessor& processor)
{
    setParameter (processor, "osc1_waveform", 3.0f);
    setParameter (processor, "osc1_unison_voices", 1.0f);
    setParameter (processor, "osc1_drift", 0.0f);
    setParameter (processor, "osc1_unison_phase", 1.0f);
    setParameter (processor, "osc2_level", 0.0f);
}

// Both slots three-voice saws with phase reset and no drift, through a low
// cut-off that the filter envelope moves, so a render repeats bit for bit.
// setup runs before a warm-up note, played and released so that voice 0 has
// sounded once before the note a test plays.
inline std::unique_ptr<VYRNAudioProcessor> makeRepeatableProcessor (const std::function<void (VYRNAudioProcessor&)>& setup = {})
{
    auto processor = makeProcessor();
    for (const juce::String prefix : { "osc1", "osc2" })
    {
        setParameter (*processor, prefix + "_unison_voices", 3.0f);
        setParameter (*processor, prefix + "_unison_phase", 1.0f);
        setParameter (*processor, prefix + "_drift", 0.0f);
    }
    setParameter (*processor, "lfo1_amount", 1.0f);
    setParameter (*processor, "lfo1_rate_free", 5.0f);
    setParameter (*processor, "filter_cutoff", 1000.0f);
    setParameter (*processor, "filter_env_amount", 0.5f);
    if (setup)
        setup (*processor);

    juce::MidiBuffer warmUp;
    warmUp.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    warmUp.addEvent (juce::MidiMessage::noteOff (1, 48), 512);
    render (*processor, 48000, warmUp);
    return processor;
}

inline Vyrn::VyrnVoice& voiceAt (VYRNAudioProcessor& processor, int index)
{
    return *dynamic_cast<Vyrn::VyrnVoice*> (processor.synth.getVoice (index));
}

// Renders the messages (all at sample 0) followed by numSamples of audio.
inline juce::AudioBuffer<float> play (VYRNAudioProcessor& processor, std::initializer_list<juce::MidiMessage> messages,
                                      int numSamples, int block = 512)
{
    juce::MidiBuffer midi;
    for (const auto& message : messages)
        midi.addEvent (message, 0);
    return render (processor, numSamples, midi, block);
}

// The same with the synthesiser alone: what the voices themselves give, before the effects
// and the output's DC blocker.
inline juce::AudioBuffer<float> playVoices (VYRNAudioProcessor& processor, std::initializer_list<juce::MidiMessage> messages,
                                            int numSamples)
{
    juce::MidiBuffer midi;
    for (const auto& message : messages)
        midi.addEvent (message, 0);
    juce::AudioBuffer<float> out (2, numSamples);
    out.clear();
    processor.synth.renderNextBlock (out, midi, 0, numSamples);
    return out;
}

// Frequency from the rising zero crossings of a channel, interpolated between samples.
inline double measureFrequency (const juce::AudioBuffer<float>& buffer, double sampleRate, int start = 0, int channel = 0)
{
    const auto* x = buffer.getReadPointer (channel);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = juce::jmax (start, 1); i < buffer.getNumSamples(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (double) (crossings - 1) * sampleRate / (last - first) : 0.0;
}

inline bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (ch, i) != 0.0f)
                return false;
    return true;
}


// Parameter IDs with real values.
using ParameterSettings = std::vector<std::pair<juce::String, float>>;

struct HeardCase
{
    ParameterSettings settings;
    bool heard;
};

// Plays note 48 for half a second on a repeatable processor set up with base, then with each
// case's settings on top: a heard case must change the render, any other leave it bit for bit.
inline void expectHeardOrNot (const std::vector<HeardCase>& cases, const ParameterSettings& base = {})
{
    auto renderWith = [&] (const ParameterSettings& settings)
    {
        auto processor = makeRepeatableProcessor ([&] (VYRNAudioProcessor& p)
        {
            for (const auto* list : { &base, &settings })
                for (auto& [id, value] : *list)
                    setParameter (p, id, value);
        });
        return play (*processor, { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) }, 24000);
    };

    const auto reference = renderWith ({});
    ASSERT_FALSE (isSilent (reference));
    ASSERT_TRUE (areIdentical (reference, renderWith ({})));

    for (const auto& c : cases)
    {
        juce::String what;
        for (auto& [id, value] : c.settings)
            what << id << " = " << value << " ";
        EXPECT_NE (areIdentical (reference, renderWith (c.settings)), c.heard) << what;
    }
}
}
