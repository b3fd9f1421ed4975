#pragma once

#include "Wavetable.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace Vyrn
{
// The ordered list of wavetables: the six factory tables, then the user's files.
// Filled on the message thread before audio starts and never changed afterwards,
// so voices and the editor read it without a lock.
class WavetableBank
{
public:
    static constexpr int factoryFrameSize = 2048;
    static constexpr int factoryFrameCount = 32;

    // Appends the six factory tables, only to an empty bank.
    void addFactoryTables();

    // Appends every wavetable file under folder that loads; returns how many did.
    int scanFolder (const juce::File& folder);

    // Documents/TORVAL/VYRN/Wavetables; never created by the synth.
    static juce::File getUserFolder();

    // The regular files under folder (recursively, not through symlink cycles) with a wavetable
    // extension in any letter case and at most 64 MiB, sorted by full path ignoring case.
    static juce::Array<juce::File> findWavetableFiles (const juce::File& folder);

    int size() const noexcept { return (int) tables.size(); }
    const Wavetable* get (int index) const noexcept;
    juce::StringArray getNames() const;

    static std::unique_ptr<Wavetable> makeSawSweep();
    static std::unique_ptr<Wavetable> makePwmSweep();
    static std::unique_ptr<Wavetable> makeVocal();
    static std::unique_ptr<Wavetable> makeBell();
    static std::unique_ptr<Wavetable> makeGlassShimmer();
    static std::unique_ptr<Wavetable> makeResoSweep();

    // One factory frame: partials 1 .. highestPartial in sine phase with the given amplitudes
    // (amplitudes below 1e-7 are left out).
    static std::vector<float> makeAdditiveFrame (const std::function<float (int partial)>& amplitude,
                                                 int highestPartial = factoryFrameSize / 2);

    // Scales the frame so that its largest magnitude is peak; a silent frame stays as it is.
    static void normaliseToPeak (std::vector<float>& frame, float peak);

private:
    std::vector<std::unique_ptr<Wavetable>> tables;
};
}
