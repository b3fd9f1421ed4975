#include "DriveEffect.h"

namespace Vyrn
{
void DriveEffect::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    prepared = EffectDsp::isUsableSampleRate (sampleRate);
    if (! prepared)
        return;

    oversampler.prepare (maximumBlockSize);

    const float oversampledRate = 2.0f * (float) sampleRate;
    toneCoeff = EffectDsp::cutoffCoefficient (oversampledRate, 1000.0f);
    mixCoeff = EffectDsp::timeCoefficient (oversampledRate, 0.01f);

    reset();
}

void DriveEffect::reset()
{
    toneStateLeft = toneStateRight = 0.0f;
    mixSmoothed = mix;
    oversampler.reset();
}

float DriveEffect::shape (float x) const noexcept
{
    return _mm_cvtss_f32 (shape (_mm_set1_ps (x)));
}

EffectDsp::Lanes DriveEffect::shape (EffectDsp::Lanes x) const noexcept
{
    using namespace EffectDsp;
    const float gain = 1.0f + 9.0f * amount;
    auto y = _mm_mul_ps (_mm_set1_ps (gain), x);
    const auto one = _mm_set1_ps (1.0f);

    switch (type)
    {
        case soft: y = fastTanh (y); break;
        case hard: y = _mm_min_ps (_mm_max_ps (y, _mm_set1_ps (-1.0f)), one); break;
        case tube:
        {
            // Gentler and fuller above zero, steeper and quieter below.
            const auto positive = _mm_cmpge_ps (y, _mm_setzero_ps());
            y = _mm_mul_ps (select (positive, one, _mm_set1_ps (0.85f)),
                            fastTanh (_mm_mul_ps (select (positive, _mm_set1_ps (0.8f), _mm_set1_ps (1.2f)), y)));
            break;
        }
        case fold:
            // Bounded so a huge input cannot stall the audio thread; what is left may exceed 1.
            for (int reflection = 0; reflection < 8; ++reflection)
            {
                const auto above = _mm_cmpgt_ps (y, one);
                const auto below = _mm_cmplt_ps (y, _mm_set1_ps (-1.0f));
                if (_mm_movemask_ps (_mm_or_ps (above, below)) == 0)
                    break;
                y = select (above, _mm_sub_ps (_mm_set1_ps (2.0f), y), select (below, _mm_sub_ps (_mm_set1_ps (-2.0f), y), y));
            }
            break;
        default: return _mm_setzero_ps();
    }

    return _mm_div_ps (y, _mm_set1_ps (std::sqrt (gain)));
}

void DriveEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (! prepared || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold
            && amount <= EffectDsp::silenceThreshold))
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const int numSamples = buffer.getNumSamples();
    const int chunk = oversampler.getMaximumBlockSize();
    for (int start = 0; start < numSamples; start += chunk)
        processChunk (left + start, right != nullptr ? right + start : nullptr, juce::jmin (chunk, numSamples - start));
}

void DriveEffect::processChunk (float* left, float* right, int numSamples)
{
    const float lowGain = 1.0f - 0.5f * tone;
    const float highGain = 1.0f + 0.5f * tone;
    const bool isMono = right == nullptr;

    oversampler.processUp (left, isMono ? left : right, numSamples);
    float* a = oversampler.getChannel (0);
    float* b = isMono ? a : oversampler.getChannel (1);
    const int numOversampled = 2 * numSamples;

    EffectDsp::Smoother wetShare (mixSmoothed, mix, mixCoeff);
    float toneLeft = toneStateLeft, toneRight = toneStateRight;

    // The curve four samples at a time, then the tone filters and the mix sample by sample.
    for (int start = 0; start < numOversampled; start += 4)
    {
        const int count = juce::jmin (4, numOversampled - start);
        alignas (16) float xL[4] {}, xR[4] {}, sL[4], sR[4];
        std::copy (a + start, a + start + count, xL);
        std::copy (b + start, b + start + count, xR);
        _mm_store_ps (sL, shape (_mm_load_ps (xL)));
        _mm_store_ps (sR, isMono ? _mm_load_ps (sL) : shape (_mm_load_ps (xR)));

        for (int k = 0; k < count; ++k)
        {
            EffectDsp::smooth (toneLeft, sL[k], toneCoeff);
            EffectDsp::smooth (toneRight, sR[k], toneCoeff);
            const float m = wetShare.next();

            const float wetL = (lowGain * toneLeft + highGain * (sL[k] - toneLeft)) * output;
            const float wetR = (lowGain * toneRight + highGain * (sR[k] - toneRight)) * output;
            a[start + k] = (1.0f - m) * xL[k] + m * wetL;
            if (! isMono)
                b[start + k] = (1.0f - m) * xR[k] + m * wetR;
        }
    }

    toneStateLeft = toneLeft;
    toneStateRight = toneRight;
    oversampler.processDown (left, right, numSamples);
}
}
