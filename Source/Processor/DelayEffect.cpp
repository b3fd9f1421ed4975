#include "DelayEffect.h"

#include "EffectDsp.h"

namespace Vyrn
{
void DelayEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const bool usable = EffectDsp::isUsableSampleRate (sampleRate);

    // Two seconds plus room for the interpolated read's second sample.
    bufferSize = usable ? 2 + (int) (2.0 * sampleRate) : 0;
    bufferLeft.assign ((size_t) bufferSize, 0.0f);
    bufferRight.assign ((size_t) bufferSize, 0.0f);
    writeIndex = 0;
    if (! usable)
        return;

    const float fs = (float) sampleRate;
    timeCoeff = EffectDsp::timeCoefficient (fs, 0.08f);
    mixCoeff = EffectDsp::timeCoefficient (fs, 0.01f);
    mixSmoothed = mix;
    highpassCoeff = EffectDsp::cutoffCoefficient (fs, 120.0f);

    updateToneCoefficient (0.0f);
    setTimeLeftMs (250.0f);
    setTimeRightMs (250.0f);
    timeSmoothedLeft = timeTargetLeft;
    timeSmoothedRight = timeTargetRight;
}

void DelayEffect::reset()
{
    std::fill (bufferLeft.begin(), bufferLeft.end(), 0.0f);
    std::fill (bufferRight.begin(), bufferRight.end(), 0.0f);
    timeSmoothedLeft = timeTargetLeft;
    timeSmoothedRight = timeTargetRight;
    mixSmoothed = mix;
    toneStateLeft = toneStateRight = 0.0f;
    highpassStateLeft = highpassStateRight = 0.0f;
    writeIndex = 0;
}

void DelayEffect::updateToneCoefficient (float tone) noexcept
{
    if (! EffectDsp::isUsableSampleRate (sampleRate))
        return;

    const float hz = 1000.0f * std::exp2 (std::log2 (16.0f) * (juce::jlimit (-1.0f, 1.0f, tone) + 1.0f) * 0.5f);
    toneCoeff = EffectDsp::cutoffCoefficient ((float) sampleRate, hz);
}

float DelayEffect::readInterpolated (const std::vector<float>& line, float delaySamples) const noexcept
{
    if (bufferSize <= 0 || (int) line.size() != bufferSize)
        return 0.0f;

    return EffectDsp::readLinear (line, writeIndex, delaySamples);
}

void DelayEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold
            && feedback <= EffectDsp::silenceThreshold))
        return;

    const EffectDsp::StereoChannels channels (buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        EffectDsp::smooth (timeSmoothedLeft, timeTargetLeft, timeCoeff);
        EffectDsp::smooth (timeSmoothedRight, timeTargetRight, timeCoeff);

        const float xL = channels.left[i], xR = channels.right[i];
        // Read before this sample is written, so the shortest delay is one full sample.
        const float dL = readInterpolated (bufferLeft, timeSmoothedLeft);
        const float dR = readInterpolated (bufferRight, timeSmoothedRight);

        EffectDsp::smooth (toneStateLeft, dL, toneCoeff);
        EffectDsp::smooth (toneStateRight, dR, toneCoeff);
        EffectDsp::smooth (highpassStateLeft, toneStateLeft, highpassCoeff);
        EffectDsp::smooth (highpassStateRight, toneStateRight, highpassCoeff);
        const float fbL = std::tanh ((toneStateLeft - highpassStateLeft) * feedback);
        const float fbR = std::tanh ((toneStateRight - highpassStateRight) * feedback);

        if (pingPong)
        {
            // The input enters the left line only; every repeat crosses to the other side.
            bufferLeft[(size_t) writeIndex] = (xL + xR) * 0.5f + fbR;
            bufferRight[(size_t) writeIndex] = fbL;
        }
        else
        {
            bufferLeft[(size_t) writeIndex] = xL + fbL;
            bufferRight[(size_t) writeIndex] = xR + fbR;
        }

        EffectDsp::smooth (mixSmoothed, mix, mixCoeff);
        channels.write (i, (1.0f - mixSmoothed) * xL + mixSmoothed * dL, (1.0f - mixSmoothed) * xR + mixSmoothed * dR);

        writeIndex = (writeIndex + 1) % bufferSize;
    }
}
}
