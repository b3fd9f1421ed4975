#include "DriveEffect.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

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

// Inline, so that the block loops keep its constants in registers.
template <typename F>
VYRN_ALWAYS_INLINE F DriveEffect::shapeBeforeMakeUp (F x) const noexcept
{
    F y = driveGain() * x;

    switch (type)
    {
        case soft: y = EffectDsp::fastTanh (y); break;
        case hard: y = simd::min (simd::max (y, simd::broadcast<F> (-1.0f)), simd::broadcast<F> (1.0f)); break;
        case tube:
        {
            // Gentler and fuller above zero, steeper and quieter below.
            const auto positive = y >= 0.0f;
            y = simd::select (positive, simd::broadcast<F> (1.0f), simd::broadcast<F> (0.85f))
                * EffectDsp::fastTanh (simd::select (positive, simd::broadcast<F> (0.8f), simd::broadcast<F> (1.2f)) * y);
            break;
        }
        case fold:
            // Bounded so a huge input cannot stall the audio thread; what is left may exceed 1.
            for (int reflection = 0; reflection < 8; ++reflection)
            {
                const auto above = y > 1.0f;
                const auto below = y < -1.0f;
                if (! simd::anyOf (above | below))
                    break;
                y = simd::select (above, 2.0f - y, simd::select (below, -2.0f - y, y));
            }
            break;
        default: return F {};
    }

    return y;
}

template <typename F>
VYRN_ALWAYS_INLINE F DriveEffect::shape (F x) const noexcept
{
    return shapeBeforeMakeUp (x) / std::sqrt (driveGain());
}

float DriveEffect::shape (float x) const noexcept
{
    return shape (simd::broadcast<EffectDsp::Lanes> (x))[0];
}

float DriveEffect::shapeBeforeMakeUp (float x) const noexcept
{
    return shapeBeforeMakeUp (simd::broadcast<EffectDsp::Lanes> (x))[0];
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

template <typename F>
VYRN_ALWAYS_INLINE void DriveEffect::processChunkWith (float* left, float* right, int numSamples)
{
    using namespace EffectDsp;
    constexpr int lanes = simd::lanesOf<F>;
    const bool isMono = right == nullptr;
    const int numChannels = isMono ? 1 : 2;
    oversampler.processUp (left, isMono ? left : right, numSamples);
    const int numOversampled = 2 * numSamples;

    // The curve, a vector of samples at a time.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* x = oversampler.getChannel (ch);
        float* s = shaped[(size_t) ch].data();
        for (int i = 0; i < numOversampled; i += lanes)
            simd::store (s + i, shape (simd::load<F> (x + i)));
    }

    // The tone filters, the only steps that go sample by sample; both channels in one loop, so
    // that their chains overlap. With one channel both tone states follow the same shaped
    // samples.
    {
        const float* sL = shaped[0].data();
        const float* sR = shaped[isMono ? 0 : 1].data();
        float* statesL = toneStates[0].data();
        float* statesR = toneStates[1].data();
        float stateL = toneStateLeft, stateR = toneStateRight;
        if constexpr (lanes == 8)
        {
            // A pair of steps at a time (one input sample's, so any chunking filters alike),
            // multiplied out: with fused multiply-adds the chain from one pair's state to the
            // next is a single one, the first step's state a side branch.
            const float c = toneCoeff, a = 1.0f - c, aa = a * a, ac = a * c;
            auto pair = [&] (const float* s, float* states, float& state, int i) __attribute__ ((always_inline))
            {
                const float fromInputs = ac * s[i] + c * s[i + 1];
                states[i] = a * state + c * s[i];
                state = aa * state + fromInputs;
                states[i + 1] = state;
            };
            for (int i = 0; i < numOversampled; i += 2)
            {
                pair (sL, statesL, stateL, i);
                pair (sR, statesR, stateR, i);
            }
        }
        else
        {
            for (int i = 0; i < numOversampled; ++i)
            {
                smooth (stateL, sL[i], toneCoeff);
                smooth (stateR, sR[i], toneCoeff);
                statesL[i] = stateL;
                statesR[i] = stateR;
            }
        }
        toneStateLeft = stateL;
        toneStateRight = stateR;
    }

    {
        Smoother wetShare (mixSmoothed, mix, mixCoeff);
        for (int i = 0; i < numOversampled; ++i)
            mixes[(size_t) i] = wetShare.next();
    }

    // The tone tilt, output gain and mix, a vector of samples at a time.
    const float lowGain = 1.0f - 0.5f * tone;
    const float highGain = 1.0f + 0.5f * tone;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* x = oversampler.getChannel (ch);
        const float* s = shaped[(size_t) ch].data();
        const float* states = toneStates[(size_t) ch].data();
        for (int i = 0; i < numOversampled; i += lanes)
        {
            const F state = simd::load<F> (states + i);
            const F wet = (lowGain * state + highGain * (simd::load<F> (s + i) - state)) * output;
            const F m = simd::load<F> (mixes.data() + i);
            simd::store (x + i, (1.0f - m) * simd::load<F> (x + i) + m * wet);
        }
    }

    oversampler.processDown (left, right, numSamples);
}

void DriveEffect::processChunk (float* left, float* right, int numSamples)
{
    if (simd::useAvx2())
        processChunkAvx2 (left, right, numSamples);
    else
        processChunkWith<EffectDsp::Float4> (left, right, numSamples);
}

VYRN_TARGET_AVX2 void DriveEffect::processChunkAvx2 (float* left, float* right, int numSamples)
{
    processChunkWith<EffectDsp::Float8> (left, right, numSamples);
}
}
