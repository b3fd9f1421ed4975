#include "ReverbEffect.h"

#include "EffectDsp.h"

#include <cstdint>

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

// The chunk the reverb's stages pass between them; its scratch lines live on the stack.
constexpr int chunkSize = 256;

using EffectDsp::IntLanes;
using EffectDsp::Lanes;

IntLanes loadInts (const std::int32_t* source) noexcept   { return _mm_load_si128 (reinterpret_cast<const __m128i*> (source)); }
void storeInts (std::int32_t* target, IntLanes v) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (target), v); }

// The sixteen combs side by side, four to a group of lanes: groups 0 and 1 are the left
// side, 2 and 3 the right. Each lane does what CombFilter::process does, its LFO's sine
// stepped from an anchor (EffectDsp::SlowSine); the state is taken from the combs for one
// block and handed back after it.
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
            alignas (16) float phases[4], increments[4], delays[4], sizes[4], states[4], feedbacks[4], keeps[4];
            alignas (16) std::int32_t writeIndices[4], sizeInts[4];
            for (size_t lane = 0; lane < 4; ++lane)
            {
                auto& comb = *combs[4 * g + lane];
                groups[g].lines[lane] = comb.buffer.data();
                phases[lane] = comb.lfoPhase;
                increments[lane] = comb.lfoIncrement;
                delays[lane] = comb.delaySamples;
                sizes[lane] = (float) comb.bufferSize;
                states[lane] = comb.filterState;
                feedbacks[lane] = comb.feedback;
                keeps[lane] = 1.0f - comb.damping;
                writeIndices[lane] = comb.writeIndex;
                sizeInts[lane] = comb.bufferSize;
            }

            auto& group = groups[g];
            group.phase = _mm_load_ps (phases);
            group.increment = _mm_load_ps (increments);
            group.delay = _mm_load_ps (delays);
            group.size = _mm_load_ps (sizes);
            group.state = _mm_load_ps (states);
            group.feedback = _mm_load_ps (feedbacks);
            group.keep = _mm_load_ps (keeps);
            group.writeIndex = loadInts (writeIndices);
            group.sizeInt = loadInts (sizeInts);
        }
    }

    // Runs n samples of each side's comb input through that side's eight combs; each sum
    // adds the eight outputs in comb order.
    void process (const float* inputLeft, const float* inputRight, float* sumLeft, float* sumRight, int n) noexcept
    {
        std::fill (sumLeft, sumLeft + n, 0.0f);
        std::fill (sumRight, sumRight + n, 0.0f);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            const bool left = g < groups.size() / 2;
            processGroup (groups[g], left ? inputLeft : inputRight, left ? sumLeft : sumRight, n);
        }
    }

    void storeState() const noexcept
    {
        for (size_t g = 0; g < groups.size(); ++g)
        {
            alignas (16) float phases[4], states[4];
            alignas (16) std::int32_t writeIndices[4];
            _mm_store_ps (phases, groups[g].phase);
            _mm_store_ps (states, groups[g].state);
            storeInts (writeIndices, groups[g].writeIndex);
            for (size_t lane = 0; lane < 4; ++lane)
            {
                auto& comb = *combs[4 * g + lane];
                comb.lfoPhase = phases[lane];
                comb.filterState = states[lane];
                comb.writeIndex = writeIndices[lane];
            }
        }
    }

