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
    const auto scratchSize = (size_t) EffectDsp::roundUpToLanes (2 * oversampler.getMaximumBlockSize());
    for (auto* scratch : { &shaped[0], &shaped[1], &toneStates[0], &toneStates[1], &mixes })
        scratch->assign (scratchSize, 0.0f);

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

// Inline, so that the block loop below keeps its constants in registers.
inline EffectDsp::Lanes DriveEffect::shape (EffectDsp::Lanes x) const noexcept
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

float DriveEffect::shape (float x) const noexcept
{
    return _mm_cvtss_f32 (shape (_mm_set1_ps (x)));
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
    using namespace EffectDsp;
    const bool isMono = right == nullptr;
    const int numChannels = isMono ? 1 : 2;
    oversampler.processUp (left, isMono ? left : right, numSamples);
    const int numOversampled = 2 * numSamples;

    // The curve, four samples at a time.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* x = oversampler.getChannel (ch);
        float* s = shaped[(size_t) ch].data();
        for (int i = 0; i < numOversampled; i += 4)
            _mm_storeu_ps (s + i, shape (_mm_loadu_ps (x + i)));
    }

    // The tone filters and the smoothed mix, the only steps that go sample by sample; both
    // channels in one loop, so that their chains overlap. With one channel both tone states
    // follow the same shaped samples.
    {
        const float* sL = shaped[0].data();
        const float* sR = shaped[isMono ? 0 : 1].data();
        float* statesL = toneStates[0].data();
        float* statesR = toneStates[1].data();
        float stateL = toneStateLeft, stateR = toneStateRight;
        for (int i = 0; i < numOversampled; ++i)
        {
            smooth (stateL, sL[i], toneCoeff);
            smooth (stateR, sR[i], toneCoeff);
            statesL[i] = stateL;
            statesR[i] = stateR;
        }
        toneStateLeft = stateL;
        toneStateRight = stateR;
    }

    {
        Smoother wetShare (mixSmoothed, mix, mixCoeff);
        for (int i = 0; i < numOversampled; ++i)
            mixes[(size_t) i] = wetShare.next();
    }

    // The tone tilt, output gain and mix, four samples at a time.
    const auto lowGain = _mm_set1_ps (1.0f - 0.5f * tone);
    const auto highGain = _mm_set1_ps (1.0f + 0.5f * tone);
    const auto gain = _mm_set1_ps (output);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* x = oversampler.getChannel (ch);
        const float* s = shaped[(size_t) ch].data();
        const float* states = toneStates[(size_t) ch].data();
        for (int i = 0; i < numOversampled; i += 4)
        {
            const auto state = _mm_loadu_ps (states + i);
            const auto wet = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (lowGain, state), _mm_mul_ps (highGain, _mm_sub_ps (_mm_loadu_ps (s + i), state))), gain);
            const auto m = _mm_loadu_ps (mixes.data() + i);
            _mm_storeu_ps (x + i, _mm_add_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.0f), m), _mm_loadu_ps (x + i)), _mm_mul_ps (m, wet)));
        }
    }

    oversampler.processDown (left, right, numSamples);
}
}
