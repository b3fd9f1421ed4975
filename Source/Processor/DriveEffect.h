#pragma once

#include "EffectDsp.h"
#include "StereoOversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace Vyrn
{
// Global drive stage: waveshaper at twice the sample rate, tilt tone, output and mix.
class DriveEffect
{
public:
    enum Type
    {
        soft = 0,
        hard,
        tube,
        fold
    };

    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    // The curve of the current type and amount, before tone, output and mix.
    float shape (float x) const noexcept;
    // The same curve without its make-up gain of 1 / sqrt (1 + 9 amount): the waveshaper's own
    // transfer, which reaches full scale at every amount.
    float shapeBeforeMakeUp (float x) const noexcept;

    void setType (int newType) noexcept           { type = juce::jlimit (0, 3, newType); }
    void setAmount (float x) noexcept             { amount = juce::jlimit (0.0f, 1.0f, x); }
    void setTone (float x) noexcept               { tone = juce::jlimit (-1.0f, 1.0f, x); }
    void setOutput (float x) noexcept             { output = juce::jlimit (0.0f, 4.0f, x); }
    void setMix (float x) noexcept                { mix = juce::jlimit (0.0f, 1.0f, x); }

    double sampleRate = 48000.0;
    int type = soft;
    float amount = 0.0f;
    float tone = 0.0f;
    float output = 1.0f;
    float mix = 1.0f;
    float mixSmoothed = 1.0f;   // advanced once per oversampled sample
    float mixCoeff = 0.01f;
    float toneStateLeft = 0.0f, toneStateRight = 0.0f;
    float toneCoeff = 0.01f;

private:
    template <typename F> F shape (F x) const noexcept;
    template <typename F> F shapeBeforeMakeUp (F x) const noexcept;
    float driveGain() const noexcept { return 1.0f + 9.0f * amount; }
    // right is null for a one-channel buffer.
    void processChunk (float* left, float* right, int numSamples);
    // With four lanes (SSE2) or eight (AVX2) side by side.
    template <typename F> void processChunkWith (float* left, float* right, int numSamples);
    void processChunkAvx2 (float* left, float* right, int numSamples);

    // Holds blocks of its maximum size; longer blocks go through in chunks. Unprepared until
    // the first prepare at a usable rate.
    StereoOversampler oversampler;
    bool prepared = false;
    // Per oversampled sample of a chunk: each channel's shaped value and tone-filter state,
    // and the smoothed mix.
    std::array<std::vector<float>, 2> shaped, toneStates;
    std::vector<float> mixes;
};
}
