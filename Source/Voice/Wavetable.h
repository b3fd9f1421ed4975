#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Vyrn
{
// A named set of single-cycle frames with band-limited copies (mip levels) and an
// interpolated read by morph position, phase and level. Built once on the message
// thread (setFrames, then buildMipmaps), read-only afterwards from any thread.
class Wavetable
{
public:
    static constexpr int minFrameSize = 64;
    static constexpr int maxFrameSize = 8192;

    // Takes the frames when they are non-empty, all of one power-of-two length in
    // 64..8192; otherwise returns false and leaves the table as it was.
    bool setFrames (std::vector<std::vector<float>>&& newFrames, const juce::String& newName);

    // Level 0 is the frames as they are; level j keeps DC and the harmonics up to
    // frameSize / 2^(j+1), so the last level holds the fundamental alone.
    void buildMipmaps();

    // Position 0..1 across the frames, phase in cycles (wraps), level 0..numLevels-1
    // (fractional levels crossfade). Non-finite arguments read as 0.
    float getSample (float position, float phase, float level) const noexcept;

    // The level to read at hz so that no harmonic it holds lies above Nyquist.
    float getLevelForFrequency (float hz, double sampleRate) const noexcept;

    static bool isPowerOfTwo (int n) noexcept { return n >= 1 && (n & (n - 1)) == 0; }

    std::vector<std::vector<std::vector<float>>> mipLevels; // [level][frame][sample]
    std::vector<std::vector<float>> frames;
    juce::String name;
    int frameSize = 0;
    int numFrames = 0;
    int numLevels = 0;

private:
    // Where a read falls: four neighbouring samples and four neighbouring frames, each
    // with the Catmull-Rom weights of its fraction.
    struct ReadPoint
    {
        int sampleIndex[4];
        float sampleWeights[4];
        int frameIndex[4];
        float frameWeights[4];
        bool betweenFrames;
    };

    // Weights of points a, b, c, d for the cubic through b (t = 0) and c (t = 1) with
    // tangents (c - a) / 2 and (d - b) / 2.
    static void setCatmullRomWeights (float t, float (&weights)[4]) noexcept;
    float readLevel (int level, const ReadPoint& point) const noexcept;
};
}
