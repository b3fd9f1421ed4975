/*
 * Runs the trapezoidal state-variable filter on a voice's stereo pair, one chunk at a time.
 * recordSettings first turns per-sample cut-offs, resonances and drives into a SettingsTrack and
 * leaves the filter holding the last sample's settings. processPair then applies the tanh drive to
 * each channel several samples at a time and picks a loop specialised for the filter type. That
 * loop runs both channels' integrators together in two lanes of a four-lane vector and writes the
 * states back afterwards. AVX2 is chosen at run time when available, with four-lane SSE2 code
 * otherwise.
 */
#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>

// The vector helpers are always inlined into their AVX2 or SSE2 caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Vyrn
{
void StateVariableFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // reset clears the integrators, and updateCoefficients then recomputes g for the new rate at
    // the current cut-off and resonance.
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
    newCutoff = std::clamp (newCutoff, minCutoff, maxCutoff);
    newResonance = std::clamp (newResonance, 0.0f, 1.0f);
    // The comparison is made after clamping. For example, asking for 30000 Hz while the cut-off
    // already sits at 20000 skips the tangent and returns false.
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
    // Example: drive 0.5 gives a gain of 3 and a normaliser of 1/sqrt(3), about 0.577.
    driveGain = driveGainOf (drive);
    driveNormaliser = driveNormaliserOf (driveGain);
}

void StateVariableFilter::copySettingsFrom (const StateVariableFilter& other) noexcept
{
    type = other.type;
    cutoff = other.cutoff;
    resonance = other.resonance;
    drive = other.drive;
    driveGain = other.driveGain;
    driveNormaliser = other.driveNormaliser;
    // sampleRate is not taken, so the copied coefficients fit only a filter prepared at the same
    // rate.
    coefficients = other.coefficients;
}

void StateVariableFilter::recordSettings (SettingsTrack& track, const float* cutoffs, const float* resonances, bool coefficientsMove,
                                          const float* drives, bool driveMoves, int n) noexcept
{
    // A one-sample chunk counts as held, and index 0 alone describes it.
    track.coefficientsMove = coefficientsMove && n > 1;
    if (track.coefficientsMove)
    {
        if (simd::useAvx2())
            recordCoefficientsAvx2 (track, cutoffs, resonances, (float) sampleRate, n);
        else
            recordCoefficients<simd::Float4> (track, cutoffs, resonances, (float) sampleRate, n);
    }
    // Leaves the filter at the chunk's last settings (sample n - 1 when moving, otherwise sample
    // 0), so the next chunk and processSample carry on from there.
    const int lastCoefficients = track.coefficientsMove ? n - 1 : 0;
    setCutoffAndResonance (cutoffs[lastCoefficients], resonances[lastCoefficients]);
    // A held chunk fills only index 0 of the track, from the coefficients just set, and the loops
    // then read index 0 throughout.
    if (! track.coefficientsMove)
    {
        track.k[0] = coefficients.k;
        track.a1[0] = coefficients.a1;
        track.a2[0] = coefficients.a2;
        track.a3[0] = coefficients.a3;
    }

    track.driveMoves = driveMoves && n > 1;
    if (track.driveMoves)
    {
        // Unlike setDrive, this loop does not clamp, so moving drives must already lie within
        // 0..1.
        for (int i = 0; i < n; ++i)
        {
            track.driveGain[i] = driveGainOf (drives[i]);
            track.driveNormaliser[i] = driveNormaliserOf (track.driveGain[i]);
        }
    }
    setDrive (drives[track.driveMoves ? n - 1 : 0]);
    if (! track.driveMoves)
    {
        track.driveGain[0] = driveGain;
        track.driveNormaliser[0] = driveNormaliser;
    }
}

template <typename F>
VYRN_ALWAYS_INLINE void StateVariableFilter::recordCoefficients (SettingsTrack& track, const float* cutoffs, const float* resonances,
                                                                  float rate, int n) noexcept
{
    // The same as the filter computes whenever the cut-off or resonance moves, from the settings
    // clamped as setCutoffAndResonance clamps them.
    constexpr int lanes = simd::lanesOf<F>;
    // A lane-wise std::clamp, so vector samples and tail samples get the same ranges as
    // setCutoffAndResonance.
    auto clamp = [] (F x, float low, float high) __attribute__ ((always_inline))
    {
        return simd::select (x < low, simd::broadcast<F> (low), simd::select (high < x, simd::broadcast<F> (high), x));
    };
    int i = 0;
    // Whole vectors come first, then the leftover samples one by one. For example, n = 13 with
    // eight lanes gives one vector and five scalar samples.
    for (; i + lanes <= n; i += lanes)
    {
        F g, k, a1, a2, a3;
        computeCoefficients (clamp (simd::load<F> (cutoffs + i), minCutoff, maxCutoff), clamp (simd::load<F> (resonances + i), 0.0f, 1.0f),
                             rate, g, k, a1, a2, a3);
        simd::store (track.k + i, k);
        simd::store (track.a1 + i, a1);
        simd::store (track.a2 + i, a2);
        simd::store (track.a3 + i, a3);
    }
    for (; i < n; ++i)
    {
        // g is computed but has no place in the track, because runStage and the output taps use
        // only k, a1, a2 and a3.
        float g;
        computeCoefficients (std::clamp (cutoffs[i], minCutoff, maxCutoff), std::clamp (resonances[i], 0.0f, 1.0f), rate, g, track.k[i],
                             track.a1[i], track.a2[i], track.a3[i]);
    }
}

