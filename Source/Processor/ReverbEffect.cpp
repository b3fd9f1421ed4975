#include "ReverbEffect.h"

namespace Vyrn
{
void ReverbEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
}

void ReverbEffect::reset() {}

void ReverbEffect::setPredelayMs (float ms) noexcept
{
    predelaySamples = juce::jmax (0, (int) ((float) sampleRate * juce::jlimit (0.0f, 500.0f, ms) / 1000.0f));
}

void ReverbEffect::updateCombParameters() noexcept {}

void ReverbEffect::process (juce::AudioBuffer<float>&) {}
}
