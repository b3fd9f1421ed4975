#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// Stereo chorus of two to four modulated delay taps.
class ChorusEffect
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setRate (float hz) noexcept
    {
        rate = juce::jlimit (0.01f, 20.0f, hz);
        phaseIncrement = sampleRate > 0.0 ? rate / (float) sampleRate : 0.0f;
    }
    void setDepth (float x) noexcept     { depth = juce::jlimit (0.0f, 1.0f, x); }
    void setNumVoices (int n) noexcept   { numVoices = juce::jlimit (2, 4, n); }
    void setSpread (float x) noexcept    { spread = juce::jlimit (0.0f, 1.0f, x); }
    void setMix (float x) noexcept       { mix = juce::jlimit (0.0f, 1.0f, x); }

    float rate = 0.5f;
    float phaseIncrement = 0.5f / 48000.0f;
    float depth = 0.3f;
    int numVoices = 2;
    float spread = 0.5f;
    float mix = 0.0f;

private:
    double sampleRate = 48000.0;
};
}
