#pragma once

#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace Vyrn
{
// Attack-decay-sustain-release generator. Each stage runs from the level it
// starts at toward its target along the chosen curve, over a length fixed when
// the stage begins; the peak is scaled by velocity.
class Envelope
{
public:
    enum class Stage { idle, attack, decay, sustain, release };
    enum Curve { linear = 0, exponential = 1, logarithmic = 2 };

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    void setAttack (float seconds) noexcept              { attack = std::max (seconds, minimumTime); }
    void setDecay (float seconds) noexcept               { decay = std::max (seconds, minimumTime); }
    void setRelease (float seconds) noexcept             { release = std::max (seconds, minimumTime); }
    void setSustain (float level) noexcept               { sustain = std::clamp (level, 0.0f, 1.0f); }
    void setVelocitySensitivity (float amount) noexcept  { velocitySensitivity = std::clamp (amount, 0.0f, 1.0f); }
    void setCurve (int newCurve) noexcept                { curve = newCurve; }

    // Starts the attack from the current level, so a retriggered note never jumps to 0.
    void noteOn (float velocity) noexcept;
    // Releases from the current level; an idle envelope stays idle.
    void noteOff() noexcept;

    float getNextSample() noexcept
    {
        switch (stage)
        {
            case Stage::attack:
            case Stage::decay:
            case Stage::release:
                progress += progressIncrement;
                return progress >= 1.0f ? finishStage() : followCurve();

            case Stage::sustain:
                // Read every sample so that a sustain change is heard at once.
                output = velocityScale * sustain;
                return output;

            case Stage::idle:
                break;
        }
        return 0.0f;
    }

    // n (up to maxChunkSize) samples of getNextSample at once, each stage's curve worked out
    // for several samples side by side. Returns whether the level moved: through sustain
    // and idle it holds.
    bool renderChunk (float* samples, int n) noexcept;

    Stage getStage() const noexcept  { return stage; }
    bool isActive() const noexcept   { return stage != Stage::idle; }
    float getOutput() const noexcept { return output; }

    // Shape of a stage at progress x in 0..1, for rising and falling stages alike; for one
    // sample or, with the same arithmetic, several side by side.
    template <typename F>
    static F applyCurve (int curve, F x) noexcept
    {
        // e^-5 and e^5 - 1: the curves are normalised to run exactly from 0 to 1.
        constexpr float expMinusFive = 0.006737947f;
        constexpr float expFiveMinusOne = 147.4131591f;

        if (curve == exponential)
            return (1.0f - simd::exp (-5.0f * x)) / (1.0f - expMinusFive);
        if (curve == logarithmic)
            return (simd::exp (5.0f * x) - 1.0f) / expFiveMinusOne;
        return x;
    }

    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.1f;
    float velocitySensitivity = 0.0f;
    int curve = exponential;

private:
    static constexpr float minimumTime = 0.0001f;

    template <typename F>
    F levelAt (F stageProgress) const noexcept
    {
        return stageStart + applyCurve (curve, stageProgress) * (stageTarget - stageStart);
    }

    float followCurve() noexcept
    {
        output = levelAt (progress);
        return output;
    }

    // The end of a stage (progress reached 1): its last level, and the stage that follows.
    float finishStage() noexcept;

    float incrementFor (float seconds) const noexcept;
    void enterAttack() noexcept;
    void enterDecay() noexcept;
    void forceRelease() noexcept;

    double sampleRate = 48000.0;
    Stage stage = Stage::idle;
    float output = 0.0f;
    float stageStart = 0.0f;
    float stageTarget = 0.0f;
    float progress = 0.0f;
    float progressIncrement = 0.0f;
    float velocityScale = 1.0f;
};
}
