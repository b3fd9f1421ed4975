#pragma once

#include "EffectDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace Vyrn
{
// Stereo chorus of two to four modulated delay taps: even taps read the left line, odd taps the right.
class ChorusEffect
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    // Catmull-Rom read of a line, delaySamples behind the write position.
    float readCubic (const std::vector<float>& line, float delaySamples) const noexcept;

    void setRate (float hz) noexcept
    {
        rate = juce::jlimit (0.01f, 20.0f, hz);
        phaseIncrement = sampleRate > 0.0 ? rate / (float) sampleRate : 0.0f;
        phaseWrapFrom = EffectDsp::wrapThreshold (phaseIncrement);
    }
    void setDepth (float x) noexcept     { depth = juce::jlimit (0.0f, 1.0f, x); }
    void setNumVoices (int n) noexcept   { numVoices = juce::jlimit (2, 4, n); }
    void setSpread (float x) noexcept    { spread = juce::jlimit (0.0f, 1.0f, x); }
    void setMix (float x) noexcept       { mix = juce::jlimit (0.0f, 1.0f, x); }

    double sampleRate = 48000.0;
    float rate = 0.5f;
    float depth = 0.3f;
    float spread = 0.5f;
    float mix = 0.0f;
    int numVoices = 2;
    float depthSmoothed = 0.3f;
    float mixSmoothed = 0.0f;
    float smoothCoeff = 0.01f;
    std::vector<float> bufferLeft, bufferRight;
    int writeIndex = 0;
    int bufferSize = 0;
    std::array<float, 4> phases {};
    float phaseIncrement = 0.0f;
    float phaseWrapFrom = EffectDsp::wrapThreshold (0.0f); // where a step of phaseIncrement wraps
    float baseDelaySamples = 0.0f;  // 12 ms
    float depthSamples = 0.0f;      // 6 ms either side of the base delay

private:
    static constexpr int chunkSize = 64;

    // A chunk's work that needs no audio: every sample's tap delays and mix gains.
    struct Chunk
    {
        const EffectDsp::StereoChannels& channels;
        int start;
        EffectDsp::Lanes delays[chunkSize];
        float wetGains[chunkSize], dryGains[chunkSize];
        int taps;
        float leftTaps, rightTaps, spread;
    };

    // The block's work with four lanes (SSE2) or eight (AVX2) side by side.
    template <typename F> void processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;
    void processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;
    // Reads, taps and mix for as many samples as G has lanes, from sample i of the chunk on.
    template <typename G> void processGroup (const Chunk& chunk, int i) noexcept;
};
}
