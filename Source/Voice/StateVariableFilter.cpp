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

void StateVariableFilter::recordSettings (SettingsTrack& track, int sample) const noexcept
{
    track.driveGain[sample] = driveGain;
    track.driveNormaliser[sample] = driveNormaliser;
    track.coefficients[sample] = coefficients;
    track.recorded = sample + 1;
}

void StateVariableFilter::processPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                       float* rightSamples, int n, const SettingsTrack& track) noexcept
{
    const bool held = track.recorded == 1;
    auto setting = [held] (int i) { return held ? 0 : i; };

    // The drive stage depends on nothing but the input: four samples at a time.
    float drivenLeft[SettingsTrack::capacity], drivenRight[SettingsTrack::capacity];
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        using simd::Float4;
        const auto gain = held ? simd::broadcast<Float4> (track.driveGain[0]) : simd::load<Float4> (track.driveGain + i);
        const auto normaliser = held ? simd::broadcast<Float4> (track.driveNormaliser[0]) : simd::load<Float4> (track.driveNormaliser + i);
        simd::store (drivenLeft + i, simd::tanh (gain * simd::load<Float4> (leftSamples + i)) * normaliser);
        simd::store (drivenRight + i, simd::tanh (gain * simd::load<Float4> (rightSamples + i)) * normaliser);
    }
    for (; i < n; ++i)
    {
        const int s = setting (i);
        drivenLeft[i] = simd::tanh (track.driveGain[s] * leftSamples[i]) * track.driveNormaliser[s];
        drivenRight[i] = simd::tanh (track.driveGain[s] * rightSamples[i]) * track.driveNormaliser[s];
    }

    switch (left.type)
    {
        case lowPass12: processPairAs<lowPass12> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
        case lowPass24: processPairAs<lowPass24> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
        case highPass:  processPairAs<highPass> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
        case bandPass:  processPairAs<bandPass> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
        case notch:     processPairAs<notch> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
        default:        processPairAs<-1> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track); break;
    }
}

template <int filterType>
void StateVariableFilter::processPairAs (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                         float* rightSamples, const float* drivenLeft, const float* drivenRight, int n,
                                         const SettingsTrack& track) noexcept
{
    if (track.recorded == 1)
    {
        const auto coefficients = track.coefficients[0];
        for (int i = 0; i < n; ++i)
        {
            leftSamples[i] = left.filter<filterType> (drivenLeft[i], leftSamples[i], coefficients);
            rightSamples[i] = right.filter<filterType> (drivenRight[i], rightSamples[i], coefficients);
        }
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        leftSamples[i] = left.filter<filterType> (drivenLeft[i], leftSamples[i], track.coefficients[i]);
        rightSamples[i] = right.filter<filterType> (drivenRight[i], rightSamples[i], track.coefficients[i]);
    }
}

void StateVariableFilter::updateCoefficients() noexcept
{
    const float rate = (float) sampleRate;
    // At most 99 % of the Nyquist frequency, where the tangent is still finite.
    const float fc = cutoff < 10.0f ? 10.0f : std::min (cutoff, 0.5f * 0.99f * rate);

    auto& c = coefficients;
    c.g = rate > 0.0f ? simd::tan (juce::MathConstants<float>::pi * fc / rate) : 0.0f;
    c.k = std::max (2.0f * (1.0f - resonance * resonance), 0.05f);
    c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
    c.a2 = c.g * c.a1;
    c.a3 = c.g * c.a2;
}
}
