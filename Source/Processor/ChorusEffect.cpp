#include "ChorusEffect.h"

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
    return EffectDsp::catmullRom (y0, y1, y2, y3, t);
}

template <typename F>
VYRN_ALWAYS_INLINE void ChorusEffect::processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    using namespace EffectDsp;
    constexpr int lanes = simd::lanesOf<F>;
    const int taps = juce::jlimit (2, (int) phases.size(), numVoices);
    Chunk chunk { channels, 0, {}, {}, {}, taps, (float) ((taps + 1) / 2), (float) (taps / 2), juce::jlimit (0.0f, 1.0f, spread) };

    // A lane per tap: even taps read the left line, odd taps the right; unused taps stand still.
    Lanes increment {}, wrapFrom {};
    static const float stillWrapFrom = wrapThreshold (0.0f);
    for (int k = 0; k < 4; ++k)
    {
        increment[k] = k < taps ? phaseIncrement : 0.0f;
        wrapFrom[k] = k < taps ? phaseWrapFrom : stillWrapFrom;
    }
    auto phase = simd::load<Lanes> (phases.data());

    Smoother depthNow (depthSmoothed, depth, smoothCoeff);
    Smoother wetShare (mixSmoothed, mix, smoothCoeff);
    // The equal-power gains follow the smoothed mix, and are computed again only when it moves.
    float gainsMix = -1.0f, wetGain = 0.0f, dryGain = 0.0f;

    // A group of samples writes its inputs to the lines before any of them reads: right while
    // every read reaches back past the group, which only the lowest rates prevent.
    const bool groupsFit = bufferSize - (int) std::ceil (baseDelaySamples + depthSamples) - 2 >= lanes;

    // In chunks: first every tap's delay and the mix's gains, which need no audio, then the
    // reads and the mix.
    for (chunk.start = 0; chunk.start < numSamples; chunk.start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, numSamples - chunk.start);
        // Unfused: the read positions must not move with the instruction set.
        auto delaysFrom = [&] (auto sines, auto depths) __attribute__ ((always_inline))
        {
            return unfused (sines * depths * depthSamples) + baseDelaySamples;
        };

        int i = 0;
        if constexpr (lanes == 8)
            // Two samples' sines at once, their phases still stepped one sample after the other.
            for (; i + 2 <= n; i += 2)
            {
                const auto first = phase;
                phase = advancePhase (phase, increment, wrapFrom);
                const auto second = phase;
                phase = advancePhase (phase, increment, wrapFrom);
                const F sines = fastSin (__builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7) * juce::MathConstants<float>::twoPi);
                const float depthFirst = depthNow.next(), depthSecond = depthNow.next();
                const F depths { depthFirst, depthFirst, depthFirst, depthFirst, depthSecond, depthSecond, depthSecond, depthSecond };
                simd::store (reinterpret_cast<float*> (chunk.delays + i), delaysFrom (sines, depths));
            }
        for (; i < n; ++i)
        {
            chunk.delays[i] = delaysFrom (fastSin (phase * juce::MathConstants<float>::twoPi), depthNow.next());
            phase = advancePhase (phase, increment, wrapFrom);
        }

        for (i = 0; i < n; ++i)
        {
            if (const float m = wetShare.next(); m != gainsMix)
            {
                gainsMix = m;
                const float angle = m * juce::MathConstants<float>::halfPi;
                wetGain = std::sin (angle);
                dryGain = std::cos (angle);
            }
            chunk.wetGains[i] = wetGain;
            chunk.dryGains[i] = dryGain;
        }

        i = 0;
        if (groupsFit)
            for (; i + lanes <= n; i += lanes)
                processGroup<F> (chunk, i);
        for (; i < n; ++i)
            processGroup<float> (chunk, i);
    }

    simd::store (phases.data(), phase);
}

