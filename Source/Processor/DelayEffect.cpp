#include "DelayEffect.h"

#include "EffectDsp.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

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

    toneOfCoefficient = std::numeric_limits<float>::quiet_NaN();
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
    // The processor calls this every block; the coefficient changes only with the tone.
    const float clamped = juce::jlimit (-1.0f, 1.0f, tone);
    if (! EffectDsp::isUsableSampleRate (sampleRate) || clamped == toneOfCoefficient)
        return;

    toneOfCoefficient = clamped;
    const float hz = 1000.0f * std::exp2 (std::log2 (16.0f) * (clamped + 1.0f) * 0.5f);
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

    using namespace EffectDsp;
    const StereoChannels channels (buffer);
    float* const left = bufferLeft.data();
    float* const right = bufferRight.data();
    Smoother timeLeft (timeSmoothedLeft, timeTargetLeft, timeCoeff);
    Smoother timeRight (timeSmoothedRight, timeTargetRight, timeCoeff);
    Smoother wetShare (mixSmoothed, mix, mixCoeff);
    // Locals, so the loops need not reload them after every store to the lines.
    float toneLeft = toneStateLeft, toneRight = toneStateRight;
    float highpassLeft = highpassStateLeft, highpassRight = highpassStateRight;
    int w = writeIndex;

    // Every read reaches at least a millisecond back, so a chunk shorter than that reads only
    // samples written before it: its reads, its feedback filters and its saturation can each
    // go through the whole chunk in turn.
    constexpr int maximumChunk = 32;
    const int chunkSize = juce::jlimit (1, maximumChunk, (int) std::ceil (msToSamples (1.0f)) - 1);
    float delayedLeft[maximumChunk], delayedRight[maximumChunk];
    alignas (16) float feedbackLeft[maximumChunk] {}, feedbackRight[maximumChunk] {};

    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, buffer.getNumSamples() - start);
        for (int i = 0, at = w; i < n; ++i, at = at + 1 < bufferSize ? at + 1 : 0)
        {
            delayedLeft[i] = readLinear (left, bufferSize, at, timeLeft.next());
            delayedRight[i] = readLinear (right, bufferSize, at, timeRight.next());
        }

        for (int i = 0; i < n; ++i)
        {
            smooth (toneLeft, delayedLeft[i], toneCoeff);
            smooth (toneRight, delayedRight[i], toneCoeff);
            smooth (highpassLeft, toneLeft, highpassCoeff);
            smooth (highpassRight, toneRight, highpassCoeff);
            feedbackLeft[i] = (toneLeft - highpassLeft) * feedback;
            feedbackRight[i] = (toneRight - highpassRight) * feedback;
        }

        for (int i = 0; i < n; i += 4)
        {
            _mm_store_ps (feedbackLeft + i, fastTanh (_mm_load_ps (feedbackLeft + i)));
            _mm_store_ps (feedbackRight + i, fastTanh (_mm_load_ps (feedbackRight + i)));
        }

        for (int i = 0; i < n; ++i)
        {
            const float xL = channels.left[start + i], xR = channels.right[start + i];
            if (pingPong)
            {
                // The input enters the left line only; every repeat crosses to the other side.
                left[w] = (xL + xR) * 0.5f + feedbackRight[i];
                right[w] = feedbackLeft[i];
            }
            else
            {
                left[w] = xL + feedbackLeft[i];
                right[w] = xR + feedbackRight[i];
            }

            const float m = wetShare.next();
            channels.write (start + i, (1.0f - m) * xL + m * delayedLeft[i], (1.0f - m) * xR + m * delayedRight[i]);

            if (++w >= bufferSize)
                w = 0;
        }
    }

    toneStateLeft = toneLeft;
    toneStateRight = toneRight;
    highpassStateLeft = highpassLeft;
    highpassStateRight = highpassRight;
    writeIndex = w;
}
}
