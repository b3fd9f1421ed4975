#pragma once

#include "FastMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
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
        if (numLevels < 2 || ! (sampleRate > 0.0))
            return 0.0f;

        // Level j's highest harmonic reaches Nyquist at x = 2^j. Reading log2 (x) + 1 keeps
        // the lower of the two crossfaded levels at or below it. A frequency that is not
        // positive (or not a number) fails the test on x and reads level 0.
        const float x = hz / (float) sampleRate * (float) frameSize;
        if (! (x > 0.5f))
            return 0.0f;
        return std::min (simd::log2 (x) + 1.0f, (float) (numLevels - 1));
    }

    // The most levels a table can have: that of the longest frames.
    static constexpr int maxLevels = 13;
    static_assert (1 << maxLevels == maxFrameSize);

    // Where a position 0..1 lies across numFrames frames, for one position (float) or several:
    // the frame at or before it, and the fraction beyond that frame.
    template <typename F>
    static VYRN_ALWAYS_INLINE simd::IntOf<F> frameAt (int numFrames, F position, F& fraction) noexcept
    {
        const F fp = position * (numFrames >= 2 ? (float) (numFrames - 1) : 0.0f);
        const auto frame = simd::truncate (fp);
        fraction = fp - simd::toFloat (frame);
        return frame;
    }

    // Reads a finished table at one morph position for any number of phases and levels: the
    // frames around the position are looked up once for every level.
    class Reader
    {
    public:
        // The four frames around the position, of one level.
        using LevelFrames = std::array<const float*, 4>;

        explicit Reader (const Wavetable& table) noexcept : wavetable (&table) {}

        // 0..1 across the frames; non-finite reads as 0.
        VYRN_ALWAYS_INLINE void setPosition (float position) noexcept
        {
            const float p = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
            float fraction;
            const int frame = frameAt (wavetable->numFrames, p, fraction);
            float weights[4];
            catmullRomWeights (fraction, weights);
            setFrame (frame);
            setFrameWeights (simd::Float4 { weights[0], weights[1], weights[2], weights[3] }, fraction > 0.0f);
        }

        // The frame at or before the position (frameAt).
        VYRN_ALWAYS_INLINE void setFrame (int frame) noexcept
        {
            if (frame != positionFrame)
                moveTo (frame);
        }

        // The weights of the four frames around the position (catmullRomWeights of the fraction
        // beyond the frame); between: that fraction is not 0, so that more than the frame counts.
        VYRN_ALWAYS_INLINE void setFrameWeights (simd::Float4 weights, bool between) noexcept
        {
            frameWeights = weights;
            betweenFrames = between;
        }

        // The frames of a level around the position.
        VYRN_ALWAYS_INLINE const LevelFrames& framesOf (int level) const noexcept { return levelFrames[level]; }

        // The samples index-1 .. index+2 (index 0..frameSize-1) at the position: of level
        // lowLevel alone, or crossfaded toward the next level by levelFraction (not 0). The
        // read between them is their sum weighted by catmullRomWeights.
        VYRN_ALWAYS_INLINE simd::Float4 readSamples (int index, int lowLevel, float levelFraction) const noexcept
        {
            simd::Float4 samples = samplesAt (framesOf (lowLevel), index);
            if (levelFraction != 0.0f)
                samples += (samplesAt (framesOf (lowLevel + 1), index) - samples) * levelFraction;
            return samples;
        }

    private:
        // Looks up the frames around a new position's frame, of every level.
        void moveTo (int frame) noexcept;

        VYRN_ALWAYS_INLINE simd::Float4 samplesAt (const LevelFrames& frames, int index) const noexcept
        {
            using simd::Float4;

            // The cycle wraps around at either end.
            const int mask = wavetable->frameSize - 1;
            const bool inside = index >= 1 && index + 2 < wavetable->frameSize;
            auto read = [&] (const float* frame)
            {
                if (inside)
                    return simd::load<Float4> (frame + index - 1);
                return Float4 { frame[(index - 1) & mask], frame[index & mask], frame[(index + 1) & mask], frame[(index + 2) & mask] };
            };
            if (! betweenFrames)
                return read (frames[1]);
            return frameWeights[0] * read (frames[0]) + frameWeights[1] * read (frames[1])
                 + frameWeights[2] * read (frames[2]) + frameWeights[3] * read (frames[3]);
        }

        const Wavetable* wavetable;
        int positionFrame = -1;
        LevelFrames levelFrames[maxLevels] {};
        simd::Float4 frameWeights {};
        bool betweenFrames = false;
    };

    // Catmull-Rom weights of the points a, b, c, d for the cubic through b (t = 0) and c (t = 1)
    // with tangents (c - a) / 2 and (d - b) / 2, for one fraction t (float) or several.
    template <typename F>
    static VYRN_ALWAYS_INLINE void catmullRomWeights (F t, F (&weights)[4]) noexcept
    {
        weights[0] = ((-0.5f * t + 1.0f) * t - 0.5f) * t;
        weights[1] = (1.5f * t - 2.5f) * t * t + 1.0f;
        weights[2] = ((-1.5f * t + 2.0f) * t + 0.5f) * t;
        weights[3] = (0.5f * t - 0.5f) * t * t;
    }

    // Whether buildMipmaps has built the levels of the current frames.
    bool hasLevels() const noexcept { return ! frameStarts.empty(); }

    // One frame of one level, once the levels are built.
    const float* getFrame (int level, int frame) const noexcept { return frameStarts[(size_t) (level * numFrames + frame)]; }

    // A copy of one frame of one level (0..numLevels-1), off the audio thread.
    std::vector<float> getLevelFrame (int level, int frame) const
    {
        const float* samples = getFrame (level, frame);
        return { samples, samples + frameSize };
    }

    static bool isPowerOfTwo (int n) noexcept { return n >= 1 && (n & (n - 1)) == 0; }

    std::vector<std::vector<float>> frames;
    juce::String name;
    int frameSize = 0;
    int numFrames = 0;
    int numLevels = 0;

    Wavetable() = default;
    // The frame starts point into the table's own samples: a table moves, never copies. The
    // table moved from is left empty, with no frames and no levels, as a new one is.
    Wavetable (Wavetable&& other) noexcept { *this = std::move (other); }
    Wavetable& operator= (Wavetable&& other) noexcept;
    Wavetable (const Wavetable&) = delete;
    Wavetable& operator= (const Wavetable&) = delete;

private:
    // Every level's frames in one block. The reads of a sample take the same index from four
    // neighbouring frames of two neighbouring levels: frames a whole number of pages apart would
    // put all eight on one set of the cache, where they evict each other. A cache line between
    // frames, and each level starting half a page on from the last, puts each on a set of its own.
    static constexpr int cacheLineFloats = 16;
    static constexpr int linesPerPage = 64;
    std::vector<float> levelSamples;
    // Where each level's frames start, level by level: the audio thread's reads go
    // straight to the samples.
    std::vector<const float*> frameStarts;
};
}

#pragma GCC diagnostic pop
