#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// Stereo reverb: pre-delay, modulated combs and all-passes per side.
class ReverbEffect
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setSize (float x) noexcept     { size = juce::jlimit (0.0f, 1.0f, x); updateCombParameters(); }
    void setDamping (float x) noexcept  { damping = juce::jlimit (0.0f, 1.0f, x); updateCombParameters(); }
    void setPredelayMs (float ms) noexcept;
    void setWidth (float x) noexcept    { width = juce::jlimit (0.0f, 1.0f, x); }
    void setMix (float x) noexcept      { mix = juce::jlimit (0.0f, 1.0f, x); }
    void updateCombParameters() noexcept;

    float size = 0.5f;
    float damping = 0.5f;
    int predelaySamples = 0;
    float width = 1.0f;
    float mix = 0.0f;

private:
    double sampleRate = 48000.0;
};
}
