#include "UnisonCore.h"

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <algorithm>

namespace Vyrn
{
namespace
{
    // The setters run every block and, with modulation, every sample: the layout is
    // recomputed only when a value really changes.
    template <typename Value>
    bool storeIfChanged (Value& field, Value value) noexcept
    {
        if (value == field)
            return false;
        field = value;
        return true;
    }
}

UnisonCore::UnisonCore()
{
    random.setSeedRandomly();
    std::fill (std::begin (panLeft), std::end (panLeft), 0.70710677f);
    std::fill (std::begin (panRight), std::end (panRight), 0.70710677f);
    updateUnison();
}

void UnisonCore::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Drift LFO A runs at 0.1..0.5 Hz and B at 0.5..2 Hz, each voice with its own
    // rates and start phases.
    for (int i = 0; i < maxVoices; ++i)
    {
        const float stepA = twoPi * cyclesPerSample (0.1f + 0.4f * random.nextFloat(), sampleRate);
        const float stepB = twoPi * cyclesPerSample (0.5f + 1.5f * random.nextFloat(), sampleRate);
        const float startA = twoPi * random.nextFloat();
        const float startB = twoPi * random.nextFloat();
        driftStepSinA[i] = std::sin (stepA);
        driftStepCosA[i] = std::cos (stepA);
        driftStepSinB[i] = std::sin (stepB);
        driftStepCosB[i] = std::cos (stepB);
        driftSinA[i] = std::sin (startA);
        driftCosA[i] = std::cos (startA);
        driftSinB[i] = std::sin (startB);
        driftCosB[i] = std::cos (startB);
    }

    randomisePhases();
    updateUnison();
}

void UnisonCore::setFrequency (float hz) noexcept
{
    if (storeIfChanged (frequency, hz > 0.001f ? hz : 0.001f))
        updateIncrements();
}

void UnisonCore::setNumVoices (int count) noexcept
{
    if (storeIfChanged (numVoices, std::clamp (count, 1, maxVoices)))
        updateUnison();
}

void UnisonCore::setDetune (float amount) noexcept
{
    if (storeIfChanged (detune, std::clamp (amount, 0.0f, 1.0f)))
        updateDetune();
}

void UnisonCore::setBlend (float amount) noexcept
{
    if (storeIfChanged (blend, std::clamp (amount, 0.0f, 1.0f)))
        updateGains();
}

void UnisonCore::setSpread (float amount) noexcept
{
    if (storeIfChanged (spread, std::clamp (amount, 0.0f, 1.0f)))
        updatePans();
}

void UnisonCore::updateUnison() noexcept
{
    // The voices sit evenly from -1 to +1; a single voice sits in the centre.
    for (int i = 0; i < maxVoices; ++i)
        position[i] = numVoices == 1 || i >= numVoices ? 0.0f : 2.0f * (float) i / (float) (numVoices - 1) - 1.0f;

    updateDetune();
    updateGains();
    updatePans();
}

void UnisonCore::resetPhases() noexcept
{
    if (phaseReset)
        std::fill (std::begin (phase), std::end (phase), 0.0f);
    else
        randomisePhases();
}

void UnisonCore::randomisePhases() noexcept
{
    for (auto& p : phase)
        p = random.nextFloat();
}

void UnisonCore::takeModulation (const Modulation& modulation, int n) noexcept
{
    pitchModSemitones = modulation.pitchSemitones[n - 1];
    if (modulation.detunes != nullptr)
        setDetune (modulation.detunes[n - 1]);
}

template <typename F, size_t count>
VYRN_ALWAYS_INLINE void UnisonCore::advanceRuns (const Run* const (&runs)[count], int n) noexcept
{
    // A modulated detune lays the unison out again whenever it moves: each stretch between
    // those moves runs at once.
    for (int start = 0; start < n;)
    {
        int end = n;
        for (auto* run : runs)
        {
            if (const float* detunes = run->modulation.detunes)
            {
                run->core.setDetune (detunes[start]);
                int same = start + 1;
                while (same < end && detunes[same] == detunes[start])
                    ++same;
                end = same;
            }
        }
        advanceStretch<F> (runs, start, end - start);
        start = end;
    }
}

template <size_t count>
VYRN_TARGET_AVX2 void UnisonCore::advanceRunsAvx2 (const Run* const (&runs)[count], int n) noexcept
{
    advanceRuns<simd::Float8> (runs, n);
}

template <size_t count>
void UnisonCore::advanceRuns (const Run* const (&runs)[count], int n) noexcept
{
    if (simd::useAvx2())
        advanceRunsAvx2 (runs, n);
    else
        advanceRuns<simd::Float4> (runs, n);
}

void UnisonCore::advancePhases (const Run& run, int n) noexcept
{
    const Run* const runs[] { &run };
    advanceRuns (runs, n);
}

void UnisonCore::advancePhases (const Run& first, const Run& second, int n) noexcept
{
    const Run* const runs[] { &first, &second };
    advanceRuns (runs, n);
}

UnisonCore::UnisonVoice UnisonCore::getUnisonVoice (int index) const noexcept
{
    const auto i = std::clamp (index, 0, maxVoices - 1);
    return { phase[i], increment[i], detuneSemitones[i], gain[i], panLeft[i], panRight[i] };
}

// The quadratic law puts the outermost voices at most 0.3 semitone either way.
void UnisonCore::updateDetune() noexcept
{
    const float outerSemitones = detune * detune * 30.0f / 100.0f;
    for (int i = 0; i < numVoices; ++i)
    {
        detuneSemitones[i] = outerSemitones * position[i];
        detuneRatio[i] = std::exp2 (detuneSemitones[i] / 12.0f);
    }
    updateIncrements();
}

void UnisonCore::updateIncrements() noexcept
{
    for (int i = 0; i < maxVoices; ++i)
        increment[i] = i < numVoices ? cyclesPerSample (detuneRatio[i] * frequency, sampleRate) : 0.0f;
}

// The centre has gain 1, the outermost voices `blend`; the sum is normalised to
// keep the loudness of a wide unison close to a single voice's.
void UnisonCore::updateGains() noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < maxVoices; ++i)
    {
        gain[i] = i < numVoices ? std::max (0.0f, 1.0f - std::abs (position[i]) * (1.0f - blend)) : 0.0f;
        sum += gain[i];
    }

    if (sum > 0.0f)
    {
        const float normaliser = 1.0f / std::sqrt (sum);
        for (auto& g : gain)
            g *= normaliser;
    }
    updateOutputGains();
}

// Equal-power pan; position -1 at full spread is hard left.
void UnisonCore::updatePans() noexcept
{
    for (int i = 0; i < numVoices; ++i)
    {
        const float angle = (std::clamp (position[i] * spread, -1.0f, 1.0f) + 1.0f) * juce::MathConstants<float>::pi / 4.0f;
        panLeft[i] = std::cos (angle);
        panRight[i] = std::sin (angle);
    }
    updateOutputGains();
}

void UnisonCore::updateOutputGains() noexcept
{
    for (int i = 0; i < maxVoices; ++i)
    {
        leftGain[i] = gain[i] * panLeft[i];
        rightGain[i] = gain[i] * panRight[i];
    }
}
}
