#include "Envelope.h"

namespace Vyrn
{
void Envelope::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
    progressIncrement = 0.0f;
}

void Envelope::reset() noexcept
{
    stage = Stage::idle;
    output = 0.0f;
    progress = 0.0f;
}

void Envelope::noteOn (float velocity) noexcept
{
    velocityScale = (std::clamp (velocity, 0.0f, 1.0f) - 1.0f) * velocitySensitivity + 1.0f;
    enterAttack();
}

void Envelope::noteOff() noexcept
{
    if (stage != Stage::idle)
        forceRelease();
}

// A stage lasts at least one sample, also at a sample rate of 0.
float Envelope::incrementFor (float seconds) const noexcept
{
    return 1.0f / std::max ((float) sampleRate * seconds, 1.0f);
}

void Envelope::enterAttack() noexcept
{
    stage = Stage::attack;
    stageStart = output;
    stageTarget = velocityScale;
    progress = 0.0f;
    progressIncrement = incrementFor (attack);
}

void Envelope::enterDecay() noexcept
{
    stage = Stage::decay;
    stageStart = output;
    stageTarget = velocityScale * sustain;
    progress = 0.0f;
    progressIncrement = incrementFor (decay);
}

void Envelope::forceRelease() noexcept
{
    stage = Stage::release;
    stageStart = output;
    stageTarget = 0.0f;
    progress = 0.0f;
    progressIncrement = incrementFor (release);
}
}
