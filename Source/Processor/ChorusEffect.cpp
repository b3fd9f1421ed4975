#include "ChorusEffect.h"

#include "EffectDsp.h"

#include <cstdint>

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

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
    const float y0 = line[(size_t) (i > 0 ? i - 1 : size - 1)];
    const float y1 = line[(size_t) i];
    const float y2 = line[(size_t) (i + 1 < size ? i + 1 : i + 1 - size)];
    const float y3 = line[(size_t) (i + 2 < size ? i + 2 : i + 2 - size)];
    return _mm_cvtss_f32 (EffectDsp::catmullRom (_mm_set1_ps (y0), _mm_set1_ps (y1), _mm_set1_ps (y2), _mm_set1_ps (y3), _mm_set1_ps (t)));
}

void ChorusEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    using namespace EffectDsp;
    const StereoChannels channels (buffer);
    const int taps = juce::jlimit (2, (int) phases.size(), numVoices);
    const float leftTaps = (float) ((taps + 1) / 2);
    const float rightTaps = (float) (taps / 2);
    const float s = juce::jlimit (0.0f, 1.0f, spread);

    // A lane per tap: even taps read the left line, odd taps the right; unused taps stand still.
    float* const left = bufferLeft.data();
    float* const right = bufferRight.data();
    float* const tapLines[4] = { left, right, left, right };
    alignas (16) float increments[4];
    for (int k = 0; k < 4; ++k)
        increments[k] = k < taps ? phaseIncrement : 0.0f;
    const auto increment = _mm_load_ps (increments);
    auto phase = _mm_loadu_ps (phases.data());
    const auto size = _mm_set1_ps ((float) bufferSize);
    const auto firstInside = _mm_set1_epi32 (1), lastInside = _mm_set1_epi32 (bufferSize - 3);

    Smoother depthNow (depthSmoothed, depth, smoothCoeff);
    Smoother wetShare (mixSmoothed, mix, smoothCoeff);
    // The equal-power gains follow the smoothed mix, and are computed again only when it moves.
    float gainsMix = -1.0f, wetGain = 0.0f, dryGain = 0.0f;
    int w = writeIndex;

    // In chunks: first every tap's delay, which needs no audio, then the reads and the mix.
    constexpr int chunkSize = 64;
    Lanes delays[chunkSize];
    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, buffer.getNumSamples() - start);
        for (int i = 0; i < n; ++i)
        {
            const auto sine = fastSin (_mm_mul_ps (_mm_set1_ps (juce::MathConstants<float>::twoPi), phase));
            delays[i] = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (sine, _mm_set1_ps (depthNow.next())), _mm_set1_ps (depthSamples)),
                                    _mm_set1_ps (baseDelaySamples));
            phase = advancePhase (phase, increment);
        }

        for (int i = 0; i < n; ++i)
        {
            const float xL = channels.left[start + i], xR = channels.right[start + i];
            left[w] = xL;
            right[w] = xR;

            const auto position = readPositions (_mm_set1_epi32 (w), delays[i], size);
            const auto index = _mm_cvttps_epi32 (position);
            const auto t = _mm_sub_ps (position, _mm_cvtepi32_ps (index));

            alignas (16) std::int32_t at[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (at), index);
            Lanes y0, y1, y2, y3;
            const auto outside = _mm_or_si128 (_mm_cmplt_epi32 (index, firstInside), _mm_cmpgt_epi32 (index, lastInside));
            if (_mm_movemask_epi8 (outside) == 0)
            {
                // Each tap's four neighbours lie in a row: load them, then turn rows into lanes.
                y0 = _mm_loadu_ps (tapLines[0] + at[0] - 1);
                y1 = _mm_loadu_ps (tapLines[1] + at[1] - 1);
                y2 = _mm_loadu_ps (tapLines[2] + at[2] - 1);
                y3 = _mm_loadu_ps (tapLines[3] + at[3] - 1);
                _MM_TRANSPOSE4_PS (y0, y1, y2, y3);
            }
            else
            {
                auto wrapped = [&] (int k, int offset)
                {
                    const int j = at[k] + offset;
                    return tapLines[k][j < 0 ? j + bufferSize : (j >= bufferSize ? j - bufferSize : j)];
                };
                y0 = _mm_setr_ps (wrapped (0, -1), wrapped (1, -1), wrapped (2, -1), wrapped (3, -1));
                y1 = _mm_setr_ps (wrapped (0, 0), wrapped (1, 0), wrapped (2, 0), wrapped (3, 0));
                y2 = _mm_setr_ps (wrapped (0, 1), wrapped (1, 1), wrapped (2, 1), wrapped (3, 1));
                y3 = _mm_setr_ps (wrapped (0, 2), wrapped (1, 2), wrapped (2, 2), wrapped (3, 2));
            }

            alignas (16) float reads[4];
            _mm_store_ps (reads, catmullRom (y0, y1, y2, y3, t));

            float sumL = 0.0f, sumR = 0.0f;
            for (int k = 0; k < taps; ++k)
                (k % 2 == 0 ? sumL : sumR) += reads[k];
            sumL /= leftTaps;
            sumR /= rightTaps;

            const float mid = (sumL + sumR) * 0.5f;
            const float wetL = (sumL - mid) * s + mid;
            const float wetR = (sumR - mid) * s + mid;
            if (const float m = wetShare.next(); m != gainsMix)
            {
                gainsMix = m;
                const float angle = m * juce::MathConstants<float>::halfPi;
                wetGain = std::sin (angle);
                dryGain = std::cos (angle);
            }

            channels.write (start + i, wetGain * wetL + dryGain * xL, wetGain * wetR + dryGain * xR);

            if (++w >= bufferSize)
                w = 0;
        }
    }

    _mm_storeu_ps (phases.data(), phase);
    writeIndex = w;
}
}
