#pragma once

#include <optional>

#include "Envelope.h"
#include "FastExp2.h"
#include "Lfo.h"
#include "ModMatrix.h"
#include "NoiseGenerator.h"
#include "OscillatorSlot.h"
#include "StateVariableFilter.h"
#include "SubOscillator.h"
#include "../Processor/ParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace Vyrn
{
class WavetableBank;

// One of the synth's sixteen voices: two oscillator slots, sub, noise and ring
// through a stereo filter, shaped by three envelopes, two LFOs and the
// modulation matrix. It reads its parameters once per rendered (sub-)block.
class VyrnVoice : public juce::SynthesiserVoice
{
public:
    VyrnVoice();

    // Resolves every parameter once; the audio thread then reads atomics only.
    void setParameterState (juce::AudioProcessorValueTreeState* state);
    void setWavetableBank (const WavetableBank* bank) noexcept { wavetableBank = bank; }
    void prepare (double sampleRate);

    // Replaces every random source of the voice with a seeded one, for repeatable renders.
    void setRandomSeed (juce::int64 seed) noexcept;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Mono and legato: moves a sounding voice to another note without
    // restarting it; with retrigger the envelopes and LFOs start again.
    void changeNoteLegato (int midiNoteNumber, float velocity, bool retrigger);

    // The note sounding now (-1 after a hard stop); mono and legato change it
    // without the framework's knowledge.
    int getCurrentNote() const noexcept { return currentNote; }

    const Envelope& getAmpEnvelope() const noexcept { return ampEnvelope; }

    // Tempo for synced LFOs, written by the processor before every block.
    float hostBpm = 120.0f;

    // The voice's modulation of the master stage, read by the processor.
    float masterVolumeMod = 0.0f;
    float masterPanMod = 0.0f;

private:
    // The LFO settings of the block and the modulation they take one sample late.
    struct LfoState
    {
        float rateHz = 1.0f;
        float amount = 0.0f;
        float amountMod = 0.0f;
        float rateMod = 0.0f;
        // 2^(4 rateMod) of the last rate modulation: it seldom moves.
        float rateRatioMod = 0.0f;
        float rateRatio = fastExp2 (0.0f);
    };

    void updateParameters();
    void updateEnvelopeParameters (Envelope& envelope, ParamIndex attackParameter);
    void updateLfoParameters (int lfoIndex);
    void updateGlideParameters();
    void updatePitch();
    void advanceGlide (int numSamples);
    // True when a slot's octave, semitone or fine tune differs from the one its frequency was set with.
    bool pitchOffsetsMoved() const noexcept;
    // A modulation source's value in sample i of the chunk.
    float getModSourceValue (int source, int i) const noexcept { return modSources.at (source, i); }
    // Adds numSamples (> 0) of the voice into left and right (the same
    // pointer for a one-channel buffer).
    void renderSamples (float* left, float* right, int numSamples) noexcept;
    void renderChunk (float* left, float* right, int numSamples) noexcept;
    // The modulation sources of a chunk: the envelopes and LFOs over the whole chunk.
    void renderModSources (int numSamples) noexcept;
    // An LFO's amount and rate with the modulation of the sample before.
    void updateLfoModulation (size_t lfoIndex) noexcept;
    // Keeps the matrix's sums of the LFO amounts and rates for the next sample.
    void carryLfoModulation() noexcept;
    // The filters' cut-off, resonance and drive in each sample of a chunk.
    void takeFilterModulation (const ModMatrix::ChunkSums& sums, StateVariableFilter::SettingsTrack& track,
                               int numSamples) noexcept;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    ParameterValues params;
    const WavetableBank* wavetableBank = nullptr;

    std::array<OscillatorSlot, 2> slots { OscillatorSlot (0), OscillatorSlot (1) };
    std::array<float, 2> pitchOffsetsInUse {};
    SubOscillator subOscillator;
    NoiseGenerator noiseGenerator;
    StateVariableFilter filterLeft, filterRight;
    Envelope ampEnvelope, filterEnvelope, modEnvelope;
    std::array<Lfo, 2> lfos;
    std::array<LfoState, 2> lfoStates;
    ModMatrix modMatrix;

    // The envelopes' and LFOs' outputs in each sample of the chunk, the matrix's moving sources.
    float ampLevels[maxChunkSize] {}, filterEnvelopeLevels[maxChunkSize] {}, modEnvelopeLevels[maxChunkSize] {};
    float lfoLevels[2][maxChunkSize] {};

    float velocity = 1.0f;
    float channelPressure = 0.0f;
    float modWheel = 0.0f;
    float pitchWheel = 0.0f;
    float noteValue = 0.5f;
    float noteRandom = 0.0f;

    // Where each modulation source's values live, by source index ("Off" reads a constant 0).
    ModMatrix::ChunkSources modSources;
    juce::Random random;
    std::optional<juce::int64> fixedSeed;

    int lastStartedNote = -1;
    int currentNote = -1;
    int pitchBendRange = 2;
    float currentPitch = 60.0f;
    float targetPitch = 60.0f;
    float glideTime = 0.0f;
    int glideMode = 0;

    float filterCutoff = 8000.0f;
    float filterResonance = 0.1f;
    float filterDrive = 0.0f;
    float filterEnvAmount = 0.0f;
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    bool ringEnabled = false;
    float ringLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnVoice)
};
}
