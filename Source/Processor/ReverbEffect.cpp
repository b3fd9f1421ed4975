#include "ReverbEffect.h"

#include "EffectDsp.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
namespace
{
// Lengths at 44100 Hz; the right side is 23 samples longer so the two sides decorrelate.
constexpr std::array<int, ReverbEffect::numCombs> combLengths { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array<float, ReverbEffect::numCombs> combLfoRates { 0.081f, 0.113f, 0.127f, 0.157f, 0.179f, 0.199f, 0.229f, 0.251f };
constexpr std::array<int, ReverbEffect::numAllpasses> allpassLengths { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr float rightLfoRateFactor = 1.07f;
constexpr float rightLfoPhaseOffset = 0.37f;
constexpr double tuningRate = 44100.0;

int scaledLength (int length, double scale) noexcept
{
    return (int) ((double) length * scale);
}

// Circular copies between a line, from `start` on, and a run of samples. A run longer than
// the line leaves only its last samples in it.
void copyIntoLine (std::vector<float>& line, int start, const float* source, int n) noexcept
{
    const int size = (int) line.size();
    if (n > size)
    {
        start = (start + n - size) % size;
        source += n - size;
        n = size;
    }
    const int first = juce::jmin (n, size - start);
    std::copy (source, source + first, line.begin() + start);
    std::copy (source + first, source + n, line.begin());
}

// n is at most the line's length.
void copyFromLine (const std::vector<float>& line, int start, float* target, int n) noexcept
{
    const int first = juce::jmin (n, (int) line.size() - start);
    std::copy (line.begin() + start, line.begin() + start + first, target);
    std::copy (line.begin(), line.begin() + (n - first), target + first);
}

// The chunk the reverb's stages pass between them; its scratch lines live on the stack.
constexpr int chunkSize = 256;

using EffectDsp::Float4;
using EffectDsp::Float8;

// The sixteen combs side by side, a group of lanes after another: the left side's eight combs,
// then the right side's. Each lane does what CombFilter::process does, its LFO's sine stepped
// from an anchor (EffectDsp::SlowSine); the state is taken from the combs for one block and
// handed back after it.
template <typename F>
class CombBank
{
public:
    using Combs = std::array<ReverbEffect::CombFilter, ReverbEffect::numCombs>;

    CombBank (Combs& left, Combs& right) noexcept
    {
        for (size_t k = 0; k < combs.size(); ++k)
            combs[k] = k < left.size() ? &left[k] : &right[k - left.size()];

        for (size_t g = 0; g < groups.size(); ++g)
        {
            auto& group = groups[g];
            for (int lane = 0; lane < lanes; ++lane)
            {
                auto& comb = *combs[(size_t) lanes * g + (size_t) lane];
                group.lines[lane] = comb.buffer.data();
                group.phase[lane] = comb.lfoPhase;
                group.increment[lane] = comb.lfoIncrement;
                group.wrapFrom[lane] = comb.lfoWrapFrom;
                group.delay[lane] = comb.delaySamples;
                group.size[lane] = (float) comb.bufferSize;
                group.state[lane] = comb.filterState;
                group.feedback[lane] = comb.feedback;
                group.keep[lane] = 1.0f - comb.damping;
                group.hold[lane] = 1.0f - group.keep[lane];
                group.writeIndex[lane] = comb.writeIndex;
                group.sizeInt[lane] = comb.bufferSize;
            }
        }
    }

    // Runs n (at most chunkSize) samples of each side's comb input through that side's eight
    // combs; each sum adds the eight outputs in comb order.
    VYRN_ALWAYS_INLINE void process (const float* inputLeft, const float* inputRight, float* sumLeft, float* sumRight, int n) noexcept
    {
        std::fill (sumLeft, sumLeft + n, 0.0f);
        std::fill (sumRight, sumRight + n, 0.0f);

        // A local copy, so that the compiler need not reload the state after every store to a line.
        auto local = groups;

        // First every step's delays, which need no audio; the groups' LFO chains run side by
        // side, in locals the compiler can keep in registers.
        F delays[(size_t) numGroups][chunkSize];
        F phases[(size_t) numGroups];
        EffectDsp::SlowSine<F> sines[(size_t) numGroups];
        for (int g = 0; g < numGroups; ++g)
            phases[g] = local[(size_t) g].phase;

        for (int start = 0; start < n; start += anchorInterval)
        {
            #pragma GCC unroll 4
            for (int g = 0; g < numGroups; ++g)
                sines[g].anchor (phases[g]);

            for (int i = start; i < juce::jmin (n, start + anchorInterval); ++i)
            {
                #pragma GCC unroll 4
                for (int g = 0; g < numGroups; ++g)
                {
                    phases[g] = EffectDsp::advancePhase (phases[g], local[(size_t) g].increment, local[(size_t) g].wrapFrom);
                    // Unfused, as SlowSine's own products: the read positions must not move with the instruction set.
                    delays[g][i] = EffectDsp::unfused (1.5f * sines[g] (phases[g])) + local[(size_t) g].delay;
                }
            }
        }

        for (int g = 0; g < numGroups; ++g)
            local[(size_t) g].phase = phases[g];

        auto run = [&] (int g, int i, int count) __attribute__ ((always_inline))
        {
            const bool left = g < numGroups / 2;
            const float* input = (left ? inputLeft : inputRight) + i;
            float* sum = (left ? sumLeft : sumRight) + i;
            auto& group = local[(size_t) g];
            if (count < lanes || ! tryStepsAtOnce (group, delays[g] + i, input, sum))
                for (int j = 0; j < count; ++j)
                    step (group, delays[g][i + j], input[j], sum[j]);
        };

        // A group at a time through the chunk, which adds into its side's sums after the groups
        // before it: each sum in comb order.
        for (int g = 0; g < numGroups; ++g)
            for (int i = 0; i < n; i += lanes)
                run (g, i, juce::jmin (lanes, n - i));

        groups = local;
    }

    void storeState() const noexcept
    {
        for (size_t g = 0; g < groups.size(); ++g)
            for (int lane = 0; lane < lanes; ++lane)
            {
                auto& comb = *combs[(size_t) lanes * g + (size_t) lane];
                comb.lfoPhase = groups[g].phase[lane];
                comb.filterState = groups[g].state[lane];
                comb.writeIndex = groups[g].writeIndex[lane];
            }
    }

private:
    using I = simd::IntOf<F>;
    static constexpr int lanes = simd::lanesOf<F>;
    static constexpr int numGroups = 2 * ReverbEffect::numCombs / lanes;

    // The LFOs move at most 1e-5 of a cycle per sample, so 32 samples from their anchor the
    // sines' Taylor steps are still exact to single precision.
    static constexpr int anchorInterval = 32;

    struct Group
    {
        float* lines[(size_t) lanes] {};
        F phase {}, increment {}, wrapFrom {}, delay {}, size {}, state {}, feedback {}, keep {}, hold {};
        I writeIndex {}, sizeInt {};
    };

    // One sample, each lane reading and writing its own line.
    static VYRN_ALWAYS_INLINE void step (Group& group, F delays, float input, float& sum) noexcept
    {
        const F position = EffectDsp::readPositions (group.writeIndex, delays, group.size);
        const I index = simd::truncate (position);
        const F fraction = position - simd::toFloat (index);
        const I next = EffectDsp::wrapToZero (index + 1, group.sizeInt);

        F a {}, b {};
        for (int lane = 0; lane < lanes; ++lane)
        {
            a[lane] = group.lines[lane][index[lane]];
            b[lane] = group.lines[lane][next[lane]];
        }
        const F y = a + (b - a) * fraction;

        const F written = nextWrite (group, y, simd::broadcast<F> (input));
        for (int lane = 0; lane < lanes; ++lane)
        {
            group.lines[lane][group.writeIndex[lane]] = written[lane];
            sum += y[lane];
        }

        group.writeIndex = EffectDsp::wrapToZero (group.writeIndex + 1, group.sizeInt);
    }

    // The damping filter takes the comb's output; returns what goes into the line.
    static VYRN_ALWAYS_INLINE F nextWrite (Group& group, F y, F input) noexcept
    {
        if constexpr (lanes == 8)
            // The same step multiplied out, so that with fused multiply-adds the state's chain
            // from one sample to the next is a single one.
            group.state = group.state * group.hold + EffectDsp::unfused (y * group.keep);
        else
            group.state = group.state + (y - group.state) * group.keep;
        return group.state * group.feedback + input;
    }

    // As many samples as there are lanes at once: each comb's reads and writes a vector per comb
    // (a lane per step), the damping filters a vector per step (a lane per comb), turned between
    // the two orders. Leaves the group as it was and returns false when a step would read what
    // an earlier one writes, which only lines a few samples long do.
    static VYRN_ALWAYS_INLINE bool tryStepsAtOnce (Group& group, const F* delays, const float* input, float* sum) noexcept
    {
        F fractions[(size_t) lanes];
        const F firstPosition = EffectDsp::readPositions (group.writeIndex, delays[0], group.size);
        const I firstIndex = simd::truncate (firstPosition);
        fractions[0] = firstPosition - simd::toFloat (firstIndex);

        // Step j must read from firstIndex + j. Its fraction is then its position, writeIndex + j
        // wrapped as the first step's, less its delay and less firstIndex + j: the whole numbers
        // make the same base for every step, and base - delay is exact. In 0..1 it is the
        // fraction step j would find; outside it the step reads elsewhere.
        const F base = (firstPosition + delays[0]) - simd::toFloat (firstIndex);
        I fits = ~I {};
        for (int j = 1; j < lanes; ++j)
        {
            fractions[j] = base - delays[j];
            fits &= (fractions[j] >= 0.0f) & (fractions[j] < 1.0f);
        }

        // Step j reads firstIndex + j and the sample after it, and writes writeIndex + j: an
        // earlier step's write is read only when the reads start up to `lanes` samples before
        // the first write.
        const I lastRead = firstIndex + lanes;
        fits &= (lastRead < group.sizeInt) & (group.writeIndex + (lanes - 1) < group.sizeInt);
        fits &= (firstIndex >= group.writeIndex) | (lastRead < group.writeIndex);

        F a[(size_t) lanes], b[(size_t) lanes];
        if (simd::allOf (fits))
        {
            // Every comb reads its pairs in a row, from whole vectors.
            EffectDsp::transpose (fractions);
            for (int c = 0; c < lanes; ++c)
            {
                a[c] = simd::load<F> (group.lines[c] + firstIndex[c]);
                b[c] = simd::load<F> (group.lines[c] + firstIndex[c] + 1);
            }
        }
        else if (! readCombByComb (group, delays, fractions, a, b))
        {
            return false;
        }

        finishSteps (group, a, b, fractions, input, sum);
        return true;
    }

    // Every step's own read position, as step() finds it: the pairs from whole vectors for the
    // combs whose reads lie in a row clear of the line's end, one by one for the others. Returns
    // false when a step would read what an earlier one writes.
    static VYRN_ALWAYS_INLINE bool readCombByComb (const Group& group, const F* delays, F (&fractions)[(size_t) lanes],
                                                   F (&a)[(size_t) lanes], F (&b)[(size_t) lanes]) noexcept
    {
        I indices[(size_t) lanes], nextIndices[(size_t) lanes];
        I write = group.writeIndex, clash {}, inRow = ~I {};
        for (int j = 0; j < lanes; ++j)
        {
            const F position = EffectDsp::readPositions (write, delays[j], group.size);
            indices[j] = simd::truncate (position);
            nextIndices[j] = EffectDsp::wrapToZero (indices[j] + 1, group.sizeInt);
            fractions[j] = position - simd::toFloat (indices[j]);
            inRow &= indices[j] == indices[0] + j;

            // Step j reads an earlier step's write when its sample lies fewer than j samples
            // after the first write, or its pair's second sample is that first write.
            I afterFirstWrite = indices[j] - group.writeIndex;
            afterFirstWrite += (afterFirstWrite < 0) & group.sizeInt;
            clash |= afterFirstWrite < j;
            if (j > 0)
                clash |= afterFirstWrite == group.sizeInt - 1;

            write = EffectDsp::wrapToZero (write + 1, group.sizeInt);
        }
        if (simd::anyOf (clash))
            return false;

        inRow &= indices[0] + lanes < group.sizeInt;
        EffectDsp::transpose (fractions);
        for (int c = 0; c < lanes; ++c)
        {
            const float* line = group.lines[c];
            if (inRow[c] != 0)
            {
                a[c] = simd::load<F> (line + indices[0][c]);
                b[c] = simd::load<F> (line + indices[0][c] + 1);
            }
            else
            {
                for (int j = 0; j < lanes; ++j)
                {
                    a[c][j] = line[indices[j][c]];
                    b[c][j] = line[nextIndices[j][c]];
                }
            }
        }
        return true;
    }

    // The steps' outputs from their pairs, summed in comb order; the damping filters; the
    // writes, from whole vectors where a comb's lie clear of its line's end.
    static VYRN_ALWAYS_INLINE void finishSteps (Group& group, const F (&a)[(size_t) lanes], const F (&b)[(size_t) lanes],
                                                const F (&fractions)[(size_t) lanes], const float* input, float* sum) noexcept
    {
        F outputs[(size_t) lanes];
        F total = simd::load<F> (sum);
        for (int c = 0; c < lanes; ++c)
        {
            outputs[c] = a[c] + (b[c] - a[c]) * fractions[c];
            total += outputs[c];
        }
        simd::store (sum, total);

        EffectDsp::transpose (outputs);
        F written[(size_t) lanes];
        for (int j = 0; j < lanes; ++j)
            written[j] = nextWrite (group, outputs[j], simd::broadcast<F> (input[j]));

        EffectDsp::transpose (written);
        for (int c = 0; c < lanes; ++c)
        {
            float* line = group.lines[c];
            const int w = group.writeIndex[c], size = group.sizeInt[c];
            if (w + lanes <= size)
                simd::store (line + w, written[c]);
            else
                for (int j = 0; j < lanes; ++j)
                    line[w + j < size ? w + j : w + j - size] = written[c][j];
        }

        const I next = group.writeIndex + lanes;
        group.writeIndex = next - ((next >= group.sizeInt) & group.sizeInt);
    }

    std::array<ReverbEffect::CombFilter*, 2 * ReverbEffect::numCombs> combs {};
    std::array<Group, (size_t) numGroups> groups;
};

// An all-pass over a chunk in place, a vector of samples at a time wherever they lie clear of
// the line's end.
template <typename F>
VYRN_ALWAYS_INLINE void processAllpass (ReverbEffect::AllpassFilter& allpass, float* samples, int numSamples) noexcept
{
    constexpr int lanes = simd::lanesOf<F>;
    for (int i = 0; i < numSamples;)
    {
        if (numSamples - i >= lanes && allpass.bufferSize - allpass.writeIndex >= lanes)
        {
            float* line = allpass.buffer.data() + allpass.writeIndex;
            const F delayed = simd::load<F> (line);
            const F x = simd::load<F> (samples + i);
            simd::store (line, delayed * 0.5f + x);
            simd::store (samples + i, delayed - x);
            if ((allpass.writeIndex += lanes) == allpass.bufferSize)
                allpass.writeIndex = 0;
            i += lanes;
        }
        else
        {
            samples[i] = allpass.process (samples[i]);
            ++i;
        }
    }
}
}

//==============================================================================
void ReverbEffect::CombFilter::prepare (double sampleRate, int length, float lfoRateHz, float startPhase)
{
    const int n = juce::jmax (length, 1);
    // Eight spare samples keep the modulated read inside the line.
    bufferSize = n + 8;
    delaySamples = (float) n;
    buffer.assign ((size_t) bufferSize, 0.0f);
    writeIndex = 0;
    filterState = 0.0f;
    lfoPhase = startPhase - std::floor (startPhase);
    lfoIncrement = lfoRateHz / (float) sampleRate;
    lfoWrapFrom = EffectDsp::wrapThreshold (lfoIncrement);
}

float ReverbEffect::CombFilter::process (float x) noexcept
{
    lfoPhase += lfoIncrement;
    if (lfoPhase >= 1.0f)
        lfoPhase -= 1.0f;

    const float modulatedDelay = 1.5f * EffectDsp::fastSin (juce::MathConstants<float>::twoPi * lfoPhase) + delaySamples;
    const float y = EffectDsp::readLinear (buffer, writeIndex, modulatedDelay);
    EffectDsp::smooth (filterState, y, 1.0f - damping);
    buffer[(size_t) writeIndex] = filterState * feedback + x;
    if (++writeIndex >= bufferSize)
        writeIndex = 0;
    return y;
}

void ReverbEffect::CombFilter::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    filterState = 0.0f;
    writeIndex = 0;
}

//==============================================================================
void ReverbEffect::AllpassFilter::prepare (int size)
{
    bufferSize = juce::jmax (size, 1);
    buffer.assign ((size_t) bufferSize, 0.0f);
    writeIndex = 0;
}

void ReverbEffect::AllpassFilter::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

//==============================================================================
void ReverbEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const bool usable = EffectDsp::isUsableSampleRate (sampleRate);

