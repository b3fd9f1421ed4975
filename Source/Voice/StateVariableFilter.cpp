#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace Vyrn
{
void StateVariableFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
    updateCoefficients();
}

void StateVariableFilter::reset() noexcept
{
    ic1eq = ic2eq = 0.0f;
    ic1eqStage2 = ic2eqStage2 = 0.0f;
}

bool StateVariableFilter::setCutoffAndResonance (float newCutoff, float newResonance) noexcept
{
    newCutoff = std::clamp (newCutoff, 20.0f, 20000.0f);
    newResonance = std::clamp (newResonance, 0.0f, 1.0f);
    if (newCutoff == cutoff && newResonance == resonance)
        return false;

    cutoff = newCutoff;
    resonance = newResonance;
    updateCoefficients();
    return true;
}

void StateVariableFilter::setDrive (float amount) noexcept
{
    amount = std::clamp (amount, 0.0f, 1.0f);
    if (amount == drive)
        return;

    drive = amount;
    driveGain = 4.0f * drive + 1.0f;
    driveNormaliser = 1.0f / std::sqrt (driveGain);
}

void StateVariableFilter::copySettingsFrom (const StateVariableFilter& other) noexcept
{
    type = other.type;
    cutoff = other.cutoff;
    resonance = other.resonance;
    drive = other.drive;
    driveGain = other.driveGain;
    driveNormaliser = other.driveNormaliser;
    coefficients = other.coefficients;
}

void StateVariableFilter::updateCoefficients() noexcept
{
    const float rate = (float) sampleRate;
    // At most 99 % of the Nyquist frequency, where the tangent is still finite.
    const float fc = cutoff < 10.0f ? 10.0f : std::min (cutoff, 0.5f * 0.99f * rate);

    auto& c = coefficients;
    c.g = rate > 0.0f ? std::tan (juce::MathConstants<float>::pi * fc / rate) : 0.0f;
    c.k = std::max (2.0f * (1.0f - resonance * resonance), 0.05f);
    c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
    c.a2 = c.g * c.a1;
    c.a3 = c.g * c.a2;
}
}
