#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

// Small building blocks shared by the drive, chorus, delay and reverb.
namespace Vyrn::EffectDsp
{
// Below this an effect's contribution is inaudible and it skips its work.
inline constexpr float silenceThreshold = 0.000001f;

// Effects size their buffers only for a positive, finite rate; otherwise they stay unprepared.
inline bool isUsableSampleRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 && std::isfinite (sampleRate);
}

// One-pole coefficient reaching 1 - 1/e of a step after `seconds`.
inline float timeCoefficient (float sampleRate, float seconds) noexcept
{
    return 1.0f - std::exp (-1.0f / (sampleRate * seconds));
}

// One-pole low-pass coefficient for a cut-off in Hz.
inline float cutoffCoefficient (float sampleRate, float hz) noexcept
{
    return 1.0f - std::exp (-juce::MathConstants<float>::twoPi * hz / sampleRate);
}

// One step of one-pole smoothing (or low-pass filtering) of state towards target.
inline void smooth (float& state, float target, float coefficient) noexcept
{
    state += (target - state) * coefficient;
}

// The two sides of a buffer with at least one channel. A one-channel buffer is both sides:
// it feeds both inputs and only its own channel is written.
struct StereoChannels
{
    explicit StereoChannels (juce::AudioBuffer<float>& buffer) noexcept
        : left (buffer.getWritePointer (0)),
          right (buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left)
    {
    }

    void write (int i, float leftValue, float rightValue) const noexcept
    {
        left[i] = leftValue;
        if (right != left)
            right[i] = rightValue;
    }

    float* const left;
    float* const right;
};

struct ReadPosition
{
    int index = 0;
    float fraction = 0.0f;
};

// Where a read delaySamples behind writeIndex falls on a circular line of `size` samples.
inline ReadPosition readPosition (int writeIndex, float delaySamples, int size) noexcept
{
    float position = (float) writeIndex - delaySamples;
    while (position < 0.0f)
        position += (float) size;
    while (position >= (float) size)
        position -= (float) size;

    const int index = juce::jlimit (0, size - 1, (int) position);
    return { index, position - (float) index };
}

// Linear interpolation of a circular line, delaySamples behind writeIndex.
inline float readLinear (const std::vector<float>& line, int writeIndex, float delaySamples) noexcept
{
    const int size = (int) line.size();
    if (size <= 0)
        return 0.0f;

    const auto [index, t] = readPosition (writeIndex, delaySamples, size);
    const float a = line[(size_t) index];
    const float b = line[(size_t) (index + 1 < size ? index + 1 : 0)];
    return a + (b - a) * t;
}
}
