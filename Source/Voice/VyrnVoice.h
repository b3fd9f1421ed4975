#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Vyrn
{
class WavetableBank;

// One of the synth's sixteen voices.
class VyrnVoice : public juce::SynthesiserVoice
{
public:
    void setParameterState (juce::AudioProcessorValueTreeState* state) { apvts = state; }
    void setWavetableBank (const WavetableBank* bank) noexcept { wavetableBank = bank; }
    void prepare (double sampleRate);

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Tempo for synced LFOs, written by the processor before every block.
    float hostBpm = 120.0f;

    // The voice's modulation of the master stage, read by the processor.
    float masterVolumeMod = 0.0f;
    float masterPanMod = 0.0f;

private:
    juce::AudioProcessorValueTreeState* apvts = nullptr;
    const WavetableBank* wavetableBank = nullptr;
};
}
