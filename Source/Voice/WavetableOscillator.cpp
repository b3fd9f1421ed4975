#include "WavetableOscillator.h"

// The vector lambdas below are always inlined into their AVX2 or SSE2 caller, so their
// by-value vector arguments never cross a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
void WavetableOscillator::prepare (double newSampleRate) noexcept
{
    UnisonCore::prepare (newSampleRate);
    std::fill (std::begin (syncPhase), std::end (syncPhase), 0.0f);
}

void WavetableOscillator::resetPhases() noexcept
{
    UnisonCore::resetPhases();
    std::copy (std::begin (phase), std::end (phase), std::begin (syncPhase));
}

void WavetableOscillator::randomisePhases() noexcept
{
    UnisonCore::randomisePhases();
    std::fill (std::begin (syncPhase), std::end (syncPhase), 0.0f);
}

namespace
{
// The warp of one sample: how it bends the phase, and how much faster than the phase it
// runs through the table at its fastest (which raises the mip level).
struct Warp
{
    Warp (int mode, float amount) noexcept
    {
        switch (mode)
        {
            case WavetableOscillator::warpBend:
            {
                // The cycle's midpoint moves to the knee: one half plays before it, the other after.
                const float g = std::clamp (amount, -0.99f, 0.99f);
                bendKnee = 0.5f - 0.45f * g;
                bendFirstHalf = std::max (bendKnee, 0.001f);
                bendSecondHalf = std::max (1.0f - bendKnee, 0.001f);
                mipFactor = 1.0f / std::max (1.0f - std::abs (g), 0.05f);
                break;
            }
            case WavetableOscillator::warpSync:
                // The table's cycle runs 1 to 4 times per cycle and restarts when the phase wraps.
                syncRatio = 1.0f + 3.0f * std::clamp (amount, 0.0f, 1.0f);
                mipFactor = syncRatio;
                break;
            case WavetableOscillator::warpMirror:
                // Blends in a fold that plays the first half of the cycle forward, then backward.
                mirror = std::clamp (amount, 0.0f, 1.0f);
                mipFactor = 1.0f + mirror;
                break;
            default:
                break;
        }
    }

    float mipFactor = 1.0f;
    float bendKnee = 0.5f, bendFirstHalf = 0.5f, bendSecondHalf = 0.5f;
    float syncRatio = 1.0f;
    float mirror = 0.0f;
};
}

