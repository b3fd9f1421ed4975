#pragma once

#include "FastExp2.h"
#include "OscillatorMath.h"

#include <juce_core/juce_core.h>

namespace Vyrn
{
// The unison engine shared by both oscillator kinds: up to eight voices with
// their own phase, detune, gain, stereo position and two slow drift LFOs.
// Each field is an array over the voices, so they are processed side by side.
class UnisonCore
{
public:
    static constexpr int maxVoices = 8;

    // One unison voice's layout and phase, as read back for display and tests.
    struct UnisonVoice
    {
        float phase, increment, detuneSemitones, gain, panLeft, panRight;
    };

    UnisonCore();

    // Picks new drift rates and drift phases and random start phases.
    void prepare (double newSampleRate) noexcept;

    // Drift rates and start phases are drawn in prepare: seed before it for a repeatable sound.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Each setter clamps and recomputes only the part of the layout that depends on it.
    void setFrequency (float hz) noexcept;      // never below 0.001 Hz
    void setNumVoices (int count) noexcept;     // 1..8
    void setDetune (float amount) noexcept;     // 0..1
    void setBlend (float amount) noexcept;      // 0..1, level of the outer voices
    void setSpread (float amount) noexcept;     // 0..1, stereo width

    // Recomputes every voice's detune, gain, pan and increment.
    void updateUnison() noexcept;

    // Note start: phases to 0 with phaseReset, otherwise random.
    void resetPhases() noexcept;
    void randomisePhases() noexcept;

    UnisonVoice getUnisonVoice (int index) const noexcept;
    int getNumVoices() const noexcept  { return numVoices; }
    float getFrequency() const noexcept { return frequency; }
    float getDetune() const noexcept   { return detune; }
    float getBlend() const noexcept    { return blend; }
    float getSpread() const noexcept   { return spread; }

    float drift = 0.25f;                // 0..1, written by the voice
    bool phaseReset = false;            // written by the voice
    float pitchModSemitones = 0.0f;     // written by the voice every sample

protected:
    // One stereo sample: valueAt (voice, phase, effective increment) gives each
    // sounding voice's waveform value; its phase then advances by that increment.
    // modulationRatio holds this sample's drift times pitch ratio of every voice.
    template <typename WaveformValue>
    void renderUnison (float& left, float& right, WaveformValue&& valueAt) noexcept
    {
        advanceDrift (fastExp2 (pitchModSemitones / 12.0f));

        alignas (16) float value[maxVoices];
        for (int i = 0; i < numVoices; ++i)
        {
            const float t = phase[i];
            const float dt = modulationRatio[i] * increment[i];
            value[i] = valueAt (i, t, dt);
            phase[i] = wrapPhase (t + dt);
        }

        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int i = 0; i < numVoices; ++i)
        {
            sumLeft += value[i] * leftGain[i];
            sumRight += value[i] * rightGain[i];
        }
        left = sumLeft;
        right = sumRight;
    }

    float nextRandom() noexcept { return random.nextFloat(); }

    alignas (16) float phase[maxVoices] {};
    alignas (16) float increment[maxVoices] {};
    alignas (16) float detuneSemitones[maxVoices] {};
    alignas (16) float modulationRatio[maxVoices] {};
    double sampleRate = 48000.0;

private:
    void advanceDrift (float pitchRatio) noexcept;
    void updateDetune() noexcept;
    void updateIncrements() noexcept;
    void updateGains() noexcept;
    void updatePans() noexcept;
    void updateOutputGains() noexcept;

    int numVoices = 1;
    float frequency = 440.0f;
    float detune = 0.25f;
    float blend = 0.5f;
    float spread = 0.5f;

    alignas (16) float position[maxVoices] {};      // -1..1 across the unison
    alignas (16) float detuneRatio[maxVoices] {};   // 2^(detuneSemitones / 12)
    alignas (16) float gain[maxVoices] {};
    alignas (16) float panLeft[maxVoices] {};
    alignas (16) float panRight[maxVoices] {};
    alignas (16) float leftGain[maxVoices] {};      // gain x panLeft
    alignas (16) float rightGain[maxVoices] {};     // gain x panRight

    // The drift LFOs as sine/cosine pairs turned by a fixed rotation each sample.
    alignas (16) float driftSinA[maxVoices] {};
    alignas (16) float driftCosA[maxVoices] {};
    alignas (16) float driftSinB[maxVoices] {};
    alignas (16) float driftCosB[maxVoices] {};
    alignas (16) float driftStepSinA[maxVoices] {};
    alignas (16) float driftStepCosA[maxVoices] {};
    alignas (16) float driftStepSinB[maxVoices] {};
    alignas (16) float driftStepCosB[maxVoices] {};

    juce::Random random;
};
}
