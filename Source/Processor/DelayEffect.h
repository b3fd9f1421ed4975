#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// Stereo or ping-pong delay with a toned, limited feedback path.
class DelayEffect
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setTimeLeftMs (float ms) noexcept  { timeTargetLeft = (float) sampleRate * juce::jlimit (1.0f, 2000.0f, ms) / 1000.0f; }
    void setTimeRightMs (float ms) noexcept { timeTargetRight = (float) sampleRate * juce::jlimit (1.0f, 2000.0f, ms) / 1000.0f; }
    void setFeedback (float x) noexcept     { feedback = juce::jlimit (0.0f, 0.98f, x); }
    void updateToneCoefficient (float newTone) noexcept;
    void setTone (float newTone) noexcept   { updateToneCoefficient (newTone); }
    void setPingPong (bool on) noexcept     { pingPong = on; }
    void setMix (float x) noexcept          { mix = juce::jlimit (0.0f, 1.0f, x); }

    float timeTargetLeft = 12000.0f;
    float timeTargetRight = 12000.0f;
    float feedback = 0.3f;
    float tone = 0.0f;
    bool pingPong = false;
    float mix = 0.0f;

private:
    double sampleRate = 48000.0;
};
}