// A lane per sample of the group (or a plain float for one sample), each tap in turn.
template <typename G>
VYRN_ALWAYS_INLINE void ChorusEffect::processGroup (const Chunk& chunk, int i) noexcept
{
    using namespace EffectDsp;
    constexpr int lanes = simd::lanesOf<G>;
    using I = simd::IntOf<G>;
    const int size = bufferSize;
    float* const lines[2] = { bufferLeft.data(), bufferRight.data() };
    const float* const inputs[2] = { chunk.channels.left + chunk.start + i, chunk.channels.right + chunk.start + i };
    const G xL = simd::load<G> (inputs[0]), xR = simd::load<G> (inputs[1]);

    // The lines take the group's inputs first.
    const int w = writeIndex;
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < lanes; ++j)
            lines[side][w + j < size ? w + j : w + j - size] = inputs[side][j];

    // Each tap's delays and the group's write positions, a lane per sample.
    G tapDelays[4];
    I at;
    if constexpr (lanes == 1)
    {
        for (int k = 0; k < 4; ++k)
            tapDelays[k] = chunk.delays[i][k];
        at = w;
    }
    else
    {
        simd::transposeRows (chunk.delays + i, tapDelays);
        at = simd::laneIndices<I> (w);
        at -= (at >= size) & size;
    }

    G sumL {}, sumR {};
    for (int k = 0; k < chunk.taps; ++k)
    {
        const float* line = lines[k % 2];
        const G position = readPositions (at, tapDelays[k], simd::broadcast<G> ((float) size));
        const I index = simd::truncate (position);
        const G t = position - simd::toFloat (index);

        G y[4];
        const auto inside = (index >= 1) & (index <= size - 3);
        if (allLanes (inside))
        {
            if constexpr (lanes == 1)
                for (int offset = 0; offset < 4; ++offset)
                    y[offset] = line[index - 1 + offset];
            else if (simd::allOf (index == simd::laneIndices<I> (index[0])))
                // The group reads a run of neighbouring samples.
                for (int offset = 0; offset < 4; ++offset)
                    y[offset] = simd::load<G> (line + index[0] - 1 + offset);
            else
            {
                // Each sample's four neighbours lie in a row: load them, then turn rows into lanes.
                simd::Float4 rows[(size_t) lanes];
                for (int j = 0; j < lanes; ++j)
                    rows[j] = simd::load<simd::Float4> (line + index[j] - 1);
                simd::transposeRows (rows, y);
            }
        }
        else
        {
            // Near the line's end some neighbours wrap round to its start.
            for (int j = 0; j < lanes; ++j)
                for (int offset = 0; offset < 4; ++offset)
                {
                    const int sample = laneOf (index, j) - 1 + offset;
                    setLane (y[offset], j, line[sample < 0 ? sample + size : (sample >= size ? sample - size : sample)]);
                }
        }

        (k % 2 == 0 ? sumL : sumR) += catmullRom (y[0], y[1], y[2], y[3], t);
    }
    sumL /= chunk.leftTaps;
    sumR /= chunk.rightTaps;

    const G mid = (sumL + sumR) * 0.5f;
    const G wetL = (sumL - mid) * chunk.spread + mid;
    const G wetR = (sumR - mid) * chunk.spread + mid;
    const G wetGain = simd::load<G> (chunk.wetGains + i), dryGain = simd::load<G> (chunk.dryGains + i);
    simd::store (chunk.channels.left + chunk.start + i, wetGain * wetL + dryGain * xL);
    if (chunk.channels.right != chunk.channels.left)
        simd::store (chunk.channels.right + chunk.start + i, wetGain * wetR + dryGain * xR);

    writeIndex = w + lanes < size ? w + lanes : w + lanes - size;
}

VYRN_TARGET_AVX2 void ChorusEffect::processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    processWith<EffectDsp::Float8> (channels, numSamples);
}

void ChorusEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    EffectDsp::processOnWidestLanes (*this, &ChorusEffect::processAvx2, &ChorusEffect::processWith<EffectDsp::Float4>, buffer);
}
}
