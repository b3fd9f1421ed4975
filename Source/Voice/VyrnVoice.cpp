#include "VyrnVoice.h"

namespace Vyrn
{
void VyrnVoice::prepare (double sampleRate)
{
    setCurrentPlaybackSampleRate (sampleRate);
}

void VyrnVoice::startNote (int, float, juce::SynthesiserSound*, int) {}

void VyrnVoice::stopNote (float, bool)
{
    clearCurrentNote();
}

void VyrnVoice::renderNextBlock (juce::AudioBuffer<float>&, int, int) {}
}