private:
    // The LFOs move at most 1e-5 of a cycle per sample, so 32 samples from their anchor the
    // sines' Taylor steps are still exact to single precision.
    static constexpr int anchorInterval = 32;

    struct Group
    {
        std::array<float*, 4> lines {};
        Lanes phase, increment, delay, size, state, feedback, keep;
        IntLanes writeIndex, sizeInt;
        EffectDsp::SlowSine sine;
    };

    // n is at most chunkSize.
    static void processGroup (Group& state, const float* input, float* sum, int n) noexcept
    {
        // A local copy, so that the compiler need not reload it after every store to a line.
        auto group = state;

        // First every step's delays, which need no audio, so the LFOs' chain runs on its own.
        Lanes delays[chunkSize];
        for (int i = 0; i < n; ++i)
        {
            if (i % anchorInterval == 0)
                group.sine.anchor (group.phase);
            group.phase = EffectDsp::advancePhase (group.phase, group.increment);
            delays[i] = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (1.5f), group.sine (group.phase)), group.delay);
        }

        int i = 0;
        for (; i + 4 <= n; i += 4)
            if (! tryFourSteps (group, delays + i, input + i, sum + i))
                for (int j = i; j < i + 4; ++j)
                    step (group, delays[j], input[j], sum[j]);

        for (; i < n; ++i)
            step (group, delays[i], input[i], sum[i]);

        state = group;
    }

    // One sample, each lane reading and writing its own line.
    static void step (Group& group, Lanes delays, float input, float& sum) noexcept
    {
        const auto position = EffectDsp::readPositions (group.writeIndex, delays, group.size);
        const auto index = _mm_cvttps_epi32 (position);
        const auto fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (index));

        alignas (16) std::int32_t first[4], second[4], writes[4];
        storeInts (first, index);
        storeInts (second, EffectDsp::wrapToZero (_mm_add_epi32 (index, _mm_set1_epi32 (1)), group.sizeInt));
        storeInts (writes, group.writeIndex);

        const auto& lines = group.lines;
        const auto a = _mm_setr_ps (lines[0][first[0]], lines[1][first[1]], lines[2][first[2]], lines[3][first[3]]);
        const auto b = _mm_setr_ps (lines[0][second[0]], lines[1][second[1]], lines[2][second[2]], lines[3][second[3]]);
        const auto y = _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fraction));

        alignas (16) float written[4], outputs[4];
        _mm_store_ps (written, nextWrite (group, y, _mm_set1_ps (input)));
        _mm_store_ps (outputs, y);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            lines[lane][writes[lane]] = written[lane];
            sum += outputs[lane];
        }

        group.writeIndex = EffectDsp::wrapToZero (_mm_add_epi32 (group.writeIndex, _mm_set1_epi32 (1)), group.sizeInt);
    }

    // The damping filter takes the comb's output; returns what goes into the line.
    static Lanes nextWrite (Group& group, Lanes y, Lanes input) noexcept
    {
        group.state = _mm_add_ps (group.state, _mm_mul_ps (_mm_sub_ps (y, group.state), group.keep));
        return _mm_add_ps (_mm_mul_ps (group.state, group.feedback), input);
    }

    // Four samples at once, when every comb reads four neighbouring pairs and writes four
    // neighbouring samples, clear of each other and of its line's end: whole vectors then
    // load and store each comb's samples, turned between comb and time order. Leaves the
    // group as it was and returns false otherwise.
    static bool tryFourSteps (Group& group, const Lanes* delays, const float* input, float* sum) noexcept
    {
        Lanes fractions[4];
        const auto firstPosition = EffectDsp::readPositions (group.writeIndex, delays[0], group.size);
        const auto firstIndex = _mm_cvttps_epi32 (firstPosition);
        fractions[0] = _mm_sub_ps (firstPosition, _mm_cvtepi32_ps (firstIndex));

        // Step j must read from firstIndex + j. Its fraction is then its position, writeIndex + j
        // wrapped as the first step's, less its delay and less firstIndex + j: the whole numbers
        // make the same base for every step, and base - delay is exact. In 0..1 it is the
        // fraction step j would find; outside it the step reads elsewhere.
        const auto base = _mm_sub_ps (_mm_add_ps (firstPosition, delays[0]), _mm_cvtepi32_ps (firstIndex));
        auto fitsAll = _mm_castsi128_ps (_mm_set1_epi32 (-1));
        for (int j = 1; j < 4; ++j)
        {
            fractions[j] = _mm_sub_ps (base, delays[j]);
            fitsAll = _mm_and_ps (fitsAll, _mm_and_ps (_mm_cmpge_ps (fractions[j], _mm_setzero_ps()), _mm_cmplt_ps (fractions[j], _mm_set1_ps (1.0f))));
        }
        auto fits = _mm_castps_si128 (fitsAll);

        const auto lastRead = _mm_add_epi32 (firstIndex, _mm_set1_epi32 (4));
        const auto lastWrite = _mm_add_epi32 (group.writeIndex, _mm_set1_epi32 (3));
        fits = _mm_and_si128 (fits, _mm_cmplt_epi32 (lastRead, group.sizeInt));
        fits = _mm_and_si128 (fits, _mm_cmplt_epi32 (lastWrite, group.sizeInt));
        fits = _mm_and_si128 (fits, _mm_or_si128 (_mm_cmpgt_epi32 (firstIndex, lastWrite), _mm_cmplt_epi32 (lastRead, group.writeIndex)));

        if (_mm_movemask_epi8 (fits) != 0xffff)
            return false;

        alignas (16) std::int32_t reads[4], writes[4];
        storeInts (reads, firstIndex);
        storeInts (writes, group.writeIndex);

        // Comb order (one vector per comb, a lane per step) to read and sum...
        _MM_TRANSPOSE4_PS (fractions[0], fractions[1], fractions[2], fractions[3]);
        Lanes outputs[4];
        auto total = _mm_loadu_ps (sum);
        for (size_t c = 0; c < 4; ++c)
        {
            const auto a = _mm_loadu_ps (group.lines[c] + reads[c]);
            const auto b = _mm_loadu_ps (group.lines[c] + reads[c] + 1);
            outputs[c] = _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fractions[c]));
            total = _mm_add_ps (total, outputs[c]);
        }
        _mm_storeu_ps (sum, total);

        // ...time order (a vector per step, a lane per comb) for the damping filters.
        _MM_TRANSPOSE4_PS (outputs[0], outputs[1], outputs[2], outputs[3]);
        Lanes written[4];
        for (size_t j = 0; j < 4; ++j)
            written[j] = nextWrite (group, outputs[j], _mm_set1_ps (input[j]));

        _MM_TRANSPOSE4_PS (written[0], written[1], written[2], written[3]);
        for (size_t c = 0; c < 4; ++c)
            _mm_storeu_ps (group.lines[c] + writes[c], written[c]);

        group.writeIndex = EffectDsp::wrapToZero (_mm_add_epi32 (group.writeIndex, _mm_set1_epi32 (4)), group.sizeInt);
        return true;
    }

    std::array<ReverbEffect::CombFilter*, 2 * ReverbEffect::numCombs> combs {};
    std::array<Group, 2 * ReverbEffect::numCombs / 4> groups;
};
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

void ReverbEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (predelayBufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    const EffectDsp::StereoChannels channels (buffer);
    CombBank combs (combsLeft, combsRight);
    alignas (16) float combInputLeft[chunkSize], combInputRight[chunkSize], wetLeft[chunkSize], wetRight[chunkSize];

    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, buffer.getNumSamples() - start);
        const float* left = channels.left + start;
        const float* right = channels.right + start;

        int writeIndex = predelayWriteIndex;
        for (int i = 0; i < n; ++i)
        {
            combInputLeft[i] = processPredelay (predelayLeft, writeIndex, left[i]) * 0.1f;
            combInputRight[i] = processPredelay (predelayRight, writeIndex, right[i]) * 0.1f;
            if (++writeIndex >= predelayBufferSize)
                writeIndex = 0;
        }
        predelayWriteIndex = writeIndex;

        combs.process (combInputLeft, combInputRight, wetLeft, wetRight, n);
        for (size_t k = 0; k < allpassesLeft.size(); ++k)
        {
            allpassesLeft[k].process (wetLeft, n);
            allpassesRight[k].process (wetRight, n);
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
}
