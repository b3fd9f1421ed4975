#include "WavetableOscillator.h"

#if defined (__x86_64__)
 #include <immintrin.h>
#endif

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

// The samples of a chunk are worked out a few at a time: what they need on the way stays at
// hand beside the table's frames.
constexpr int blockSize = 16;

// Every sample's place across the frames: the frame at or before its position, the weights
// of the four frames around it, and the fraction beyond the frame (0: on the frame itself).
struct FrameTrack
{
    alignas (32) std::int32_t frames[blockSize];
    alignas (32) float weights[4][blockSize];
    alignas (32) float fractions[blockSize];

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

    // The end of the run of samples from start on that read the same frames with the same weights
    // in use: the four around the position, or the one at it.
    int endOfRun (int start, int length) const noexcept
    {
        const bool between = fractions[start] > 0.0f;
        int end = start + 1;
        while (end < length && frames[end] == frames[start] && (fractions[end] > 0.0f) == between)
            ++end;
        return end;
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
    alignas (32) std::int32_t indices[UnisonCore::maxVoices];         // of the second of the four samples
    alignas (32) std::int32_t sharedIndices[UnisonCore::maxVoices];   // the same, kept inside the frame
    alignas (32) std::int32_t lowLevels[UnisonCore::maxVoices];
    alignas (32) float crossfades[UnisonCore::maxVoices];             // toward the next level; 0 reads the lower alone
    alignas (32) float fractions[UnisonCore::maxVoices];              // beyond the second sample
    alignas (32) std::int32_t strays[UnisonCore::maxVoices];          // set: read one by one

    // Each voice's four samples, in the order transposeWithinFours takes them: with eight lanes
    // voice v beside voice v + 4.
    alignas (32) simd::Float4 samples[UnisonCore::maxVoices];

    template <int lanes>
    static constexpr int slotOf (int voice) noexcept { return lanes == 8 ? (voice & 3) * 2 + (voice >> 2) : voice; }
};

// The samples of the stray voices of the group from voice first on, one by one: each from its
// own level pair, across the cycle's end where it reads there.
template <typename F>
__attribute__ ((noinline)) void readStrays (Wavetable::Reader& reader, const FrameTrack& frameTrack, VoiceReads* reads, int blockLength,
                                            int first) noexcept
{
    for (int k = 0; k < blockLength; ++k)
    {
        auto& read = reads[k];
        if (int strays = simd::laneBits (simd::loadInt<simd::IntOf<F>> (read.strays + first)); strays != 0)
        {
            reader.setFrame (frameTrack.frames[k]);
            reader.setFrameWeights (simd::Float4 { frameTrack.weights[0][k], frameTrack.weights[1][k], frameTrack.weights[2][k],
                                                   frameTrack.weights[3][k] }, frameTrack.fractions[k] > 0.0f);
            for (; strays != 0; strays &= strays - 1)
            {
                const int v = first + __builtin_ctz ((unsigned) strays);
                read.samples[first + VoiceReads::slotOf<simd::lanesOf<F>> (v - first)] = reader.readSamples (read.indices[v], read.lowLevels[v],
                                                                                                           read.crossfades[v]);
            }
        }
    }
}

#if defined (__x86_64__)
// The four samples from index - 1 of one frame, for voice a in the low half and voice b in the high half.
VYRN_TARGET_AVX2 VYRN_ALWAYS_INLINE __m256 pairAt (const float* frame, int a, int b) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (frame + a - 1)), _mm_loadu_ps (frame + b - 1), 1);
}

// Those samples of one level across the four frames around the position.
template <bool between>
VYRN_TARGET_AVX2 VYRN_ALWAYS_INLINE __m256 pairSamplesOf (const Wavetable::Reader::LevelFrames& frames, const __m256 (&weights)[4], int a,
                                                           int b) noexcept
{
    if constexpr (between)
    {
        const __m256 sum = _mm256_fmadd_ps (weights[1], pairAt (frames[1], a, b), _mm256_mul_ps (weights[0], pairAt (frames[0], a, b)));
        return _mm256_fmadd_ps (weights[3], pairAt (frames[3], a, b), _mm256_fmadd_ps (weights[2], pairAt (frames[2], a, b), sum));
    }
    else
    {
        return pairAt (frames[1], a, b);
    }
}

// Voices j and j + 4 of one sample: of the lower level alone, or crossfaded toward the next.
template <int j, bool between, bool crossfading>
VYRN_TARGET_AVX2 VYRN_ALWAYS_INLINE void readVoicePair (const Wavetable::Reader::LevelFrames& low, const Wavetable::Reader::LevelFrames& high,
                                                       const __m256 (&weights)[4], VoiceReads& read) noexcept
{
    const int a = read.sharedIndices[j], b = read.sharedIndices[j + 4];
    __m256 samples = pairSamplesOf<between> (low, weights, a, b);
    if constexpr (crossfading)
    {
        const __m256 fades = _mm256_permute_ps (_mm256_load_ps (read.crossfades), j * 0x55);
        samples = _mm256_fmadd_ps (_mm256_sub_ps (pairSamplesOf<between> (high, weights, a, b), samples), fades, samples);
    }
    _mm256_store_ps ((float*) (read.samples + 2 * j), samples);
}

