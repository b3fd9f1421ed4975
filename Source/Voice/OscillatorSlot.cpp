/*
 * Drives one oscillator slot of a voice. updateParameters reads the slot's block snapshot through
 * a fixed offset into the parameter list. takeModulation turns the matrix's chunk sums into
 * per-sample pitch, detune, shape and pan-and-level gain arrays. renderPair then advances two
 * slots' active oscillators together and writes their panned, levelled output. The mode picks the
 * subtractive or the wavetable oscillator, and both get the unison settings, so a mode switch
 * carries them over. Each chunk needs takeModulation on each slot before renderPair, because
 * rendering reads the arrays and flags that takeModulation fills.
 */
#include "OscillatorSlot.h"

#include "WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace Vyrn
{
namespace
{
// The distance between the two slots' entries in the parameter list. parameter() adds it once for
// slot 1.
constexpr int slotParameterStride = (int) ParamIndex::osc2_mode - (int) ParamIndex::osc1_mode;

static_assert ((int) ParamIndex::osc2_wt_warp_amount - (int) ParamIndex::osc1_wt_warp_amount == slotParameterStride,
               "both slots' parameters run in the same order");
// Modulation destinations instead interleave slot by slot, so takeModulation reaches slot 1's sum
// by adding slotIndex, not the stride.
static_assert (ModDestination::osc2Pitch - ModDestination::osc1Pitch == 1
                   && ModDestination::osc2WarpAmount - ModDestination::osc1WarpAmount == 1,
               "each slot-2 destination follows its slot-1 destination");
}

OscillatorSlot::OscillatorSlot (int index) noexcept
    : slotIndex (index)
{
    // panPosition and the pan gains both start at 0. Without this, a centred first chunk would
    // match panPosition, skip updatePanGains and render silence.
    updatePanGains (panPosition);
}

ParamIndex OscillatorSlot::parameter (ParamIndex osc1Parameter) const noexcept
{
    // For slotIndex 0 this returns the parameter unchanged. For slotIndex 1 it shifts it one
    // stride to the matching osc2 entry.
    return ParamIndex ((int) osc1Parameter + slotIndex * slotParameterStride);
}

void OscillatorSlot::setRandomSeed (juce::int64 seed) noexcept
{
    subtractiveOscillator.setRandomSeed (seed);
    // The wavetable oscillator gets a seed one above the subtractive oscillator's, so the two are
    // not seeded alike.
    wavetableOscillator.setRandomSeed (seed + 1);
}

void OscillatorSlot::prepare (double sampleRate)
{
    subtractiveOscillator.prepare (sampleRate);
    wavetableOscillator.prepare (sampleRate);
}

void OscillatorSlot::updateParameters (const ParameterValues& params, const WavetableBank* bank)
{
    auto value = [&] (ParamIndex osc1Parameter) { return params.get (parameter (osc1Parameter)); };
    auto index = [&] (ParamIndex osc1Parameter) { return params.getIndex (parameter (osc1Parameter)); };

    subtractiveOscillator.waveform = index (ParamIndex::osc1_waveform);
    pulseWidth = value (ParamIndex::osc1_pulse_width) * 0.01f;
    detune = value (ParamIndex::osc1_unison_detune) * 0.01f;

    // Rounds the stored float to the nearest mode, e.g. 0.7 becomes 1, wavetable.
    mode = (int) (value (ParamIndex::osc1_mode) + 0.5f);

    // Both kinds share the unison settings, so a mode switch keeps the slot's unison. The
    // sounding one takes its detune, modulation and all, with each chunk: set here as well, a
    // modulated detune would lay its unison out twice a block.
    for (UnisonCore* osc : { (UnisonCore*) &subtractiveOscillator, (UnisonCore*) &wavetableOscillator })
    {
        osc->setNumVoices (index (ParamIndex::osc1_unison_voices));
        if (osc != &activeOscillator())
            osc->setDetune (detune);
        osc->setBlend (value (ParamIndex::osc1_unison_blend) * 0.01f);
        osc->setSpread (value (ParamIndex::osc1_unison_spread) * 0.01f);
        // Drift is held within 0..1 whatever the parameter's range.
        osc->drift = std::clamp (value (ParamIndex::osc1_drift) * 0.01f, 0.0f, 1.0f);
        osc->phaseReset = params.isOn (parameter (ParamIndex::osc1_unison_phase));
    }

    wavetablePosition = value (ParamIndex::osc1_wt_position) * 0.01f;
    warpAmount = value (ParamIndex::osc1_wt_warp_amount) * 0.01f;
    wavetableOscillator.warpMode = index (ParamIndex::osc1_wt_warp_mode);

    // A table index past the bank, or at an empty entry, falls back to the first entry.
    if (bank != nullptr)
    {
        // Rounds to the nearest table, e.g. 2.6 selects entry 3.
        const int tableIndex = (int) (value (ParamIndex::osc1_wt_table) + 0.5f);
        const auto* table = bank->get (tableIndex);
        wavetableOscillator.table = table != nullptr ? table : bank->get (0);
    }

    level = value (ParamIndex::osc1_level);
    pan = value (ParamIndex::osc1_pan);
    // Example: octave 1, semi -2 and fine 50 give 12 - 2 + 0.5 = 10.5 semitones.
    pitchOffset = 12.0f * (float) index (ParamIndex::osc1_octave) + (float) index (ParamIndex::osc1_semi)
                + 0.01f * value (ParamIndex::osc1_fine);
}

void OscillatorSlot::setFrequency (float hz) noexcept
{
    subtractiveOscillator.setFrequency (hz);
    wavetableOscillator.setFrequency (hz);
}

void OscillatorSlot::resetPhases() noexcept
{
    subtractiveOscillator.resetPhases();
    wavetableOscillator.resetPhases();
}

void OscillatorSlot::updatePanGains (float position) noexcept
{
    panPosition = position;
    // Maps position -1..1 to an angle of 0..pi/2, and cos and sin of it give an equal-power pair
    // whose squares sum to 1. Centre gives pi/4, about 0.707 per side, and hard left gives 1 and
    // 0.
    const float angle = (position + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
    panLeft = std::cos (angle);
    panRight = std::sin (angle);
}

void OscillatorSlot::takeModulation (const ModMatrix::ChunkSums& sums, int n) noexcept
{
    auto modulation = [&] (int osc1Destination) { return sums[osc1Destination + slotIndex]; };

    const float* pitch = modulation (ModDestination::osc1Pitch);
    // A pitch sum of 0.5 becomes 12 semitones, one octave.
    juce::FloatVectorOperations::multiply (pitchSemitones, pitch, 24.0f, n);

    // Laying the unison out again is costly: sample by sample only while the modulation moves
    // the detune, once for the chunk otherwise (and not at all while it stays).
    detuneMoves = sums.moves (ModDestination::osc1Detune + slotIndex);
    if (detuneMoves)
        juce::FloatVectorOperations::add (detunes, modulation (ModDestination::osc1Detune), detune, n);
    else
        activeOscillator().setDetune (modulation (ModDestination::osc1Detune)[0] + detune);

    // Only the active mode's shape arrays are filled, since renderValues reads only those.
    if (mode == wavetableMode)
    {
        juce::FloatVectorOperations::add (wavetablePositions, modulation (ModDestination::osc1WtPosition), wavetablePosition, n);
        juce::FloatVectorOperations::add (warpAmounts, modulation (ModDestination::osc1WarpAmount), warpAmount, n);
    }
    else
    {
        juce::FloatVectorOperations::add (pulseWidths, modulation (ModDestination::osc1PulseWidth), pulseWidth, n);
    }

    float gains[maxChunkSize];
    const float* levels = modulation (ModDestination::osc1Level);
    for (int i = 0; i < n; ++i)
        gains[i] = std::max (level + levels[i], 0.0f);

    // The equal-power gains of each stretch over which the pan position holds: the whole
    // chunk, unless the modulation moves it.
    const float* pans = modulation (ModDestination::osc1Pan);
    // A moving pan makes each sample its own stretch of 1. Otherwise one stretch of n samples uses
    // sample 0's position.
    const int stretch = sums.moves (ModDestination::osc1Pan + slotIndex) ? 1 : n;
    for (int start = 0; start < n; start += stretch)
    {
        const float position = std::clamp (pan + pans[start], -1.0f, 1.0f);
        // The cos and sin run only when the clamped position differs from the last one, e.g. not
        // at all across chunks that hold the same pan.
        if (position != panPosition)
            updatePanGains (position);
        for (int i = start; i < start + stretch; ++i)
        {
            gainsLeft[i] = panLeft * gains[i];
            gainsRight[i] = panRight * gains[i];
        }
    }

    // A chunk whose gains are all 0 is passed to the oscillator as inaudible, and the oscillator
    // still renders it.
    audible = std::any_of (gains, gains + n, [] (float gain) { return gain > 0.0f; });
}

UnisonCore& OscillatorSlot::activeOscillator() noexcept
{
    if (mode == wavetableMode)
        return wavetableOscillator;
    return subtractiveOscillator;
}

bool OscillatorSlot::isRunning() const noexcept
{
    // Subtractive mode always runs. Wavetable mode runs only while its oscillator reports itself
    // playable.
    return mode != wavetableMode || wavetableOscillator.isPlayable();
}

UnisonCore::Modulation OscillatorSlot::chunkModulation() const noexcept
{
    // A null detune array tells the core the detune holds for the chunk, as already set by
    // takeModulation.
    return { pitchSemitones, detuneMoves ? detunes : nullptr };
}

void OscillatorSlot::renderValues (float* left, float* right, int n, const UnisonCore::PhaseTrack& track) noexcept
{
    if (mode == wavetableMode)
        wavetableOscillator.renderValues (left, right, n, track, wavetablePositions, warpAmounts, ! audible);
    else
        subtractiveOscillator.renderValues (left, right, n, track, pulseWidths, ! audible);

    // The oscillator writes its waveform first, and the per-sample pan-and-level gains scale it
    // afterwards.
    for (int i = 0; i < n; ++i)
    {
        left[i] *= gainsLeft[i];
        right[i] *= gainsRight[i];
    }
}

void OscillatorSlot::renderPair (OscillatorSlot& first, float* firstLeft, float* firstRight,
                                 OscillatorSlot& second, float* secondLeft, float* secondRight, int n) noexcept
{
    // The tracks receive each oscillator's phases for the chunk, so the phases must advance before
    // renderValues reads them.
    UnisonCore::PhaseTrack firstTrack, secondTrack;
    const UnisonCore::Run firstRun { first.activeOscillator(), first.chunkModulation(), firstTrack };
    const UnisonCore::Run secondRun { second.activeOscillator(), second.chunkModulation(), secondTrack };

    // An oscillator that stands still only takes its modulation.
    if (first.isRunning() && second.isRunning())
        UnisonCore::advancePhases (firstRun, secondRun, n);
    else if (first.isRunning())
        UnisonCore::advancePhases (firstRun, n);
    else if (second.isRunning())
        UnisonCore::advancePhases (secondRun, n);

    // A slot that stands still keeps taking its chunk modulation although its phases do not move.
    if (! first.isRunning())
        firstRun.core.takeModulation (firstRun.modulation, n);
    if (! second.isRunning())
        secondRun.core.takeModulation (secondRun.modulation, n);

    first.renderValues (firstLeft, firstRight, n, firstTrack);
    second.renderValues (secondLeft, secondRight, n, secondTrack);
}
}
