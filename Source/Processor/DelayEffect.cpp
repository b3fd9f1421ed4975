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

// Reads as many samples of a line as G has lanes (or one for a plain float), the first from
// writeIndex `at`, each its own delay behind.
template <typename G>
VYRN_ALWAYS_INLINE G DelayEffect::readGroup (const float* line, int at, const float* delays) const noexcept
{
    using namespace EffectDsp;
    constexpr int lanes = simd::lanesOf<G>;
    using I = simd::IntOf<G>;
    I writes = simd::laneIndices<I> (at);
    writes -= (writes >= bufferSize) & bufferSize;

    const G position = readPositions (writes, simd::load<G> (delays), simd::broadcast<G> ((float) bufferSize));
    const I index = simd::truncate (position);
    const G t = position - simd::toFloat (index);

    G a, b;
    if (index[0] + lanes < bufferSize && simd::allOf (index == simd::laneIndices<I> (index[0])))
    {
        // A run of neighbouring samples, as a steady delay reads.
        a = simd::load<G> (line + index[0]);
        b = simd::load<G> (line + index[0] + 1);
        return a + (b - a) * t;
    }

    for (int j = 0; j < lanes; ++j)
    {
        const int k = index[j];
        a[j] = line[k];
        b[j] = line[k + 1 < bufferSize ? k + 1 : 0];
    }
    return a + (b - a) * t;
}

template <typename F>
VYRN_ALWAYS_INLINE void DelayEffect::processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    using namespace EffectDsp;
    constexpr int lanes = simd::lanesOf<F>;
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
    alignas (32) float timesLeft[maximumChunk], timesRight[maximumChunk], wetShares[maximumChunk];
    alignas (32) float delayedLeft[maximumChunk], delayedRight[maximumChunk];
    alignas (32) float feedbackLeft[maximumChunk] {}, feedbackRight[maximumChunk] {};

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, numSamples - start);
        for (int i = 0; i < n; ++i)
        {
            timesLeft[i] = (float) timeLeft.next();
            timesRight[i] = (float) timeRight.next();
            wetShares[i] = wetShare.next();
        }

        int i = 0;
        for (; i + lanes <= n; i += lanes)
        {
            const int at = w + i < bufferSize ? w + i : w + i - bufferSize;
            simd::store (delayedLeft + i, readGroup<F> (left, at, timesLeft + i));
            simd::store (delayedRight + i, readGroup<F> (right, at, timesRight + i));
        }
        for (; i < n; ++i)
        {
            const int at = w + i < bufferSize ? w + i : w + i - bufferSize;
            delayedLeft[i] = EffectDsp::readLinear (left, bufferSize, at, timesLeft[i]);
            delayedRight[i] = EffectDsp::readLinear (right, bufferSize, at, timesRight[i]);
        }

        if constexpr (lanes == 8)
        {
            // The same filter steps multiplied out: with fused multiply-adds each state's chain
            // from one sample to the next is a single one.
            const float toneKeep = 1.0f - toneCoeff, highpassKeep = 1.0f - highpassCoeff;
            for (i = 0; i < n; ++i)
            {
                toneLeft = toneLeft * toneKeep + unfused (delayedLeft[i] * toneCoeff);
                toneRight = toneRight * toneKeep + unfused (delayedRight[i] * toneCoeff);
                highpassLeft = highpassLeft * highpassKeep + unfused (toneLeft * highpassCoeff);
                highpassRight = highpassRight * highpassKeep + unfused (toneRight * highpassCoeff);
                feedbackLeft[i] = (toneLeft - highpassLeft) * feedback;
                feedbackRight[i] = (toneRight - highpassRight) * feedback;
            }
        }
        else
        {
            for (i = 0; i < n; ++i)
            {
                smooth (toneLeft, delayedLeft[i], toneCoeff);
                smooth (toneRight, delayedRight[i], toneCoeff);
                smooth (highpassLeft, toneLeft, highpassCoeff);
                smooth (highpassRight, toneRight, highpassCoeff);
                feedbackLeft[i] = (toneLeft - highpassLeft) * feedback;
                feedbackRight[i] = (toneRight - highpassRight) * feedback;
            }
        }

        for (i = 0; i < n; i += lanes)
        {
            simd::store (feedbackLeft + i, fastTanh (simd::load<F> (feedbackLeft + i)));
            simd::store (feedbackRight + i, fastTanh (simd::load<F> (feedbackRight + i)));
        }

        for (i = 0; i < n; ++i)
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

            const float m = wetShares[i];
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

VYRN_TARGET_AVX2 void DelayEffect::processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    processWith<EffectDsp::Float8> (channels, numSamples);
}

void DelayEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold
            && feedback <= EffectDsp::silenceThreshold))
        return;

    EffectDsp::processOnWidestLanes (*this, &DelayEffect::processAvx2, &DelayEffect::processWith<EffectDsp::Float4>, buffer);
}
}
