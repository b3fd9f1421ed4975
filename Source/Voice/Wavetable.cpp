/*
 * Implements the table's move, frame intake, band-limited mip building and single-sample read.
 * setFrames checks and takes the frames and drops any old levels. buildMipmaps then lays every
 * level into one aligned, padded block and records each frame's start in frameStarts. The Reader
 * and getSample read only through those pointers, so until buildMipmaps runs, hasLevels is false
 * and getSample returns 0.
 */
#include "Wavetable.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Vyrn
{
Wavetable& Wavetable::operator= (Wavetable&& other) noexcept
{
    if (this != &other)
    {
        // Moving the vectors keeps their buffers, so the moved frameStarts still point into this
        // table's levelSamples.
        frames = std::exchange (other.frames, {});
        name = std::exchange (other.name, {});
        frameSize = std::exchange (other.frameSize, 0);
        numFrames = std::exchange (other.numFrames, 0);
        numLevels = std::exchange (other.numLevels, 0);
        levelSamples = std::exchange (other.levelSamples, {});
        frameStarts = std::exchange (other.frameStarts, {});
    }
    return *this;
}

bool Wavetable::setFrames (std::vector<std::vector<float>>&& newFrames, const juce::String& newName)
{
    if (newFrames.empty())
        return false;

    const auto size = newFrames.front().size();
    // The front frame sets the length: 2048 passes, while 3000 fails as not a power of two.
    if (size < (size_t) minFrameSize || size > (size_t) maxFrameSize || ! isPowerOfTwo ((int) size))
        return false;

    for (const auto& frame : newFrames)
        if (frame.size() != size)
            return false;

    // One bad sample would spread over the whole frame in the band-limiting.
    for (auto& frame : newFrames)
        for (auto& sample : frame)
            if (! std::isfinite (sample))
                sample = 0.0f;

    frames = std::move (newFrames);
    frameSize = (int) size;
    numFrames = (int) frames.size();
    name = newName;
    // Clearing the levels makes hasLevels false, so reads return 0 until buildMipmaps runs for the
    // new frames.
    numLevels = 0;
    levelSamples.clear();
    frameStarts.clear();
    return true;
}

void Wavetable::buildMipmaps()
{
    if (frames.empty() || frameSize <= 0)
        return;

    // For 2048-sample frames, order is 11, giving 11 levels; the last keeps harmonics up to 2048
    // >> 11 = 1.
    const int order = juce::findHighestSetBit ((juce::uint32) frameSize);
    numLevels = order;

    const size_t frameStride = (size_t) (frameSize + cacheLineFloats);
    const size_t linesPerLevel = frameStride / cacheLineFloats * (size_t) numFrames;
    // For 2048 samples and one frame, the stride is 2064 floats (129 lines); 129 % 64 = 1, so the
    // pad is (32 + 64 - 1) % 64 = 31. Each level is then 160 lines, which is half a page past a
    // whole page.
    const size_t levelPadLines = (linesPerPage / 2 + linesPerPage - linesPerLevel % linesPerPage) % linesPerPage;
    const size_t levelStride = (linesPerLevel + levelPadLines) * cacheLineFloats;
    // With room for the first frame to start on a cache line.
    levelSamples.assign (levelStride * (size_t) numLevels + cacheLineFloats, 0.0f);
    const auto misalignment = reinterpret_cast<std::uintptr_t> (levelSamples.data()) / sizeof (float) % cacheLineFloats;
    // This moves forward by up to 15 floats, using the spare line added to the block, so every
    // frame starts on a cache line.
    float* const firstFrame = levelSamples.data() + (cacheLineFloats - misalignment) % cacheLineFloats;
    auto levelFrame = [&] (int level, int f) { return firstFrame + (size_t) level * levelStride + (size_t) f * frameStride; };
    frameStarts.clear();
    frameStarts.reserve ((size_t) (numLevels * numFrames));
    for (int level = 0; level < numLevels; ++level)
        for (int f = 0; f < numFrames; ++f)
            frameStarts.push_back (levelFrame (level, f));

    // Frames are periodic, so dropping FFT bins removes exactly the harmonics above a
    // level's limit, with no transition band to leak through.
    const juce::dsp::FFT fft (order);
    const int half = frameSize / 2;
    std::vector<float> spectrum ((size_t) (2 * frameSize));
    std::vector<float> work ((size_t) (2 * frameSize));

    for (int f = 0; f < numFrames; ++f)
    {
        const auto& source = frames[(size_t) f];
        std::copy (source.begin(), source.end(), levelFrame (0, f));
        std::copy (source.begin(), source.end(), spectrum.begin());
        std::fill (spectrum.begin() + frameSize, spectrum.end(), 0.0f);
        // The spectrum is interleaved real and imaginary pairs for bins 0..half.
        fft.performRealOnlyForwardTransform (spectrum.data(), true);

        for (int level = 1; level < numLevels; ++level)
        {
            const int highestHarmonic = frameSize >> (level + 1);
            // The spectrum is reused across levels, so each level only zeroes more bins. At level
            // 1 of a 2048-sample frame, bins 513..1024 are cleared.
            std::fill (spectrum.begin() + 2 * (highestHarmonic + 1), spectrum.begin() + 2 * (half + 1), 0.0f);

            // The inverse transform works in place, so it runs on a copy and the spectrum stays
            // whole for the next level.
            std::copy (spectrum.begin(), spectrum.begin() + 2 * (half + 1), work.begin());
            fft.performRealOnlyInverseTransform (work.data());
            std::copy (work.begin(), work.begin() + frameSize, levelFrame (level, f));
        }
    }
}

void Wavetable::Reader::moveTo (int frame) noexcept
{
    // Frames beyond either end repeat the first or the last.
    positionFrame = frame;
    const int lastFrame = wavetable->numFrames - 1;
    for (int level = 0; level < wavetable->numLevels; ++level)
        for (int k = 0; k < 4; ++k)
            levelFrames[level][(size_t) k] = wavetable->getFrame (level, juce::jlimit (0, lastFrame, frame - 1 + k));
}

float Wavetable::getSample (float position, float phase, float level) const noexcept
{
    if (! hasLevels())
        return 0.0f;

    // A level of 3.5 reads level 3 crossfaded halfway toward level 4.
    const float lv = std::isfinite (level) ? juce::jlimit (0.0f, (float) (numLevels - 1), level) : 0.0f;
    const int lo = (int) lv;
    const float levelFraction = lv - (float) lo;
    const bool crossfade = lo + 1 < numLevels && levelFraction >= 1.0e-4f;

    // A phase of 2.25 gives a cycle of 0.25, which is x = 512 in a 2048-sample frame.
    const float cycle = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
    const float x = cycle * (float) frameSize;
    const int i = (int) x;

    // Each call builds a fresh Reader, so moveTo looks up the frames of every level on every
    // sample.
    Reader reader (*this);
    reader.setPosition (position);
    const auto samples = reader.readSamples (i, lo, crossfade ? levelFraction : 0.0f);
    float weights[4];
    catmullRomWeights (x - (float) i, weights);
    return samples[0] * weights[0] + samples[1] * weights[1] + samples[2] * weights[2] + samples[3] * weights[3];
}
}
