#include "DcBlocker.h"

#include "EffectDsp.h"

namespace Vyrn
{
namespace
{
bool isSilent (const float* samples, int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return range.getStart() == 0.0f && range.getEnd() == 0.0f;
}

void removeOffset (float* samples, int numSamples, double& offset, double coefficient) noexcept
{
    // Silence with next to nothing left to take off: the fading tail ends in true silence
    // rather than seconds of ever smaller values.
    if (std::abs (offset) <= EffectDsp::silenceThreshold && isSilent (samples, numSamples))
    {
        offset = 0.0;
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const double x = samples[i];
        samples[i] = (float) (x - offset);
        // A NaN or an infinity in the state would stay there for good, and every later sample
        // would come out NaN: a bad sample passes through without entering it.
        if (std::isfinite (x))
            EffectDsp::smooth (offset, x, coefficient);
    }
}
}

void DcBlocker::prepare (double sampleRate) noexcept
{
    coefficient = EffectDsp::isUsableSampleRate (sampleRate) ? (double) EffectDsp::cutoffCoefficient ((float) sampleRate, cornerHz) : 0.0;
    reset();
}

void DcBlocker::reset() noexcept
{
    offsetLeft = offsetRight = 0.0;
}

void DcBlocker::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    // A one-channel buffer is the left side alone.
    const EffectDsp::StereoChannels channels (buffer);
    removeOffset (channels.left, buffer.getNumSamples(), offsetLeft, coefficient);
    if (channels.right != channels.left)
        removeOffset (channels.right, buffer.getNumSamples(), offsetRight, coefficient);
}
}
