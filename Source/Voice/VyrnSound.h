#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vyrn
{
// The synth's single sound: it applies to every note and every channel.
class VyrnSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
}
