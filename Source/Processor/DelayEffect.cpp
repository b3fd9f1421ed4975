#include "DelayEffect.h"

namespace Vyrn
{
void DelayEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
}

void DelayEffect::reset() {}

void DelayEffect::updateToneCoefficient (float newTone) noexcept
{
    tone = juce::jlimit (-1.0f, 1.0f, newTone);
}

void DelayEffect::process (juce::AudioBuffer<float>&) {}
}
