/*
 * Carries out the envelope's stage changes and block rendering. prepare and reset leave it idle at
 * level 0. noteOn works out the velocity scale and starts the attack from the current level.
 * finishStage chains attack into decay and decay into sustain, and sends release to idle.
 * renderChunk fills a block, holding flat through sustain and idle and drawing each moving stage's
 * curve.
 */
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
    // With sensitivity 0 the scale is always 1. With sensitivity 1 and velocity 0.5 it is 0.5.
    // With sensitivity 0.5 and velocity 0 it is also 0.5.
    velocityScale = (std::clamp (velocity, 0.0f, 1.0f) - 1.0f) * velocitySensitivity + 1.0f;
    enterAttack();
}

void Envelope::noteOff() noexcept
{
    if (stage != Stage::idle)
        forceRelease();
}

float Envelope::finishStage() noexcept
{
    // The release's target is 0.
    output = stageTarget;
    // Decay starts from output, which was just set to the attack's target, so it begins exactly at
    // the peak.
    if (stage == Stage::attack)
        enterDecay();
    else
        stage = stage == Stage::decay ? Stage::sustain : Stage::idle;
    return output;
}

bool Envelope::renderChunk (float* samples, int n) noexcept
{
    bool moved = false;
    for (int i = 0; i < n;)
    {
        if (stage == Stage::sustain || stage == Stage::idle)
        {
            const float level = stage == Stage::sustain ? (output = velocityScale * sustain) : 0.0f;
            // The held level fills the rest of the chunk, because only noteOn or noteOff, between
            // chunks, can move it.
            std::fill (samples + i, samples + n, level);
            break;
        }

        // Through a moving stage: its progress sample by sample, then the curve of that
        // stretch four samples at a time.
        moved = true;
        const int start = i;
        // Indexed by the absolute sample i, so n must not exceed maxChunkSize.
        float progresses[maxChunkSize];
        bool finished = false;
        for (; i < n && ! finished; ++i)
        {
            progress += progressIncrement;
            progresses[i] = progress;
            finished = progress >= 1.0f;
        }

        // The sample where progress reached 1 takes finishStage's exact target, as getNextSample
        // does. The loop then goes on with the next stage from sample i.
        const int curveEnd = finished ? i - 1 : i;
        int j = start;
        for (; j + 4 <= curveEnd; j += 4)
            simd::store (samples + j, levelAt (simd::load<simd::Float4> (progresses + j)));
        for (; j < curveEnd; ++j)
            samples[j] = levelAt (progresses[j]);

        if (finished)
            samples[curveEnd] = finishStage();
        else
            output = samples[curveEnd - 1];
    }
    return moved;
}

// A stage lasts at least one sample, also at a sample rate of 0.
float Envelope::incrementFor (float seconds) const noexcept
{
    // At 48000 Hz a 0.005 s attack gives 240 samples, each adding 1/240. At a rate of 0 the
    // increment is 1, so the stage ends on its first sample.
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
