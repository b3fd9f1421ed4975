#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// Global drive stage: waveshaper at twice the sample rate, tilt tone, output and mix.
class DriveEffect
{
public:
    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setType (int newType) noexcept           { type = juce::jlimit (0, 3, newType); }
    void setAmount (float x) noexcept             { amount = juce::jlimit (0.0f, 1.0f, x); }
    void setTone (float x) noexcept               { tone = juce::jlimit (-1.0f, 1.0f, x); }
    void setOutput (float x) noexcept             { output = juce::jlimit (0.0f, 4.0f, x); }
    void setMix (float x) noexcept                { mix = juce::jlimit (0.0f, 1.0f, x); }

    int type = 0;
    float amount = 0.0f;
    float tone = 0.0f;
    float output = 1.0f;
    float mix = 1.0f;

private:
    double sampleRate = 48000.0;
};
}