// All eight voices of a run of samples that read one level pair, with AVX2: voices v and v + 4
// side by side, which halves the multiply-adds.
template <bool between, bool crossfading>
VYRN_TARGET_AVX2 void readVoicePairs (const Wavetable::Reader::LevelFrames& lowFrames, const Wavetable::Reader::LevelFrames& highFrames,
                                      const FrameTrack& frameTrack, VoiceReads* reads, int runStart, int runEnd) noexcept
{
    const Wavetable::Reader::LevelFrames low = lowFrames, high = highFrames;
    for (int i = runStart; i < runEnd; ++i)
    {
        const __m256 weights[4] { _mm256_broadcast_ss (&frameTrack.weights[0][i]), _mm256_broadcast_ss (&frameTrack.weights[1][i]),
                                  _mm256_broadcast_ss (&frameTrack.weights[2][i]), _mm256_broadcast_ss (&frameTrack.weights[3][i]) };
        readVoicePair<0, between, crossfading> (low, high, weights, reads[i]);
        readVoicePair<1, between, crossfading> (low, high, weights, reads[i]);
        readVoicePair<2, between, crossfading> (low, high, weights, reads[i]);
        readVoicePair<3, between, crossfading> (low, high, weights, reads[i]);
    }
}
#endif

// The voices first..first+count-1 of a run of samples that read together, from the frames of a
// level pair: of the lower level alone, or crossfaded toward the higher (a crossfade of 0 leaves
// the lower level's samples as they are); between: across the four frames around the position,
// not the one frame at it.
template <int lanes, bool between, bool crossfading>
VYRN_ALWAYS_INLINE void readTogether (const Wavetable::Reader::LevelFrames& low, const Wavetable::Reader::LevelFrames& high,
                                      const FrameTrack& frameTrack, VoiceReads* reads, int runStart, int runEnd, int first, int count) noexcept
{
    using simd::Float4;

   #if defined (__x86_64__)
    if constexpr (lanes == 8)
    {
        if (count == lanes)
        {
            readVoicePairs<between, crossfading> (low, high, frameTrack, reads, runStart, runEnd);
            return;
        }
    }
   #endif

    const float* const low0 = low[0], * const low1 = low[1], * const low2 = low[2], * const low3 = low[3];
    const float* const high0 = high[0], * const high1 = high[1], * const high2 = high[2], * const high3 = high[3];
    for (int k = runStart; k < runEnd; ++k)
    {
        const Float4 w0 = frameTrack.weight (0, k), w1 = frameTrack.weight (1, k), w2 = frameTrack.weight (2, k), w3 = frameTrack.weight (3, k);
        auto samplesOf = [&] (const float* f0, const float* f1, const float* f2, const float* f3, int index) __attribute__ ((always_inline))
        {
            if constexpr (between)
                return w0 * simd::load<Float4> (f0 + index - 1) + w1 * simd::load<Float4> (f1 + index - 1)
                     + w2 * simd::load<Float4> (f2 + index - 1) + w3 * simd::load<Float4> (f3 + index - 1);
            else
                return simd::load<Float4> (f1 + index - 1);
        };

        auto& read = reads[k];
        for (int v = 0; v < count; ++v)
        {
            const int index = read.sharedIndices[first + v];
            Float4 voiceSamples = samplesOf (low0, low1, low2, low3, index);
            if constexpr (crossfading)
                voiceSamples += (samplesOf (high0, high1, high2, high3, index) - voiceSamples) * read.crossfades[first + v];
            read.samples[first + VoiceReads::slotOf<lanes> (v)] = voiceSamples;
        }
    }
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

    // The read phases by the warp (0 up to 1, or beyond 1 where rounding takes them there: the
    // reads wrap) of samples begin..end-1, for use (i, group, readPhase, active). The sync phases
    // move on here, also while the output is not needed. Unwarped, the amount changes nothing.
    auto forEachReadPhase = [&] (int begin, int end, auto use) __attribute__ ((always_inline))
    {
        auto run = [&] (auto readPhaseOf, auto warped) __attribute__ ((always_inline))
        {
            for (int i = begin; i < end; ++i)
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
                setWarpAmount (warpAmounts[end - 1]);
                break;
        }
    };

    if (silent)
    {
        forEachReadPhase (0, n, [] (int, int, F, I) {});
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        return;
    }

    const auto topLevel = simd::broadcast<F> (numLevels >= 2 && sampleRate > 0.0 ? (float) (numLevels - 1) : 0.0f);
    const I lastInsideIndex = I {} + (frameSize - 3);
    Wavetable::Reader reader (*table);

    for (int blockStart = 0; blockStart < n; blockStart += blockSize)
    {
        const int blockLength = std::min (blockSize, n - blockStart);
        FrameTrack frameTrack;
        frameTrack.track<F> (table->numFrames, positions + blockStart, blockLength);

        // Where each voice reads: its level pair and the crossfade between them, its sample index
        // and the fraction beyond it. The level is worked out from each voice's increment in octaves.
        // Mostly every voice of a group reads inside the frame and from the level pair its first
        // voice reads at the block's start: one set of frames serves them all. The others (strays)
        // are read again afterwards, one by one; until then they read inside the frame like the rest.
        VoiceReads reads[blockSize];
        I blockLevels[(size_t) groups] {}, strayLanes[(size_t) groups] {}, crossfadingLanes[(size_t) groups] {};
        forEachReadPhase (blockStart, blockStart + blockLength, [&] (int i, int g, F readPhase, I active) __attribute__ ((always_inline))
        {
            const int first = g * lanes;
            auto& read = reads[i - blockStart];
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
            simd::store (read.fractions + first, x - simd::toFloat (index));
            simd::store (read.crossfades + first, simd::fromBits (simd::bitsOf (levelFraction) & crossfade));
            simd::storeInt (read.indices + first, index);
            simd::storeInt (read.lowLevels + first, lowLevel);

            if (i == blockStart)
                blockLevels[g] = I {} + lowLevel[0];
            const I inside = (index > 0) & (index <= lastInsideIndex);
            const I stray = ~(inside & (lowLevel == blockLevels[g])) & active;
            simd::storeInt (read.sharedIndices + first, (index & inside) | ((I {} + 1) & ~inside));
            simd::storeInt (read.strays + first, stray);
            strayLanes[g] |= stray;
            crossfadingLanes[g] |= crossfade & active & ~stray;
        });

        // Each voice's four samples around its phase, across the frames around each sample's
        // position: of one level, or crossfaded toward the next (a crossfade of 0 leaves the lower
        // level's samples as they are, so a group crossfades all through the block where any of
        // its voices does). The frames are looked up once for each run of samples that share them.
        for (int runStart = 0, runEnd = 0; runStart < blockLength; runStart = runEnd)
        {
            runEnd = frameTrack.endOfRun (runStart, blockLength);
            const bool betweenFrames = frameTrack.fractions[runStart] > 0.0f;
            reader.setFrame (frameTrack.frames[runStart]);
            for (int g = 0; g < usedGroups; ++g)
            {
                const int first = g * lanes;
                const int count = std::min (lanes, voiceCount - first);
                const bool crossfading = simd::anyOf (crossfadingLanes[g]);
                const int lowLevel = blockLevels[g][0];
                const auto& low = reader.framesOf (lowLevel);
                const auto& high = reader.framesOf (crossfading ? lowLevel + 1 : lowLevel);
                if (betweenFrames)
                {
                    if (crossfading)
                        readTogether<lanes, true, true> (low, high, frameTrack, reads, runStart, runEnd, first, count);
                    else
                        readTogether<lanes, true, false> (low, high, frameTrack, reads, runStart, runEnd, first, count);
                }
                else
                {
                    if (crossfading)
                        readTogether<lanes, false, true> (low, high, frameTrack, reads, runStart, runEnd, first, count);
                    else
                        readTogether<lanes, false, false> (low, high, frameTrack, reads, runStart, runEnd, first, count);
                }
            }
        }

        // Then the strays, one by one.
        for (int g = 0; g < usedGroups; ++g)
            if (simd::anyOf (strayLanes[g]))
                readStrays<F> (reader, frameTrack, reads, blockLength, g * lanes);

        // Silent voices' lanes only have to come out finite.
        if (voiceCount % lanes != 0)
            for (int k = 0; k < blockLength; ++k)
                for (int v = voiceCount % lanes; v < lanes; ++v)
                    reads[k].samples[(usedGroups - 1) * lanes + VoiceReads::slotOf<lanes> (v)] = Float4 {};

        // The cubic through each voice's four samples, for all the voices of a group at once.
        sumLanes<F> (left + blockStart, right + blockStart, blockLength, [&] (int k, int first, I) __attribute__ ((always_inline)) -> F
        {
            const float* rows = (const float*) (reads[k].samples + first);
            F columns[4];
            simd::transposeWithinFours ({ simd::load<F> (rows), simd::load<F> (rows + lanes), simd::load<F> (rows + 2 * lanes),
                                   simd::load<F> (rows + 3 * lanes) }, columns);
            return simd::catmullRom (columns[0], columns[1], columns[2], columns[3], simd::load<F> (reads[k].fractions + first));
        });
    }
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
