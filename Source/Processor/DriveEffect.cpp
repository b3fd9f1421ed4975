#include "DriveEffect.h"

#include "EffectDsp.h"

namespace Vyrn
{
void DriveEffect::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    oversampler.reset();
    preparedBlockSize = 0;
    if (! EffectDsp::isUsableSampleRate (sampleRate))
        return;

    using Oversampling = juce::dsp::Oversampling<float>;
    oversampler = std::make_unique<Oversampling> (2, 1, Oversampling::filterHalfBandPolyphaseIIR, true, false);
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    oversampler->initProcessing ((size_t) preparedBlockSize);

    const float oversampledRate = 2.0f * (float) sampleRate;
    toneCoeff = EffectDsp::cutoffCoefficient (oversampledRate, 1000.0f);
    mixCoeff = EffectDsp::timeCoefficient (oversampledRate, 0.01f);

    reset();
}

void DriveEffect::reset()
{
    toneStateLeft = toneStateRight = 0.0f;
    mixSmoothed = mix;
    if (oversampler != nullptr)
        oversampler->reset();
}

float DriveEffect::shape (float x) const noexcept
{
    const float gain = 1.0f + 9.0f * amount;
    float y = gain * x;

    switch (type)
    {
        case soft: y = std::tanh (y); break;
        case hard: y = juce::jlimit (-1.0f, 1.0f, y); break;
        case tube: y = y >= 0.0f ? std::tanh (0.8f * y) : 0.85f * std::tanh (1.2f * y); break;
        case fold:
            // Bounded so a huge input cannot stall the audio thread; what is left may exceed 1.
            for (int reflection = 0; reflection < 8 && (y > 1.0f || y < -1.0f); ++reflection)
                y = y > 1.0f ? 2.0f - y : -2.0f - y;
            break;
        default: return 0.0f;
    }

    return y / std::sqrt (gain);
}

void DriveEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (oversampler == nullptr
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold
            && amount <= EffectDsp::silenceThreshold))
        return;

    // The oversampler has two channels whatever the buffer holds, so the mono rule follows the buffer.
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0)
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) numSamples);
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processChunk (block.getSubBlock ((size_t) start, (size_t) juce::jmin (preparedBlockSize, numSamples - start)),
                      numChannels == 1);
}

void DriveEffect::processChunk (juce::dsp::AudioBlock<float> block, bool isMono)
{
    const float lowGain = 1.0f - 0.5f * tone;
    const float highGain = 1.0f + 0.5f * tone;

    auto oversampled = oversampler->processSamplesUp (block);
    float* a = oversampled.getChannelPointer (0);
    float* b = isMono ? a : oversampled.getChannelPointer (1);

    for (size_t i = 0; i < oversampled.getNumSamples(); ++i)
    {
        const float xL = a[i], xR = b[i];
        const float sL = shape (xL), sR = shape (xR);
        EffectDsp::smooth (toneStateLeft, sL, toneCoeff);
        EffectDsp::smooth (toneStateRight, sR, toneCoeff);
        EffectDsp::smooth (mixSmoothed, mix, mixCoeff);

        const float wetL = (lowGain * toneStateLeft + highGain * (sL - toneStateLeft)) * output;
        const float wetR = (lowGain * toneStateRight + highGain * (sR - toneStateRight)) * output;
        a[i] = (1.0f - mixSmoothed) * xL + mixSmoothed * wetL;
        if (! isMono)
            b[i] = (1.0f - mixSmoothed) * xR + mixSmoothed * wetR;
    }

    oversampler->processSamplesDown (block);
}
}