VYRN_TARGET_AVX2_UNFUSED void StateVariableFilter::recordCoefficientsAvx2 (SettingsTrack& track, const float* cutoffs,
                                                                            const float* resonances, float rate, int n) noexcept
{
    recordCoefficients<simd::Float8> (track, cutoffs, resonances, rate, n);
}

template <typename F>
VYRN_ALWAYS_INLINE void StateVariableFilter::driveChunk (const float* samples, float* driven, int n, const SettingsTrack& track) noexcept
{
    const bool held = ! track.driveMoves;
    constexpr int lanes = simd::lanesOf<F>;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        // A held drive broadcasts sample 0's gain and normaliser to every lane instead of loading
        // per-sample values.
        const auto gain = held ? simd::broadcast<F> (track.driveGain[0]) : simd::load<F> (track.driveGain + i);
        const auto normaliser = held ? simd::broadcast<F> (track.driveNormaliser[0]) : simd::load<F> (track.driveNormaliser + i);
        simd::store (driven + i, simd::tanh (gain * simd::load<F> (samples + i)) * normaliser);
    }
    for (; i < n; ++i)
    {
        // The scalar tail uses the same indexing: 0 when held, the sample's own index when moving.
        const int s = held ? 0 : i;
        driven[i] = simd::tanh (track.driveGain[s] * samples[i]) * track.driveNormaliser[s];
    }
}

VYRN_TARGET_AVX2 void StateVariableFilter::driveChunkAvx2 (const float* samples, float* driven, int n, const SettingsTrack& track) noexcept
{
    driveChunk<simd::Float8> (samples, driven, n, track);
}

void StateVariableFilter::processPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                       float* rightSamples, int n, const SettingsTrack& track) noexcept
{
    // The drive stage depends on nothing but the input: several samples at a time.
    float drivenLeft[maxChunkSize], drivenRight[maxChunkSize];
    // The choice is made per chunk at run time, and the drive results are the same either way
    // apart from vector width.
    if (simd::useAvx2())
    {
        driveChunkAvx2 (leftSamples, drivenLeft, n, track);
        driveChunkAvx2 (rightSamples, drivenRight, n, track);
    }
    else
    {
        driveChunk<simd::Float4> (leftSamples, drivenLeft, n, track);
        driveChunk<simd::Float4> (rightSamples, drivenRight, n, track);
    }

    // Only left's type selects the loop, so right is expected to share it, as copySettingsFrom
    // arranges. An unknown type runs filterType -1, which returns the undriven input unchanged.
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
    if (simd::useAvx2())
        filterPairAvx2<filterType> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track);
    else
        filterPair<filterType> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track);
}

// With fused multiply-adds the integrators' update from one sample to the next is two of them long.
template <int filterType>
VYRN_TARGET_AVX2 void StateVariableFilter::filterPairAvx2 (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                                           float* rightSamples, const float* drivenLeft, const float* drivenRight,
                                                           int n, const SettingsTrack& track) noexcept
{
    filterPair<filterType> (left, right, leftSamples, rightSamples, drivenLeft, drivenRight, n, track);
}

template <int filterType>
VYRN_ALWAYS_INLINE void StateVariableFilter::filterPair (StateVariableFilter& left, StateVariableFilter& right, float* leftSamples,
                                                         float* rightSamples, const float* drivenLeft, const float* drivenRight,
                                                         int n, const SettingsTrack& track) noexcept
{
    // Both channels side by side, in lanes 0 and 1.
    using simd::Float4;
    // Lanes 2 and 3 start at zero and are never read back.
    Float4 s1 { left.ic1eq, right.ic1eq }, s2 { left.ic2eq, right.ic2eq };
    Float4 t1 { left.ic1eqStage2, right.ic1eqStage2 }, t2 { left.ic2eqStage2, right.ic2eqStage2 };

    const bool held = ! track.coefficientsMove;
    // Fetched once outside the loop, so a held chunk does not reread the track on every sample.
    const auto heldCoefficients = coefficientsOf (track, 0);
    for (int i = 0; i < n; ++i)
    {
        const Float4 u { drivenLeft[i], drivenRight[i] };
        const Float4 x { leftSamples[i], rightSamples[i] };
        // The filter writes in place, so each sample's input x must be read before y overwrites
        // it.
        const auto y = filter<filterType> (u, x, s1, s2, t1, t2, held ? heldCoefficients : coefficientsOf (track, i));
        leftSamples[i] = y[0];
        rightSamples[i] = y[1];
    }

    left.ic1eq = s1[0];
    right.ic1eq = s1[1];
    left.ic2eq = s2[0];
    right.ic2eq = s2[1];
    // Only lowPass24 runs the second stage. For the other types t1 and t2 never change, so writing
    // them back is skipped.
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
    // With a rate of 0, g is 0, which gives a1 = 1 and a2 = a3 = 0.
    computeCoefficients (cutoff, resonance, (float) sampleRate, c.g, c.k, c.a1, c.a2, c.a3);
}
}
