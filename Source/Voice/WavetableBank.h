#pragma once

#include <juce_core/juce_core.h>

namespace Vyrn
{
class Wavetable;

// The ordered list of wavetables: the factory tables, then the user's files.
class WavetableBank
{
public:
    void addFactoryTables();
    int scanFolder (const juce::File& folder);
    static juce::File getUserFolder();

    int size() const noexcept { return 0; }
    const Wavetable* get (int) const noexcept { return nullptr; }
    juce::StringArray getNames() const { return {}; }
};
}
