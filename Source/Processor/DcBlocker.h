#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// Takes the offset off the output of the effects: a first-order high-pass at a few hertz, the
// signal less its one-pole low-pass, per side. Pulse waves, the sub, bent wavetables and the
// drive's uneven curves all leave DC that the voices sum; taken off here, everything before
// sounds as it did.
class DcBlocker
{
public:
    static constexpr float cornerHz = 5.0f;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // 0 until prepared at a usable rate: the output passes unchanged.
    double coefficient = 0.0;
    // The offsets being taken off: each side's low-pass. In double: at 192 kHz a step moves
    // the state by 1.6e-4 of the difference, which single precision rounds away near full
    // scale, leaving part of the offset behind.
    double offsetLeft = 0.0, offsetRight = 0.0;
};
}
