#pragma once

#include "ChorusEffect.h"
#include "DcBlocker.h"
#include "DelayEffect.h"
#include "DriveEffect.h"
#include "MidiLearnManager.h"
#include "ParameterValues.h"
#include "ReverbEffect.h"
#include "../Presets/PresetManager.h"
#include "../Voice/VyrnSynth.h"
#include "../Voice/WavetableBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <limits>

class VYRNAudioProcessor : public juce::AudioProcessor
{
public:
    VYRNAudioProcessor();
    ~VYRNAudioProcessor() override;

    const juce::String getName() const override { return "VYRN"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 10.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // What setStateInformation does, telling whether the block was taken: false when it is no
    // state block of this synth, which then changes nothing.
    bool applyStateBlock (const void* data, int sizeInBytes);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Seeds every random source of the voices, for renders that repeat exactly; call before prepareToPlay.
    void setRandomSeed (juce::int64 seed) { synth.setRandomSeed (seed); }

    // Status for the editor: MIDI seen within the last 150 ms, and voices sounding.
    bool isMidiActive() const;
    // The clock of lastMidiTimeMs: monotonic milliseconds, so a wall clock set back never
    // leaves a time in the future.
    static juce::int64 midiClockMs() noexcept;
    int getNumActiveVoices() const noexcept { return activeVoiceCount.load (std::memory_order_relaxed); }

    // Steps of the block callback.
    void updateHostTempo();
    void updateEffectParameters();
    void applyMasterGainAndPan (juce::AudioBuffer<float>& buffer);

    // Linear gain of the master stage for a level in dB; exactly 0 at -100 dB and below.
    static float masterGain (float dB) noexcept;

    // Set by the application entry point so the engine builds without the editor.
    static std::function<juce::AudioProcessorEditor* (VYRNAudioProcessor&)> editorFactory;

    static constexpr int scopeSize = 1024;

    juce::AudioProcessorValueTreeState apvts;
    Vyrn::ParameterValues params;
    Vyrn::PresetManager presetManager;
    juce::MidiKeyboardState keyboardState;
    Vyrn::VyrnSynth synth;
    Vyrn::WavetableBank wavetableBank;
    Vyrn::MidiLearnManager midiLearn;
    Vyrn::DriveEffect drive;
    Vyrn::ChorusEffect chorus;
    Vyrn::DelayEffect delay;
    Vyrn::ReverbEffect reverb;
    Vyrn::DcBlocker dcBlocker;

    double currentSampleRate = 48000.0;

    // Written by the audio thread once per block, read by the editor's timers.
    std::atomic<float> hostBpm { 120.0f };
    std::atomic<float> peakLeft { 0.0f };
    std::atomic<float> peakRight { 0.0f };
    std::atomic<float> cpuLoad { 0.0f };
    std::atomic<juce::int64> lastMidiTimeMs { 0 };   // midiClockMs of the last MIDI block; 0: none yet
    std::array<std::atomic<float>, scopeSize> scopeBuffer {};
    std::atomic<int> scopeWriteIndex { 0 };

private:
    void routeControllers (const juce::MidiBuffer& midi);
    void publishScope (const juce::AudioBuffer<float>& buffer);

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> volumeModSmoother, panModSmoother;

    // The master stage's channel gains and what they were worked out from (NaN: not yet).
    struct MasterGains
    {
        float volumeMod = std::numeric_limits<float>::quiet_NaN(), panMod = volumeMod, baseDb = volumeMod, basePan = volumeMod;
        float left = 0.0f, right = 0.0f;
    };
    MasterGains masterGains;
    // The tempo the voices were last given; NaN after prepareToPlay.
    float voicesBpm = std::numeric_limits<float>::quiet_NaN();
    std::array<juce::RangedAudioParameter*, Vyrn::numParameters> parameterObjects {};
    std::atomic<int> activeVoiceCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VYRNAudioProcessor)
};
