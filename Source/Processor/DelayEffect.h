#pragma once

#include "EffectDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>
#include <vector>

namespace Vyrn
{
// Stereo or ping-pong delay of up to 2 s per side; the feedback is toned, high-passed and saturated.
class DelayEffect
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    // Linear read of a line, delaySamples behind the write position.
    float readInterpolated (const std::vector<float>& line, float delaySamples) const noexcept;

    void setTimeLeftMs (float ms) noexcept  { timeTargetLeft = msToSamples (ms); }
    void setTimeRightMs (float ms) noexcept { timeTargetRight = msToSamples (ms); }
    void setFeedback (float x) noexcept     { feedback = juce::jlimit (0.0f, 0.98f, x); }
    // Feedback low-pass from 1 kHz (tone -1) through 4 kHz (0) to 16 kHz (+1).
    void updateToneCoefficient (float tone) noexcept;
    void setTone (float tone) noexcept      { updateToneCoefficient (tone); }
    void setPingPong (bool on) noexcept     { pingPong = on; }
    void setMix (float x) noexcept          { mix = juce::jlimit (0.0f, 1.0f, x); }

    double sampleRate = 48000.0;
    int bufferSize = 0;
    int writeIndex = 0;
    // In double: in float a glide over a second of delay stalls samples short of its target.
    double timeSmoothedLeft = 0.0, timeSmoothedRight = 0.0;
    float timeTargetLeft = 0.0f, timeTargetRight = 0.0f;
    float timeCoeff = 0.001f;
    float feedback = 0.3f;
    float mix = 0.0f;
    float mixSmoothed = 0.0f;
    float mixCoeff = 0.01f;
    bool pingPong = false;
    std::vector<float> bufferLeft, bufferRight;
    float toneStateLeft = 0.0f, toneStateRight = 0.0f;
    float toneCoeff = 0.5f;
    // The 120 Hz low-pass whose output is subtracted from the feedback.
    float highpassStateLeft = 0.0f, highpassStateRight = 0.0f;
    float highpassCoeff = 0.01f;

private:
    // The tone toneCoeff was worked out for; NaN until then, and again after each prepare.
    float toneOfCoefficient = std::numeric_limits<float>::quiet_NaN();

    float msToSamples (float ms) const noexcept { return (float) sampleRate * juce::jlimit (1.0f, 2000.0f, ms) / 1000.0f; }

    // The block's work with four lanes (SSE2) or eight (AVX2) side by side.
    template <typename F> void processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;
    void processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;
    template <typename G> G readGroup (const float* line, int at, const float* delays) const noexcept;
};
}
