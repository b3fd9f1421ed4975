#pragma once

// One processor shared by the runs of a fuzz target: building it (and its wavetables)
// costs far more than one input, and a real host keeps one instance for a long time too.

#include "Processor/VYRNAudioProcessor.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace vyrn::fuzz
{
inline void require (bool condition)
{
    if (! condition)
        std::abort();
}

// Both live until the process ends and are never torn down: the fuzzer exits from inside
// its loop, and the framework's shutdown at that point races its own static objects.
inline VYRNAudioProcessor& sharedProcessor()
{
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = []
    {
        // Keep the fuzzer away from the real user's folders.
        char pattern[] = "/tmp/vyrn-fuzz-home-XXXXXX";
        if (const char* home = mkdtemp (pattern))
            setenv ("HOME", home, 1);
        unsetenv ("XDG_CONFIG_HOME");

        auto* p = new VYRNAudioProcessor();
        p->setPlayConfigDetails (0, 2, 48000.0, 256);
        p->prepareToPlay (48000.0, 256);
        return p;
    }();
    juce::ignoreUnused (juceInitialiser);
    return *processor;
}

inline void requireFiniteParameters (VYRNAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        require (std::isfinite (parameter->getValue()));
    for (int i = 0; i < Vyrn::numParameters; ++i)
        require (std::isfinite (processor.params.get ((Vyrn::ParamIndex) i)));
}

inline void requireFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            require (std::isfinite (buffer.getSample (ch, i)));
}
}
