#include "Wavetable.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace Vyrn
{
bool Wavetable::setFrames (std::vector<std::vector<float>>&& newFrames, const juce::String& newName)
{
    if (newFrames.empty())
        return false;

    const auto size = newFrames.front().size();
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
    numLevels = 0;
    mipLevels.clear();
    return true;
}

void Wavetable::buildMipmaps()
{
    if (frames.empty() || frameSize <= 0)
        return;

    const int order = juce::findHighestSetBit ((juce::uint32) frameSize);
    numLevels = order;
    mipLevels.assign ((size_t) numLevels, {});
    mipLevels[0] = frames;

    // Frames are periodic, so dropping FFT bins removes exactly the harmonics above a
    // level's limit, with no transition band to leak through.
    const juce::dsp::FFT fft (order);
    const int half = frameSize / 2;
    std::vector<float> spectrum ((size_t) (2 * frameSize));
    std::vector<float> work ((size_t) (2 * frameSize));

    for (int level = 1; level < numLevels; ++level)
        mipLevels[(size_t) level].resize ((size_t) numFrames);

    for (int f = 0; f < numFrames; ++f)
    {
        const auto& source = frames[(size_t) f];
        std::copy (source.begin(), source.end(), spectrum.begin());
        std::fill (spectrum.begin() + frameSize, spectrum.end(), 0.0f);
        fft.performRealOnlyForwardTransform (spectrum.data(), true);

        for (int level = 1; level < numLevels; ++level)
        {
            const int highestHarmonic = frameSize >> (level + 1);
            std::fill (spectrum.begin() + 2 * (highestHarmonic + 1), spectrum.begin() + 2 * (half + 1), 0.0f);

            std::copy (spectrum.begin(), spectrum.begin() + 2 * (half + 1), work.begin());
            fft.performRealOnlyInverseTransform (work.data());
            mipLevels[(size_t) level][(size_t) f].assign (work.begin(), work.begin() + frameSize);
        }
    }
}

float Wavetable::getSample (float position, float phase, float level) const noexcept
{
    if (numLevels <= 0)
        return 0.0f;

    const float topLevel = (float) (numLevels - 1);
    const float lv = std::isfinite (level) ? juce::jlimit (0.0f, topLevel, level) : 0.0f;
    const int lo = (int) lv;
    const int hi = std::min (lo + 1, numLevels - 1);

    ReadPoint point;
    const float cycle = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
    const float x = cycle * (float) frameSize;
    point.sampleIndex = (int) x;
    point.sampleFraction = x - (float) point.sampleIndex;

    const float p = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
    const float fp = numFrames >= 2 ? (float) (numFrames - 1) * p : 0.0f;
    point.frameIndex = (int) fp;
    point.frameFraction = fp - (float) point.frameIndex;

    const float r = readLevel (lo, point);
    const float levelFraction = lv - (float) lo;
    if (hi != lo && levelFraction >= 1.0e-4f)
        return r + (readLevel (hi, point) - r) * levelFraction;

    return r;
}

float Wavetable::getLevelForFrequency (float hz, double sampleRate) const noexcept
{
    if (numLevels < 2 || ! (hz > 0.0f) || ! (sampleRate > 0.0))
        return 0.0f;

    // Level j's highest harmonic reaches Nyquist at x = 2^j. Reading log2 (x) + 1 keeps
    // the lower of the two crossfaded levels at or below it.
    const float x = hz / (float) sampleRate * (float) frameSize;
    if (! (x > 0.5f))
        return 0.0f;

    return std::min (std::log2 (x) + 1.0f, (float) (numLevels - 1));
}

float Wavetable::readLevel (int level, const ReadPoint& point) const noexcept
{
    const auto& levelFrames = mipLevels[(size_t) level];
    const int mask = frameSize - 1;

    auto readFrame = [&] (int frame)
    {
        return readSingleFrame (levelFrames[(size_t) frame].data(), point.sampleIndex, point.sampleFraction, mask);
    };

    if (numFrames <= 1)
        return readFrame (0);

    const int last = numFrames - 1;
    const int fi = point.frameIndex;
    return catmullRom (readFrame (std::max (fi - 1, 0)),
                       readFrame (fi),
                       readFrame (std::min (fi + 1, last)),
                       readFrame (std::min (fi + 2, last)),
                       point.frameFraction);
}

float Wavetable::readSingleFrame (const float* samples, int index, float fraction, int mask) noexcept
{
    return catmullRom (samples[(index - 1) & mask],
                       samples[index & mask],
                       samples[(index + 1) & mask],
                       samples[(index + 2) & mask],
                       fraction);
}

float Wavetable::catmullRom (float a, float b, float c, float d, float t) noexcept
{
    const float c3 = -0.5f * a + 1.5f * b - 1.5f * c + 0.5f * d;
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c1 = 0.5f * c - 0.5f * a;
    return ((c3 * t + c2) * t + c1) * t + b;
}
}
