#include "ReverbEffect.h"

#include "EffectDsp.h"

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

    const float modulatedDelay = 1.5f * std::sin (juce::MathConstants<float>::twoPi * lfoPhase) + delaySamples;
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

float ReverbEffect::AllpassFilter::process (float x) noexcept
{
    const float delayed = buffer[(size_t) writeIndex];
    buffer[(size_t) writeIndex] = delayed * 0.5f + x;
    if (++writeIndex >= bufferSize)
        writeIndex = 0;
    return delayed - x;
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

    for (auto* combs : { &combsLeft, &combsRight })
        for (auto& comb : *combs)
        {
            comb.feedback = combFeedback;
            comb.damping = combDamping;
        }
}

float ReverbEffect::processPredelay (std::vector<float>& line, int writeIndex, float x) const noexcept
{
    if (predelayBufferSize <= 0 || (int) line.size() != predelayBufferSize)
        return x;

    const float out = predelaySamples != 0
                          ? line[(size_t) ((predelayBufferSize + writeIndex - predelaySamples) % predelayBufferSize)]
                          : x;
    line[(size_t) writeIndex] = x;
    return out;
}

void ReverbEffect::process (juce::AudioBuffer<float>& buffer)
{
    if (predelayBufferSize <= 0 || buffer.getNumChannels() == 0
        || (mix <= EffectDsp::silenceThreshold && mixSmoothed <= EffectDsp::silenceThreshold))
        return;

    const EffectDsp::StereoChannels channels (buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float xL = channels.left[i], xR = channels.right[i];
        const float pL = processPredelay (predelayLeft, predelayWriteIndex, xL);
        const float pR = processPredelay (predelayRight, predelayWriteIndex, xR);
        predelayWriteIndex = (predelayWriteIndex + 1) % predelayBufferSize;

        float outL = 0.0f, outR = 0.0f;
        for (size_t k = 0; k < combsLeft.size(); ++k)
        {
            outL += combsLeft[k].process (pL * 0.1f);
            outR += combsRight[k].process (pR * 0.1f);
        }

        for (size_t k = 0; k < allpassesLeft.size(); ++k)
        {
            outL = allpassesLeft[k].process (outL);
            outR = allpassesRight[k].process (outR);
        }

        EffectDsp::smooth (mixSmoothed, mix, mixCoeff);
        const float mid = (outL + outR) * 0.5f;
        const float side = (outL - outR) * 0.5f * width;
        channels.write (i, (1.0f - mixSmoothed) * xL + mixSmoothed * (mid + side),
                        (1.0f - mixSmoothed) * xR + mixSmoothed * (mid - side));
    }
}
}
