#include "UnisonCore.h"

#include <algorithm>

namespace Vyrn
{
namespace
{
    // Turns a sine/cosine pair by one step. The first-order correction pulls the
    // pair back onto the unit circle, so rounding never grows or shrinks the LFO.
    inline void rotate (float& s, float& c, float stepSin, float stepCos) noexcept
    {
        const float nextSin = s * stepCos + c * stepSin;
        const float nextCos = c * stepCos - s * stepSin;
        const float correction = 1.5f - 0.5f * (nextSin * nextSin + nextCos * nextCos);
        s = nextSin * correction;
        c = nextCos * correction;
    }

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

UnisonCore::UnisonVoice UnisonCore::getUnisonVoice (int index) const noexcept
{
    const auto i = std::clamp (index, 0, maxVoices - 1);
    return { phase[i], increment[i], detuneSemitones[i], gain[i], panLeft[i], panRight[i] };
}

void UnisonCore::advanceDrift (float pitchRatio) noexcept
{
    // Drift in cents is (sA + 0.5 sB) x 0.6666667 x drift x 10: within +-10 cents at
    // full drift. z is that deviation as the natural logarithm of the frequency ratio.
    constexpr float ln2 = 0.693147181f;
    const float zPerUnit = 0.6666667f * (drift * 10.0f) / 1200.0f * ln2;

    for (int i = 0; i < numVoices; ++i)
    {
        // e^z for |z| < 0.006: the cubic's error (below 5e-11) lies far inside float
        // precision, and without a table lookup the voices run side by side.
        const float z = (driftSinA[i] + 0.5f * driftSinB[i]) * zPerUnit;
        const float driftRatio = 1.0f + z * (1.0f + z * (0.5f + z * (1.0f / 6.0f)));
        modulationRatio[i] = driftRatio * pitchRatio;

        rotate (driftSinA[i], driftCosA[i], driftStepSinA[i], driftStepCosA[i]);
        rotate (driftSinB[i], driftCosB[i], driftStepSinB[i], driftStepCosB[i]);
    }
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
