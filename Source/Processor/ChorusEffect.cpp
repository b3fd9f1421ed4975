#include "ChorusEffect.h"

#include "EffectDsp.h"

namespace Vyrn
{
void ChorusEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const bool usable = EffectDsp::isUsableSampleRate (sampleRate);

    // 22 ms holds the longest sweep (18 ms) plus the four samples the cubic read spans.
    bufferSize = usable ? 4 + (int) (sampleRate * (double) 0.022f) : 0;
    bufferLeft.assign ((size_t) bufferSize, 0.0f);
    bufferRight.assign ((size_t) bufferSize, 0.0f);
    writeIndex = 0;
    phases = { 0.0f, 0.25f, 0.5f, 0.75f };
    setRate (rate);
    if (! usable)
        return;

    const float fs = (float) sampleRate;
    baseDelaySamples = fs * 12.0f / 1000.0f;
    depthSamples = fs * 6.0f / 1000.0f;
    smoothCoeff = EffectDsp::timeCoefficient (fs, 0.015f);
    depthSmoothed = depth;
    mixSmoothed = mix;
}

void ChorusEffect::reset()
{
    std::fill (bufferLeft.begin(), bufferLeft.end(), 0.0f);
    std::fill (bufferRight.begin(), bufferRight.end(), 0.0f);
    depthSmoothed = depth;
    mixSmoothed = mix;
    writeIndex = 0;
}

float ChorusEffect::readCubic (const std::vector<float>& line, float delaySamples) const noexcept
{
    const int size = bufferSize;
    if (size <= 0 || (int) line.size() < size)
        return 0.0f;

    const auto [i, t] = EffectDsp::readPosition (writeIndex, delaySamples, size);
    const float y0 = line[(size_t) ((i + size - 1) % size)];
    const float y1 = line[(size_t) i];
    const float y2 = line[(size_t) ((i + 1) % size)];
    const float y3 = line[(size_t) ((i + 2) % size)];

    return y1 + t * (0.5f * y2 - 0.5f * y0
                     + t * ((y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3)
                            + t * (1.5f * y1 - 0.5f * y0 - 1.5f * y2 + 0.5f * y3)));
}

void ChorusEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    const EffectDsp::StereoChannels channels (buffer);
    const int taps = juce::jlimit (2, (int) phases.size(), numVoices);
    const int leftTaps = (taps + 1) / 2;
    const int rightTaps = taps / 2;
    const float s = juce::jlimit (0.0f, 1.0f, spread);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        EffectDsp::smooth (depthSmoothed, depth, smoothCoeff);
        EffectDsp::smooth (mixSmoothed, mix, smoothCoeff);

        const float xL = channels.left[i], xR = channels.right[i];
        bufferLeft[(size_t) writeIndex] = xL;
        bufferRight[(size_t) writeIndex] = xR;

        float sumL = 0.0f, sumR = 0.0f;
        for (int k = 0; k < taps; ++k)
        {
            auto& phase = phases[(size_t) k];
            const float d = std::sin (juce::MathConstants<float>::twoPi * phase) * depthSmoothed * depthSamples
                          + baseDelaySamples;
            if (k % 2 == 0)
                sumL += readCubic (bufferLeft, d);
            else
                sumR += readCubic (bufferRight, d);

            phase += phaseIncrement;
            if (phase >= 1.0f)
                phase -= 1.0f;
        }

        if (leftTaps > 0)
            sumL /= (float) leftTaps;
        if (rightTaps > 0)
            sumR /= (float) rightTaps;

        const float mid = (sumL + sumR) * 0.5f;
        const float wetL = (sumL - mid) * s + mid;
        const float wetR = (sumR - mid) * s + mid;
        const float angle = mixSmoothed * juce::MathConstants<float>::halfPi;
        const float wetGain = std::sin (angle);
        const float dryGain = std::cos (angle);

        channels.write (i, wetGain * wetL + dryGain * xL, wetGain * wetR + dryGain * xR);

        writeIndex = (writeIndex + 1) % bufferSize;
    }
}
}