    predelayBufferSize = usable ? (int) (sampleRate * 0.5) : 0;
    predelayLeft.assign ((size_t) predelayBufferSize, 0.0f);
    predelayRight.assign ((size_t) predelayBufferSize, 0.0f);
    predelayWriteIndex = 0;
    // A shorter line than before must not leave the pre-delay reading outside it.
    clampPredelay (predelaySamples);
    if (! usable)
        return;

    const double scale = sampleRate / tuningRate;
    for (size_t i = 0; i < combsLeft.size(); ++i)
    {
        const float startPhase = (float) i * 0.125f;
        combsLeft[i].prepare (sampleRate, scaledLength (combLengths[i], scale), combLfoRates[i], startPhase);
        combsRight[i].prepare (sampleRate, scaledLength (combLengths[i] + stereoSpread, scale),
                               combLfoRates[i] * rightLfoRateFactor, startPhase + rightLfoPhaseOffset);
    }

    for (size_t i = 0; i < allpassesLeft.size(); ++i)
    {
        allpassesLeft[i].prepare (scaledLength (allpassLengths[i], scale));
        allpassesRight[i].prepare (scaledLength (allpassLengths[i] + stereoSpread, scale));
    }

    mixCoeff = EffectDsp::timeCoefficient ((float) sampleRate, 0.015f);
    mixSmoothed = mix;
    updateCombParameters();
}