template <typename F>
VYRN_ALWAYS_INLINE void WavetableOscillator::renderValuesWith (float* left, float* right, int n, const PhaseTrack& track,
                                                               const float* positions, const float* warpAmounts, bool silent) noexcept
{
    using I = simd::IntOf<F>;
    constexpr int lanes = simd::lanesOf<F>;

    Wavetable::Reader reader (*table);
    reader.setPosition (position);

    // The level read is log2 (mipFactor x frameSize x increment) + 1, at most the last level;
    // 0 for a table without levels to choose or before a sample rate is known.
    Warp warp (warpMode, warpAmount);
    auto levelOffsetOf = [this] (const Warp& w) { return simd::log2 (w.mipFactor * (float) table->frameSize) + 1.0f; };
    float levelOffset = levelOffsetOf (warp);
    const auto topLevel = simd::broadcast<F> (table->numLevels >= 2 && sampleRate > 0.0 ? (float) (table->numLevels - 1) : 0.0f);

    // Position and warp move only under modulation: their consequences are worked out again
    // only when they do.
    int sample = 0;
    auto prepareSample = [&] (int i) __attribute__ ((always_inline))
    {
        sample = i;
        const float previousPosition = position, previousWarpAmount = warpAmount;
        setPosition (positions[i]);
        setWarpAmount (warpAmounts[i]);
        if (warpAmount != previousWarpAmount)
        {
            warp = Warp (warpMode, warpAmount);
            levelOffset = levelOffsetOf (warp);
        }
        if (position != previousPosition && ! silent)
            reader.setPosition (position);
    };

    renderLanes<F> (left, right, n, track, prepareSample, [&] (int first, F t, F dt, I active) __attribute__ ((always_inline)) -> F
    {
        F readPhase = t;
        switch (warpMode)
        {
            case warpBend:
                readPhase = simd::select (t < warp.bendKnee, 0.5f * t / warp.bendFirstHalf,
                                          0.5f + 0.5f * (t - warp.bendKnee) / warp.bendSecondHalf);
                break;
            case warpSync:
            {
                readPhase = simd::load<F> (syncPhase + first);
                const F advanced = simd::select (t + dt >= 1.0f, F {}, simd::fractionOf (readPhase + warp.syncRatio * dt));
                simd::store<F> (syncPhase + first, simd::select (active, advanced, readPhase));
                break;
            }
            case warpMirror:
            {
                const F fold = simd::select (t < 0.5f, 2.0f * t, 2.0f - 2.0f * t);
                readPhase = t + (fold - t) * warp.mirror;
                break;
            }
            default:
                break;
        }

        if (silent)
            return F {};

        // Where each voice reads: its level pair and the crossfade between them (0 reads
        // the lower alone), its sample index and the fraction beyond it. The level is
        // worked out from each voice's increment in octaves.
        const F octaves = simd::load<F> (track.incrementOctaves[sample] + first) + levelOffset;
        const F level = simd::select (octaves > 0.0f, simd::min (octaves, topLevel), F {});
        const I lowLevel = simd::truncate (level);
        const F levelFraction = level - simd::toFloat (lowLevel);
        const auto crossfade = (lowLevel + 1 < table->numLevels) & (levelFraction >= 1.0e-4f);

        const F x = simd::fractionOf (readPhase) * (float) table->frameSize;
        const I index = simd::truncate (x);

        alignas (32) std::int32_t lowLevels[maxVoices], indices[maxVoices];
        alignas (32) float crossfades[maxVoices];
        simd::storeInt (lowLevels, lowLevel);
        simd::storeInt (indices, index);
        simd::store (crossfades, simd::select (crossfade, levelFraction, F {}));

        // Each voice's four samples around its phase, then the cubic through them for all
        // the voices at once. Mostly every voice reads inside the frame and from the same
        // level pair: one set of frames serves them all.
        simd::Float4 rows[maxVoices];
        const int count = std::min (lanes, getNumVoices() - first);
        std::fill (rows + count, rows + lanes, simd::Float4 {});
        const I inside = (index >= 1) & (index + 2 < table->frameSize);
        const I sameLevel = lowLevel == lowLevels[0];
        if (simd::allOf ((inside & sameLevel) | ~active))
        {
            // A crossfade of 0 leaves the lower level's samples as they are.
            const auto& low = reader.framesOf (lowLevels[0]);
            if (simd::anyOf (crossfade & active))
            {
                const auto& high = reader.framesOf (lowLevels[0] + 1);
                for (int i = 0; i < count; ++i)
                {
                    const auto lowSamples = reader.samplesInside (low, indices[i]);
                    rows[i] = lowSamples + (reader.samplesInside (high, indices[i]) - lowSamples) * crossfades[i];
                }
            }
            else
            {
                for (int i = 0; i < count; ++i)
                    rows[i] = reader.samplesInside (low, indices[i]);
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
                rows[i] = reader.readSamples (indices[i], lowLevels[i], crossfades[i]);
        }

        F samples[4], weights[4];
        simd::transposeRows (rows, samples);
        Wavetable::catmullRomWeights (x - simd::toFloat (index), weights);
        return samples[0] * weights[0] + samples[1] * weights[1] + samples[2] * weights[2] + samples[3] * weights[3];
    });
}

void WavetableOscillator::renderValues (float* left, float* right, int n, const PhaseTrack& track, const float* positions,
                                       const float* warpAmounts, bool silent) noexcept
{
    if (! isPlayable())
    {
        setPosition (positions[n - 1]);
        setWarpAmount (warpAmounts[n - 1]);
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
    }
    else if (simd::useAvx2())
    {
        renderValuesAvx2 (left, right, n, track, positions, warpAmounts, silent);
    }
    else
    {
        renderValuesWith<simd::Float4> (left, right, n, track, positions, warpAmounts, silent);
    }
}

void WavetableOscillator::process (float& left, float& right) noexcept
{
    PhaseTrack track;
    if (isPlayable())
        advancePhases ({ *this, currentModulation(), track }, 1);
    renderValues (&left, &right, 1, track, &position, &warpAmount, false);
}

VYRN_TARGET_AVX2 void WavetableOscillator::renderValuesAvx2 (float* left, float* right, int n, const PhaseTrack& track,
                                                              const float* positions, const float* warpAmounts, bool silent) noexcept
{
    renderValuesWith<simd::Float8> (left, right, n, track, positions, warpAmounts, silent);
}
}
