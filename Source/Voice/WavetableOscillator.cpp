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

// Every sample's place across the frames: the frame at or before its position, the weights
// of the four frames around it, and the fraction beyond the frame (0: on the frame itself).
struct FrameTrack
{
    alignas (32) std::int32_t frames[maxChunkSize];
    alignas (32) float weights[4][maxChunkSize];
    alignas (32) float fractions[maxChunkSize];

    // From n positions as setPosition takes them, as many at a time as F holds.
    template <typename F>
    VYRN_ALWAYS_INLINE void track (int numFrames, const float* positions, int n) noexcept
    {
        auto trackFrom = [&] (int i, auto position) __attribute__ ((always_inline))
        {
            using V = decltype (position);
            // Not a number reads as 0 (the comparisons fail), anything else is clamped.
            const V p = simd::min (simd::max (position, simd::broadcast<V> (0.0f)), simd::broadcast<V> (1.0f));
            V fraction, frameWeights[4];
            simd::storeInt (frames + i, Wavetable::frameAt (numFrames, p, fraction));
            simd::store (fractions + i, fraction);
            Wavetable::catmullRomWeights (fraction, frameWeights);
            for (int k = 0; k < 4; ++k)
                simd::store (weights[k] + i, frameWeights[k]);
        };

        int i = 0;
        for (; i + simd::lanesOf<F> <= n; i += simd::lanesOf<F>)
            trackFrom (i, simd::load<F> (positions + i));
        for (; i < n; ++i)
            trackFrom (i, positions[i]);
    }

    // Weight k of sample i, in every lane.
    VYRN_ALWAYS_INLINE simd::Float4 weight (int k, int i) const noexcept
    {
        const float w = weights[k][i];
        return simd::Float4 { w, w, w, w };
    }
};

// Where the voices read in one sample, and the four samples each reads there.
struct VoiceReads
{
    // How the voices of one group (as many as a vector holds) read.
    enum Kind : std::int32_t
    {
        apart,      // from level pairs of their own, or across the cycle's end
        oneLevel,   // inside the frames of one level
        twoLevels   // inside the frames of one level pair, crossfaded
    };

    alignas (32) std::int32_t indices[UnisonCore::maxVoices];   // of the second of the four samples
    alignas (32) std::int32_t lowLevels[UnisonCore::maxVoices];
    alignas (32) float crossfades[UnisonCore::maxVoices];       // toward the next level; 0 reads the lower alone
    alignas (32) float fractions[UnisonCore::maxVoices];        // beyond the second sample
    Kind kinds[UnisonCore::maxVoices / 4];

    // Each voice's four samples, in the order transposeRows takes them: with eight lanes
    // voice v beside voice v + 4.
    alignas (32) simd::Float4 samples[UnisonCore::maxVoices];

    template <int lanes>
    static constexpr int slotOf (int voice) noexcept { return lanes == 8 ? (voice & 3) * 2 + (voice >> 2) : voice; }
};

// The samples of count voices of a group that read apart, one by one.
template <int lanes>
__attribute__ ((noinline)) void readApart (const Wavetable::Reader& reader, const std::int32_t* indices, const std::int32_t* lowLevels,
                                           const float* crossfades, int count, simd::Float4* samples) noexcept
{
    for (int v = 0; v < count; ++v)
        samples[VoiceReads::slotOf<lanes> (v)] = reader.readSamples (indices[v], lowLevels[v], crossfades[v]);
}
}