void ReverbEffect::reset()
{
    for (auto* combs : { &combsLeft, &combsRight })
        for (auto& comb : *combs)
            comb.clear();
    for (auto* allpasses : { &allpassesLeft, &allpassesRight })
        for (auto& allpass : *allpasses)
            allpass.clear();

    std::fill (predelayLeft.begin(), predelayLeft.end(), 0.0f);
    std::fill (predelayRight.begin(), predelayRight.end(), 0.0f);
    mixSmoothed = mix;
    predelayWriteIndex = 0;
}

void ReverbEffect::setPredelayMs (float ms) noexcept
{
    clampPredelay ((int) ((float) sampleRate * juce::jlimit (0.0f, 500.0f, ms) / 1000.0f));
}

void ReverbEffect::updateCombParameters() noexcept
{
    const float fb = 0.7f + 0.28f * size;
    const float combFeedback = fb < 0.0f ? 0.0f : juce::jmin (fb, 1.0f);
    const float combDamping = juce::jlimit (0.0f, 0.99f, 0.4f * damping);
    // The processor calls this every block; the combs change only when the values do.
    if (combFeedback == appliedCombFeedback && combDamping == appliedCombDamping)
        return;

    appliedCombFeedback = combFeedback;
    appliedCombDamping = combDamping;
    for (auto* combs : { &combsLeft, &combsRight })
        for (auto& comb : *combs)
        {
            comb.feedback = combFeedback;
            comb.damping = combDamping;
        }
}

