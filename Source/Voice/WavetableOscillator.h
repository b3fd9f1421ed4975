#pragma once

#include "UnisonCore.h"
#include "Wavetable.h"

#include <algorithm>
#include <cmath>

namespace Vyrn
{
// Wavetable oscillator of one oscillator slot: plays a table at a morph position with
// an optional phase warp, from up to eight unison voices, at the mip level that keeps
// the read band-limited. Silent, with every phase standing still, while it has no
// usable table.
class WavetableOscillator : public UnisonCore
{
public:
    enum WarpMode { warpOff = 0, warpBend, warpSync, warpMirror };

    // As the unison core, with every sync phase at 0.
    void prepare (double newSampleRate) noexcept;

    // Note start: with phaseReset all phases and sync phases to 0, otherwise each voice
    // starts both at one random phase.
    void resetPhases() noexcept;
    void randomisePhases() noexcept;

    void setPosition (float x) noexcept    { position = std::isnan (x) ? 0.0f : std::clamp (x, 0.0f, 1.0f); }
    void setWarpAmount (float x) noexcept  { warpAmount = std::isnan (x) ? 0.0f : std::clamp (x, -1.0f, 1.0f); }
    float getPosition() const noexcept     { return position; }
    float getWarpAmount() const noexcept   { return warpAmount; }
    float getSyncPhase (int voice) const noexcept { return syncPhase[std::clamp (voice, 0, maxVoices - 1)]; }

    // One stereo sample; sets left and right.
    void process (float& left, float& right) noexcept;

    // Without a table with levels the oscillator is silent and its phases stand still.
    bool isPlayable() const noexcept { return table != nullptr && table->hasLevels(); }

    // The waveform over n samples whose phases advancePhases put in track, each sample with
    // its position and warp amount. silent: the output is not needed, only the sync phases
    // move on. An unplayable oscillator writes silence and only takes the last settings.
    void renderValues (float* left, float* right, int n, const PhaseTrack& track, const float* positions,
                       const float* warpAmounts, bool silent) noexcept;

    // Not owned: the bank keeps its tables for the life of the processor.
    const Wavetable* table = nullptr;
    int warpMode = warpOff; // any other value plays unwarped

private:
    template <typename F>
    void renderValuesWith (float* left, float* right, int n, const PhaseTrack&, const float* positions,
                           const float* warpAmounts, bool silent) noexcept;
    void renderValuesAvx2 (float* left, float* right, int n, const PhaseTrack&, const float* positions,
                           const float* warpAmounts, bool silent) noexcept;

    float position = 0.0f;
    float warpAmount = 0.0f;
    alignas (32) float syncPhase[maxVoices] {};
};
}
