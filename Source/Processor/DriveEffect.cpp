#include "DriveEffect.h"

namespace Vyrn
{
void DriveEffect::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
}

void DriveEffect::reset() {}

void DriveEffect::process (juce::AudioBuffer<float>&) {}
}
