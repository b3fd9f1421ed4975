#pragma once

#include "FastMath.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // eight-lane vectors only ever pass between inlined AVX2 code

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
    float getLevelForFrequency (float hz, double sampleRate) const noexcept
    {
        return getLevelsForFrequencies (hz, sampleRate);
    }

    // getLevelForFrequency for a float or lane by lane for a vector of frequencies.
    template <typename F>
    VYRN_ALWAYS_INLINE F getLevelsForFrequencies (F hz, double sampleRate) const noexcept
    {
        if (numLevels < 2 || ! (sampleRate > 0.0))
            return F {};

        // Level j's highest harmonic reaches Nyquist at x = 2^j. Reading log2 (x) + 1 keeps
        // the lower of the two crossfaded levels at or below it. A frequency that is not
        // positive (or not a number) fails the test on x and reads level 0.
        const F x = hz / (float) sampleRate * (float) frameSize;
        const F level = simd::min (simd::log2 (x) + 1.0f, simd::broadcast<F> ((float) (numLevels - 1)));
        return simd::select (x > 0.5f, level, F {});
    }

    // Reads a finished table at one morph position for any number of phases and levels: the
    // frame coordinates are worked out once per position, each level's frames once per level.
    class Reader
    {
    public:
        explicit Reader (const Wavetable& table) noexcept : wavetable (&table) {}

        // 0..1 across the frames; non-finite reads as 0.
        VYRN_ALWAYS_INLINE void setPosition (float position) noexcept
        {
            const int numFrames = wavetable->numFrames;
            const float p = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
            const float fp = numFrames >= 2 ? (float) (numFrames - 1) * p : 0.0f;
            const int fi = (int) fp;

            betweenFrames = fp > (float) fi;
            frameWeights = catmullRomWeights (fp - (float) fi);

            // Frames beyond either end repeat the first or the last.
            for (int k = 0; k < 4; ++k)
                frameIndex[k] = juce::jlimit (0, numFrames - 1, fi - 1 + k);
            cachedLevel[0] = cachedLevel[1] = -1;
        }

        // The bicubic read at sample index (0..frameSize-1) plus fraction 0..1: level
        // lowLevel alone, or crossfaded toward the next level by levelFraction (not 0).
        VYRN_ALWAYS_INLINE float read (int sampleIndex, float sampleFraction, int lowLevel, float levelFraction) noexcept
        {
            simd::Float4 samples = readLevel (lowLevel, sampleIndex);
            if (levelFraction != 0.0f)
                samples += (readLevel (lowLevel + 1, sampleIndex) - samples) * levelFraction;
            return simd::sumOfLanes (samples * catmullRomWeights (sampleFraction));
        }

    private:
        // The four samples index-1 .. index+2 of a level, each across the four frames around
        // the position (or from the one frame the position sits on).
        VYRN_ALWAYS_INLINE simd::Float4 readLevel (int level, int index) noexcept
        {
            const auto& rows = rowsOf (level);
            if (! betweenFrames)
                return fourSamples (rows[1], index);
            return frameWeights[0] * fourSamples (rows[0], index) + frameWeights[1] * fourSamples (rows[1], index)
                 + frameWeights[2] * fourSamples (rows[2], index) + frameWeights[3] * fourSamples (rows[3], index);
        }

        VYRN_ALWAYS_INLINE simd::Float4 fourSamples (const float* frame, int index) const noexcept
        {
            if (index >= 1 && index + 2 < wavetable->frameSize)
                return simd::load<simd::Float4> (frame + index - 1);

            // The cycle wraps around at either end.
            const int mask = wavetable->frameSize - 1;
            return simd::Float4 { frame[(index - 1) & mask], frame[index & mask], frame[(index + 1) & mask], frame[(index + 2) & mask] };
        }

        using LevelRows = std::array<const float*, 4>;

        VYRN_ALWAYS_INLINE const LevelRows& rowsOf (int level) noexcept
        {
            for (int slot = 0; slot < 2; ++slot)
                if (cachedLevel[slot] == level)
                    return cachedRows[slot];

            const int slot = nextCacheSlot;
            nextCacheSlot = 1 - slot;
            cachedLevel[slot] = level;
            for (int k = 0; k < 4; ++k)
                cachedRows[slot][(size_t) k] = wavetable->getFrame (level, frameIndex[k]);
            return cachedRows[slot];
        }

        const Wavetable* wavetable;
        int frameIndex[4] {};
        simd::Float4 frameWeights {};
        bool betweenFrames = false;

        // The frames of the last two levels read, at frameIndex.
        int cachedLevel[2] { -1, -1 };
        LevelRows cachedRows[2] {};
        int nextCacheSlot = 0;
    };

    // Catmull-Rom weights of the points a, b, c, d for the cubic through b (t = 0) and c (t = 1)
    // with tangents (c - a) / 2 and (d - b) / 2.
    static VYRN_ALWAYS_INLINE simd::Float4 catmullRomWeights (float t) noexcept
    {
        const simd::Float4 cubic { -0.5f, 1.5f, -1.5f, 0.5f };
        const simd::Float4 square { 1.0f, -2.5f, 2.0f, -0.5f };
        const simd::Float4 linear { -0.5f, 0.0f, 0.5f, 0.0f };
        const simd::Float4 constant { 0.0f, 1.0f, 0.0f, 0.0f };
        return ((cubic * t + square) * t + linear) * t + constant;
    }

    // One frame of one level.
    const float* getFrame (int level, int frame) const noexcept { return frameStarts[(size_t) (level * numFrames + frame)]; }

    static bool isPowerOfTwo (int n) noexcept { return n >= 1 && (n & (n - 1)) == 0; }

    std::vector<std::vector<std::vector<float>>> mipLevels; // [level][frame][sample]
    std::vector<std::vector<float>> frames;
    juce::String name;
    int frameSize = 0;
    int numFrames = 0;
    int numLevels = 0;

private:
    // Where each level's frames start, level by level: the audio thread's reads go
    // straight to the samples.
    std::vector<const float*> frameStarts;
};
}

#pragma GCC diagnostic pop