void ReverbEffect::runPredelay (std::vector<float>& line, const float* input, float* output, int numSamples) const noexcept
{
    const int lineSize = predelayBufferSize;
    if (predelaySamples == 0)
    {
        copyIntoLine (line, predelayWriteIndex, input, numSamples);
        std::copy (input, input + numSamples, output);
        return;
    }

    // A run no longer than the pre-delay reads nothing it writes itself, so it may read first;
    // one no longer than the line less the pre-delay reads nothing its later samples overwrite,
    // so it may write first. Only a line shorter than twice a run needs more than one run.
    const int longestRun = juce::jmax (predelaySamples, lineSize - predelaySamples);
    for (int done = 0; done < numSamples;)
    {
        const int n = juce::jmin (numSamples - done, longestRun);
        const int writeIndex = (predelayWriteIndex + done) % lineSize;
        const int readIndex = (writeIndex + lineSize - predelaySamples) % lineSize;
        if (n <= lineSize - predelaySamples)
        {
            copyIntoLine (line, writeIndex, input + done, n);
            copyFromLine (line, readIndex, output + done, n);
        }
        else
        {
            copyFromLine (line, readIndex, output + done, n);
            copyIntoLine (line, writeIndex, input + done, n);
        }
        done += n;
    }
}

template <typename F>
VYRN_ALWAYS_INLINE void ReverbEffect::processWith (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    CombBank<F> combs (combsLeft, combsRight);
    alignas (32) float combInputLeft[chunkSize], combInputRight[chunkSize], wetLeft[chunkSize], wetRight[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, numSamples - start);
        const float* left = channels.left + start;
        const float* right = channels.right + start;

        runPredelay (predelayLeft, left, combInputLeft, n);
        runPredelay (predelayRight, right, combInputRight, n);
        predelayWriteIndex = (predelayWriteIndex + n) % predelayBufferSize;
        for (int i = 0; i < n; ++i)
        {
            combInputLeft[i] *= 0.1f;
            combInputRight[i] *= 0.1f;
        }

        combs.process (combInputLeft, combInputRight, wetLeft, wetRight, n);
        for (size_t k = 0; k < allpassesLeft.size(); ++k)
        {
            processAllpass<F> (allpassesLeft[k], wetLeft, n);
            processAllpass<F> (allpassesRight[k], wetRight, n);
        }

        EffectDsp::Smoother wetShare (mixSmoothed, mix, mixCoeff);
        for (int i = 0; i < n; ++i)
        {
            const float m = wetShare.next();
            const float mid = (wetLeft[i] + wetRight[i]) * 0.5f;
            const float side = (wetLeft[i] - wetRight[i]) * 0.5f * width;
            channels.write (start + i, (1.0f - m) * left[i] + m * (mid + side), (1.0f - m) * right[i] + m * (mid - side));
        }
    }

    combs.storeState();
}

VYRN_TARGET_AVX2 void ReverbEffect::processAvx2 (const EffectDsp::StereoChannels& channels, int numSamples) noexcept
{
    processWith<Float8> (channels, numSamples);
}

void ReverbEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (predelayBufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    EffectDsp::processOnWidestLanes (*this, &ReverbEffect::processAvx2, &ReverbEffect::processWith<EffectDsp::Float4>, buffer);
}
}
