#pragma once

#include "ParamIDs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace Vyrn
{
// The parameter tree's raw values (real units), resolved once by ID so that the
// audio thread reads an atomic per parameter and never looks up a string.
class ParameterValues
{
public:
    ParameterValues();

    // Resolves every parameter of the table; an ID the tree lacks keeps reading
    // its table default.
    void attach (juce::AudioProcessorValueTreeState& state);

    float get (ParamIndex index) const noexcept
    {
        return values[(size_t) index]->load (std::memory_order_relaxed);
    }

    // Index of an int or choice parameter: the raw value truncated toward zero.
    int getIndex (ParamIndex index) const noexcept { return (int) get (index); }

    bool isOn (ParamIndex index) const noexcept { return get (index) > 0.5f; }

private:
    std::array<std::atomic<float>*, numParameters> values {};
    std::array<std::atomic<float>, numParameters> fallbacks;
};
}
