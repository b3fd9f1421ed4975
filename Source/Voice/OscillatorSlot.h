#pragma once

#include "ModMatrix.h"
#include "SubtractiveOscillator.h"
#include "WavetableOscillator.h"
#include "../Processor/ParameterValues.h"

namespace Vyrn
{
class WavetableBank;

// One of a voice's two oscillator slots: its parameter snapshot, the
// oscillator its mode selects, and its modulated pan and level.
class OscillatorSlot
{
public:
    // slotIndex 0 reads the "osc1_" parameters and modulation, 1 the "osc2_" ones.
    explicit OscillatorSlot (int slotIndex) noexcept;

    void prepare (double sampleRate);
    void setRandomSeed (juce::int64 seed) noexcept;

    // The block's snapshot of the slot's parameters; the wavetable comes from bank
    // (a slot keeps its table while there is no bank).
    void updateParameters (const ParameterValues& params, const WavetableBank* bank);

    // Semitones the slot sits above the voice's pitch.
    float getPitchOffset() const noexcept { return pitchOffset; }
    void setFrequency (float hz) noexcept;

    // Note start: the unison phases restart (at 0 or at random, as configured).
    void resetPhases() noexcept;

    // Takes the modulation of a chunk's first n samples from the matrix's sums.
    void takeModulation (const ModMatrix::ChunkSums& sums, int n) noexcept;

    // The chunk's first n samples of two slots, panned and levelled, with the modulation
    // taken for each. Their oscillators' phases advance side by side.
    static void renderPair (OscillatorSlot& first, float* firstLeft, float* firstRight,
                            OscillatorSlot& second, float* secondLeft, float* secondRight, int n) noexcept;

private:
    enum Mode
    {
        subtractiveMode = 0,
        wavetableMode = 1
    };

    ParamIndex parameter (ParamIndex osc1Parameter) const noexcept;

    void updatePanGains (float position) noexcept;

    // The oscillator the mode selects, and whether it moves at all (a wavetable
    // oscillator without a table stands still).
    UnisonCore& activeOscillator() noexcept;
    bool isRunning() const noexcept;
    UnisonCore::Modulation chunkModulation() const noexcept;

    // The waveform of the chunk from the phases in track, panned and levelled.
    void renderValues (float* left, float* right, int n, const UnisonCore::PhaseTrack& track) noexcept;

    int slotIndex;
    SubtractiveOscillator subtractiveOscillator;
    WavetableOscillator wavetableOscillator;

    int mode = subtractiveMode;
    float level = 0.75f;
    float pan = 0.0f;
    float pulseWidth = 0.5f;
    float detune = 0.0f;
    float pitchOffset = 0.0f;
    float wavetablePosition = 0.0f;
    float warpAmount = 0.0f;

    // Equal-power gains of the last pan position, recomputed only when it moves.
    float panPosition = 0.0f;
    float panLeft = 0.0f;
    float panRight = 0.0f;

    // The chunk's modulation, sample by sample; detunes only while the matrix moves the
    // detune within the chunk. A chunk whose level stays at 0 is not heard.
    float pitchSemitones[maxChunkSize] {};
    float detunes[maxChunkSize] {};
    float pulseWidths[maxChunkSize] {};
    float wavetablePositions[maxChunkSize] {};
    float warpAmounts[maxChunkSize] {};
    float gainsLeft[maxChunkSize] {};
    float gainsRight[maxChunkSize] {};
    bool detuneMoves = false;
    bool audible = false;
};
}
