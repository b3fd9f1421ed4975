#pragma once

#include "EffectDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>
#include <vector>

namespace Vyrn
{
// Stereo reverb: pre-delay, eight modulated damped combs and four all-passes per side, width and mix.
class ReverbEffect
{
public:
    // Feedback comb with a one-pole damping filter; its delay swings 1.5 samples around its length.
    class CombFilter
    {
    public:
        void prepare (double sampleRate, int length, float lfoRateHz, float startPhase);
        float process (float x) noexcept;
        void clear() noexcept;

        std::vector<float> buffer;
        int writeIndex = 0;
        int bufferSize = 0;
        float delaySamples = 1.0f;
        float feedback = 0.5f;
        float damping = 0.5f;   // the low-pass keeps 1 - damping of each step
        float filterState = 0.0f;
        float lfoPhase = 0.0f;
        float lfoIncrement = 0.0f;
        float lfoWrapFrom = EffectDsp::wrapThreshold (0.0f); // where a step of lfoIncrement wraps
    };

    // Schroeder all-pass with a fixed feedback of 0.5.
    class AllpassFilter
    {
    public:
        void prepare (int size);
        void clear() noexcept;

        float process (float x) noexcept
        {
            const float delayed = buffer[(size_t) writeIndex];
            buffer[(size_t) writeIndex] = delayed * 0.5f + x;
            if (++writeIndex >= bufferSize)
                writeIndex = 0;
            return delayed - x;
        }

        std::vector<float> buffer;
        int writeIndex = 0;
        int bufferSize = 0;
    };

    static constexpr int numCombs = 8;
    static constexpr int numAllpasses = 4;

    void prepare (double sampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setSize (float x) noexcept     { size = juce::jlimit (0.0f, 1.0f, x); updateCombParameters(); }
    void setDamping (float x) noexcept  { damping = juce::jlimit (0.0f, 1.0f, x); updateCombParameters(); }
    void setPredelayMs (float ms) noexcept;
    void setWidth (float x) noexcept    { width = juce::jlimit (0.0f, 1.0f, x); }
    void setMix (float x) noexcept      { mix = juce::jlimit (0.0f, 1.0f, x); }
    // Pushes size and damping into every comb.
    void updateCombParameters() noexcept;

    // Stores x at writeIndex and returns the sample predelaySamples older (x itself without pre-delay).
    float processPredelay (std::vector<float>& line, int writeIndex, float x) const noexcept
    {
        if (predelayBufferSize <= 0 || (int) line.size() != predelayBufferSize)
            return x;

        const int readIndex = writeIndex - predelaySamples;
        const float out = predelaySamples != 0 ? line[(size_t) (readIndex < 0 ? readIndex + predelayBufferSize : readIndex)] : x;
        line[(size_t) writeIndex] = x;
        return out;
    }

    double sampleRate = 48000.0;
    float size = 0.5f;
    float damping = 0.5f;
    float width = 1.0f;
    float mix = 0.0f;
    int predelaySamples = 0;    // always 0..predelayBufferSize - 1, or 0 while unprepared
    float mixSmoothed = 0.0f;
    float mixCoeff = 0.01f;
    std::array<CombFilter, numCombs> combsLeft, combsRight;
    std::array<AllpassFilter, numAllpasses> allpassesLeft, allpassesRight;
    std::vector<float> predelayLeft, predelayRight;
    int predelayWriteIndex = 0;
    int predelayBufferSize = 0;

private:
    // What updateCombParameters last gave every comb; NaN until it first runs.
    float appliedCombFeedback = std::numeric_limits<float>::quiet_NaN();
    float appliedCombDamping = std::numeric_limits<float>::quiet_NaN();

    // Stores a run of input in a pre-delay line from predelayWriteIndex on and writes the samples
    // predelaySamples older to output, as processPredelay does sample by sample; the write
    // position is not advanced here.
    void runPredelay (std::vector<float>& line, const float* input, float* output, int numSamples) const noexcept;
    // The block's work with four lanes (SSE2) or eight (AVX2) side by side.
    template <typename F> void processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;
    void processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept;

    void clampPredelay (int samples) noexcept { predelaySamples = juce::jlimit (0, juce::jmax (0, predelayBufferSize - 1), samples); }
};
}
