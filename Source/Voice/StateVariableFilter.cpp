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
    track.k[sample] = coefficients.k;
    track.a1[sample] = coefficients.a1;
    track.a2[sample] = coefficients.a2;
    track.a3[sample] = coefficients.a3;
    track.recorded = sample + 1;
}

void StateVariableFilter::recordSettings (SettingsTrack& track, const float* cutoffs, const float* resonances, const float* drives,
                                          int n) noexcept
{
    // The coefficients of each sample, four at a time: the same as the filter would compute
    // whenever the cut-off or resonance moved.
    const float rate = (float) sampleRate;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        using simd::Float4;
        Float4 g, k, a1, a2, a3;
        computeCoefficients (simd::load<Float4> (cutoffs + i), simd::load<Float4> (resonances + i), rate, g, k, a1, a2, a3);
        simd::store (track.k + i, k);
        simd::store (track.a1 + i, a1);
        simd::store (track.a2 + i, a2);
        simd::store (track.a3 + i, a3);
    }
    for (; i < n; ++i)
    {
        float g;
        computeCoefficients (cutoffs[i], resonances[i], rate, g, track.k[i], track.a1[i], track.a2[i], track.a3[i]);
    }

    for (i = 0; i < n; ++i)
    {
        setDrive (drives[i]);
        track.driveGain[i] = driveGain;
        track.driveNormaliser[i] = driveNormaliser;
    }
    track.recorded = n;
    setCutoffAndResonance (cutoffs[n - 1], resonances[n - 1]);
}

void StateVariableFilter::processPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                       float* rightSamples, int n, const SettingsTrack& track) noexcept
{
    const bool held = track.recorded == 1;
    auto setting = [held] (int i) { return held ? 0 : i; };

    // The drive stage depends on nothing but the input: four samples at a time.
    float drivenLeft[maxChunkSize], drivenRight[maxChunkSize];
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
    // Both channels side by side, in lanes 0 and 1.
    using simd::Float4;
    Float4 s1 { left.ic1eq, right.ic1eq }, s2 { left.ic2eq, right.ic2eq };
    Float4 t1 { left.ic1eqStage2, right.ic1eqStage2 }, t2 { left.ic2eqStage2, right.ic2eqStage2 };

    const bool held = track.recorded == 1;
    const auto heldCoefficients = coefficientsOf (track, 0);
    for (int i = 0; i < n; ++i)
    {
        const Float4 u { drivenLeft[i], drivenRight[i] };
        const Float4 x { leftSamples[i], rightSamples[i] };
        const auto y = filter<filterType> (u, x, s1, s2, t1, t2, held ? heldCoefficients : coefficientsOf (track, i));
        leftSamples[i] = y[0];
        rightSamples[i] = y[1];
    }

    left.ic1eq = s1[0];
    right.ic1eq = s1[1];
    left.ic2eq = s2[0];
    right.ic2eq = s2[1];
    if (filterType == lowPass24)
    {
        left.ic1eqStage2 = t1[0];
        right.ic1eqStage2 = t1[1];
        left.ic2eqStage2 = t2[0];
        right.ic2eqStage2 = t2[1];
    }
}

void StateVariableFilter::updateCoefficients() noexcept
{
    auto& c = coefficients;
    computeCoefficients (cutoff, resonance, (float) sampleRate, c.g, c.k, c.a1, c.a2, c.a3);
}
}
