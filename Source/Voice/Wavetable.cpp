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

    const float lv = std::isfinite (level) ? juce::jlimit (0.0f, (float) (numLevels - 1), level) : 0.0f;
    const int lo = (int) lv;
    const int hi = std::min (lo + 1, numLevels - 1);

    ReadPoint point;
    const int mask = frameSize - 1;
    const float cycle = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
    const float x = cycle * (float) frameSize;
    const int i = (int) x;
    for (int k = 0; k < 4; ++k)
        point.sampleIndex[k] = (i - 1 + k) & mask;
    setCatmullRomWeights (x - (float) i, point.sampleWeights);

    const float p = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
    const float fp = numFrames >= 2 ? (float) (numFrames - 1) * p : 0.0f;
    const int fi = (int) fp;
    // Frames beyond either end repeat the first or the last.
    for (int k = 0; k < 4; ++k)
        point.frameIndex[k] = juce::jlimit (0, numFrames - 1, fi - 1 + k);
    point.betweenFrames = fp > (float) fi;
    setCatmullRomWeights (fp - (float) fi, point.frameWeights);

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

void Wavetable::setCatmullRomWeights (float t, float (&weights)[4]) noexcept
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    weights[0] = -0.5f * t3 + t2 - 0.5f * t;
    weights[1] = 1.5f * t3 - 2.5f * t2 + 1.0f;
    weights[2] = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
    weights[3] = 0.5f * t3 - 0.5f * t2;
}

float Wavetable::readLevel (int level, const ReadPoint& point) const noexcept
{
    const auto& levelFrames = mipLevels[(size_t) level];

    auto readFrame = [&] (int frame)
    {
        const float* samples = levelFrames[(size_t) frame].data();
        return point.sampleWeights[0] * samples[point.sampleIndex[0]] + point.sampleWeights[1] * samples[point.sampleIndex[1]]
             + point.sampleWeights[2] * samples[point.sampleIndex[2]] + point.sampleWeights[3] * samples[point.sampleIndex[3]];
    };

    if (! point.betweenFrames)
        return readFrame (point.frameIndex[1]);

    return point.frameWeights[0] * readFrame (point.frameIndex[0]) + point.frameWeights[1] * readFrame (point.frameIndex[1])
         + point.frameWeights[2] * readFrame (point.frameIndex[2]) + point.frameWeights[3] * readFrame (point.frameIndex[3]);
}
}
