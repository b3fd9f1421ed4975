#include "SubOscillator.h"

#include <algorithm>

namespace Vyrn
{
void SubOscillator::prepare (double newSampleRate) noexcept
{
    phase = 0.0f;
    sampleRate = newSampleRate;
    updateIncrement();
}

void SubOscillator::setOctave (int newOctave) noexcept
{
    octave = std::clamp (newOctave, -2, 0);
    updateIncrement();
}

void SubOscillator::setBaseFrequency (float hz) noexcept
{
    baseFrequency = hz;
    updateIncrement();
}

void SubOscillator::updateIncrement() noexcept
{
    increment = cyclesPerSample (std::ldexp (baseFrequency, octave), sampleRate);
}
}