template <typename F>
VYRN_ALWAYS_INLINE void WavetableOscillator::renderValuesWith (float* left, float* right, int n, const PhaseTrack& track,
                                                               const float* positions, const float* warpAmounts, bool silent) noexcept
{
    using I = simd::IntOf<F>;
    using simd::Float4;
    constexpr int lanes = simd::lanesOf<F>;
    constexpr int groups = maxVoices / lanes;

    const int voiceCount = getNumVoices();
    const int usedGroups = (voiceCount + lanes - 1) / lanes;
    const int numLevels = table->numLevels;
    const int frameSize = table->frameSize;
    setPosition (positions[n - 1]);

    // The level read is log2 (mipFactor x frameSize x increment) + 1, at most the last level;
    // 0 for a table without levels to choose or before a sample rate is known. The warp moves
    // only under modulation: its consequences are worked out again only when it does.
    Warp warp (warpMode, warpAmount);
    auto levelOffsetOf = [frameSize] (const Warp& w) { return simd::log2 (w.mipFactor * (float) frameSize) + 1.0f; };
    float levelOffset = levelOffsetOf (warp);
    auto takeWarpAmount = [&] (int i) __attribute__ ((always_inline))
    {
        if (warpAmounts[i] == warpAmount)
            return;

        const float previousWarpAmount = warpAmount;
        setWarpAmount (warpAmounts[i]);
        if (warpAmount != previousWarpAmount)
        {
            warp = Warp (warpMode, warpAmount);
            levelOffset = levelOffsetOf (warp);
        }
    };

    // Each sample's read phases by the warp (0 up to 1, or beyond 1 where rounding takes them
    // there: the reads wrap), for use (i, group, readPhase, active). The sync phases move on
    // here, also while the output is not needed. Unwarped, the amount changes nothing.
    auto forEachReadPhase = [&] (auto use) __attribute__ ((always_inline))
    {
        auto run = [&] (auto readPhaseOf, auto warped) __attribute__ ((always_inline))
        {
            for (int i = 0; i < n; ++i)
            {
                if constexpr (decltype (warped)::value)
                    takeWarpAmount (i);
                for (int g = 0; g < groups && g * lanes < voiceCount; ++g)
                {
                    const int first = g * lanes;
                    const I active = simd::laneIndices<I> (first) < voiceCount;
                    use (i, g, readPhaseOf (first, simd::load<F> (track.phases[i] + first), simd::load<F> (track.increments[i] + first), active),
                         active);
                }
            }
        };

        switch (warpMode)
        {
            case warpBend:
                run ([&] (int, F t, F, I) __attribute__ ((always_inline))
                {
                    return simd::select (t < warp.bendKnee, 0.5f * t / warp.bendFirstHalf, 0.5f + 0.5f * (t - warp.bendKnee) / warp.bendSecondHalf);
                }, std::true_type {});
                break;
            case warpSync:
                run ([&] (int first, F t, F dt, I active) __attribute__ ((always_inline))
                {
                    const F readPhase = simd::load<F> (syncPhase + first);
                    const F advanced = simd::select (t + dt >= 1.0f, F {}, simd::fractionOf (readPhase + warp.syncRatio * dt));
                    simd::store<F> (syncPhase + first, simd::select (active, advanced, readPhase));
                    return readPhase;
                }, std::true_type {});
                break;
            case warpMirror:
                run ([&] (int, F t, F, I) __attribute__ ((always_inline))
                {
                    const F fold = simd::select (t < 0.5f, 2.0f * t, 2.0f - 2.0f * t);
                    return t + (fold - t) * warp.mirror;
                }, std::true_type {});
                break;
            default:
                run ([] (int, F t, F, I) __attribute__ ((always_inline)) { return t; }, std::false_type {});
                setWarpAmount (warpAmounts[n - 1]);
                break;
        }
    };

    if (silent)
    {
        forEachReadPhase ([] (int, int, F, I) {});
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        return;
    }

    // Where each voice reads: its level pair and the crossfade between them, its sample index
    // and the fraction beyond it. The level is worked out from each voice's increment in octaves.
    FrameTrack frameTrack;
    frameTrack.track<F> (table->numFrames, positions, n);
    VoiceReads reads[maxChunkSize];
    const auto topLevel = simd::broadcast<F> (numLevels >= 2 && sampleRate > 0.0 ? (float) (numLevels - 1) : 0.0f);
    const I lastInsideIndex = I {} + (frameSize - 3);
    forEachReadPhase ([&] (int i, int g, F readPhase, I active) __attribute__ ((always_inline))
    {
        const int first = g * lanes;
        const F octaves = simd::load<F> (track.incrementOctaves[i] + first) + levelOffset;
        // Not a number, like any level below 0, reads level 0.
        const F cappedOctaves = topLevel < octaves ? topLevel : octaves;
        const F level = cappedOctaves > 0.0f ? cappedOctaves : F {};
        const I lowLevel = simd::truncate (level);
        const F levelFraction = level - simd::toFloat (lowLevel);
        // The last level (the only one without a next) is only ever read with a fraction of 0.
        const I crossfade = levelFraction >= 1.0e-4f;

        const F x = readPhase * (float) frameSize;
        const I index = simd::truncate (x);
        simd::storeInt (reads[i].indices + first, index);
        simd::storeInt (reads[i].lowLevels + first, lowLevel);
        simd::store (reads[i].crossfades + first, simd::fromBits (simd::bitsOf (levelFraction) & crossfade));
        simd::store (reads[i].fractions + first, x - simd::toFloat (index));

        // Mostly every voice reads inside the frame and from the same level pair: one set of
        // frames serves them all.
        const I inside = (index > 0) & (index <= lastInsideIndex);
        const bool together = simd::allOf ((inside & (lowLevel == lowLevel[0])) | ~active);
        reads[i].kinds[g] = ! together ? VoiceReads::apart
                          : simd::anyOf (crossfade & active) ? VoiceReads::twoLevels : VoiceReads::oneLevel;
    });

    // Each voice's four samples around its phase, across the frames around each sample's
    // position: of one level, or crossfaded toward the next (a crossfade of 0 leaves the lower
    // level's samples as they are). Mostly the frames stay the same from sample to sample: they
    // are looked up once for each run of samples that share them.
    Wavetable::Reader reader (*table);
    for (int runStart = 0, runEnd = 0; runStart < n; runStart = runEnd)
    {
        const int frame = frameTrack.frames[runStart];
        const bool betweenFrames = frameTrack.fractions[runStart] > 0.0f;
        auto sharesFrames = [&] (int i) __attribute__ ((always_inline))
        {
            for (int g = 0; g < groups; ++g)
                if (reads[i].kinds[g] != reads[runStart].kinds[g] || reads[i].lowLevels[g * lanes] != reads[runStart].lowLevels[g * lanes])
                    return false;
            return frameTrack.frames[i] == frame && (frameTrack.fractions[i] > 0.0f) == betweenFrames;
        };
        for (runEnd = runStart + 1; runEnd < n && sharesFrames (runEnd); ++runEnd) {}

        reader.setFrame (frame);
        for (int g = 0; g < groups && g * lanes < voiceCount; ++g)
        {
            const int first = g * lanes;
            const int count = std::min (lanes, voiceCount - first);
            const auto kind = reads[runStart].kinds[g];

            if (kind == VoiceReads::apart)
            {
                for (int i = runStart; i < runEnd; ++i)
                {
                    reader.setFrameWeights (Float4 { frameTrack.weights[0][i], frameTrack.weights[1][i], frameTrack.weights[2][i],
                                                     frameTrack.weights[3][i] }, betweenFrames);
                    readApart<lanes> (reader, reads[i].indices + first, reads[i].lowLevels + first, reads[i].crossfades + first, count,
                                      reads[i].samples + first);
                }
                continue;
            }

            const int lowLevel = reads[runStart].lowLevels[first];
            const auto& lowFrames = reader.framesOf (lowLevel);
            const auto& highFrames = reader.framesOf (kind == VoiceReads::twoLevels ? lowLevel + 1 : lowLevel);
            const float* const low0 = lowFrames[0], * const low1 = lowFrames[1], * const low2 = lowFrames[2], * const low3 = lowFrames[3];
            const float* const high0 = highFrames[0], * const high1 = highFrames[1], * const high2 = highFrames[2], * const high3 = highFrames[3];

            auto readTogether = [&] (auto between, auto crossfading) __attribute__ ((always_inline))
            {
                for (int i = runStart; i < runEnd; ++i)
                {
                    const Float4 w0 = frameTrack.weight (0, i), w1 = frameTrack.weight (1, i), w2 = frameTrack.weight (2, i), w3 = frameTrack.weight (3, i);
                    const std::int32_t* indices = reads[i].indices + first;
                    const float* crossfades = reads[i].crossfades + first;
                    Float4* samples = reads[i].samples + first;

                    auto samplesOf = [&] (const float* f0, const float* f1, const float* f2, const float* f3, int index) __attribute__ ((always_inline))
                    {
                        if constexpr (decltype (between)::value)
                            return w0 * simd::load<Float4> (f0 + index - 1) + w1 * simd::load<Float4> (f1 + index - 1)
                                 + w2 * simd::load<Float4> (f2 + index - 1) + w3 * simd::load<Float4> (f3 + index - 1);
                        else
                            return simd::load<Float4> (f1 + index - 1);
                    };
                    auto readVoice = [&] (int v) __attribute__ ((always_inline))
                    {
                        Float4 voiceSamples = samplesOf (low0, low1, low2, low3, indices[v]);
                        if constexpr (decltype (crossfading)::value)
                            voiceSamples += (samplesOf (high0, high1, high2, high3, indices[v]) - voiceSamples) * crossfades[v];
                        samples[VoiceReads::slotOf<lanes> (v)] = voiceSamples;
                    };

                    if (count == lanes)
                    {
                        #pragma GCC unroll 8
                        for (int v = 0; v < lanes; ++v)
                            readVoice (v);
                    }
                    else
                    {
                        for (int v = 0; v < count; ++v)
                            readVoice (v);
                    }
                }
            };

            if (betweenFrames)
            {
                if (kind == VoiceReads::twoLevels)
                    readTogether (std::true_type {}, std::true_type {});
                else
                    readTogether (std::true_type {}, std::false_type {});
            }
            else
            {
                if (kind == VoiceReads::twoLevels)
                    readTogether (std::false_type {}, std::true_type {});
                else
                    readTogether (std::false_type {}, std::false_type {});
            }
        }
    }

    // Silent voices' lanes only have to come out finite.
    if (voiceCount % lanes != 0)
        for (int i = 0; i < n; ++i)
            for (int v = voiceCount % lanes; v < lanes; ++v)
                reads[i].samples[(usedGroups - 1) * lanes + VoiceReads::slotOf<lanes> (v)] = Float4 {};

    // The cubic through each voice's four samples, for all the voices of a group at once.
    int sample = 0;
    renderLanes<F> (left, right, n, track, [&] (int i) { sample = i; }, [&] (int first, F, F, I) __attribute__ ((always_inline)) -> F
    {
        const float* rows = (const float*) (reads[sample].samples + first);
        F columns[4];
        simd::transposeRows ({ simd::load<F> (rows), simd::load<F> (rows + lanes), simd::load<F> (rows + 2 * lanes),
                               simd::load<F> (rows + 3 * lanes) }, columns);
        return Wavetable::catmullRom (columns[0], columns[1], columns[2], columns[3], simd::load<F> (reads[sample].fractions + first));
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
