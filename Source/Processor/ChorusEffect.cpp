#include "ChorusEffect.h"

namespace Vyrn
{
void ChorusEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    setRate (rate);
}

void ChorusEffect::reset() {}

void ChorusEffect::process (juce::AudioBuffer<float>&) {}
}
