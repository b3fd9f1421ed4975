#include "WavetableBank.h"

#include "WavetableLoader.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

namespace Vyrn
{
namespace
{
constexpr float factoryPeak = 0.95f;

// Frames i = 0..31 from frameAt (t = i / 31), each normalised, then the table and its levels.
std::unique_ptr<Wavetable> makeFactoryTable (const juce::String& name, const std::function<std::vector<float> (float t)>& frameAt)
{
    std::vector<std::vector<float>> frames;
    frames.reserve ((size_t) WavetableBank::factoryFrameCount);
    for (int i = 0; i < WavetableBank::factoryFrameCount; ++i)
    {
        frames.push_back (frameAt ((float) i / (float) (WavetableBank::factoryFrameCount - 1)));
        WavetableBank::normaliseToPeak (frames.back(), factoryPeak);
    }

    auto table = std::make_unique<Wavetable>();
    table->setFrames (std::move (frames), name);
    table->buildMipmaps();
    return table;
}

// A frame of a few listed partials: partials[j] with amplitude amplitudeOf (j).
template <size_t count>
std::vector<float> makeSparseFrame (const std::array<int, count>& partials, const std::function<float (int j)>& amplitudeOf)
{
    std::array<float, WavetableBank::factoryFrameSize / 2 + 1> amplitudes {};
    for (size_t j = 0; j < count; ++j)
        amplitudes[(size_t) partials[j]] = amplitudeOf ((int) j);

    return WavetableBank::makeAdditiveFrame ([&] (int n) { return amplitudes[(size_t) n]; });
}

bool hasWavetableExtension (const juce::File& file)
{
    const auto extension = file.getFileExtension();
    return extension.equalsIgnoreCase (".wav") || extension.equalsIgnoreCase (".wt")
        || extension.equalsIgnoreCase (".vitaltable");
}

// Full paths ignoring case, as users of these files expect; case decides only between
// paths that differ in nothing else.
bool comesBeforeByPath (const juce::File& a, const juce::File& b)
{
    const auto& pathA = a.getFullPathName();
    const auto& pathB = b.getFullPathName();
    const int ignoringCase = pathA.compareIgnoreCase (pathB);
    return ignoringCase != 0 ? ignoringCase < 0 : pathA < pathB;
}

// Enters every real folder once, by the first of its paths in sorted order. (JUCE's own
// cycle check misses a cycle entered through another link and then walks it once per path,
// exponentially often when a folder links back to itself twice.)
void collectWavetableFiles (const juce::File& folder, std::set<std::filesystem::path>& visitedFolders,
                            juce::Array<juce::File>& files)
{
    std::error_code error;
    const auto realPath = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    if (error || ! visitedFolders.insert (realPath).second)
        return;

    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, false);
    std::sort (children.begin(), children.end(), comesBeforeByPath);

    for (const auto& child : children)
    {
        if (child.isDirectory())
            collectWavetableFiles (child, visitedFolders, files);
        else if (hasWavetableExtension (child) && WavetableLoader::isLoadableFile (child))
            files.add (child);
    }
}
}

void WavetableBank::addFactoryTables()
{
    if (! tables.empty())
        return;

    tables.push_back (makeSawSweep());
    tables.push_back (makePwmSweep());
    tables.push_back (makeVocal());
    tables.push_back (makeBell());
    tables.push_back (makeGlassShimmer());
    tables.push_back (makeResoSweep());
}

int WavetableBank::scanFolder (const juce::File& folder)
{
    int added = 0;
    for (const auto& file : findWavetableFiles (folder))
    {
        // Nobody is shown why a user file failed; it just takes no place in the bank.
        juce::String ignoredError;
        if (auto table = WavetableLoader::loadFile (file, &ignoredError))
        {
            tables.push_back (std::move (table));
            ++added;
        }
    }
    return added;
}

juce::File WavetableBank::getUserFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};

    return documents.getChildFile ("TORVAL").getChildFile ("VYRN").getChildFile ("Wavetables");
}

juce::Array<juce::File> WavetableBank::findWavetableFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;

    std::set<std::filesystem::path> visitedFolders;
    collectWavetableFiles (folder, visitedFolders, files);
    std::sort (files.begin(), files.end(), comesBeforeByPath);
    return files;
}

const Wavetable* WavetableBank::get (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, size()) ? tables[(size_t) index].get() : nullptr;
}

juce::StringArray WavetableBank::getNames() const
{
    juce::StringArray names;
    for (const auto& table : tables)
        names.add (table != nullptr ? table->name : juce::String ("(empty)"));
    return names;
}

//==============================================================================
std::unique_ptr<Wavetable> WavetableBank::makeSawSweep()
{
    // The partial count grows exponentially from 2 in the first frame to 1024 in the last.
    return makeFactoryTable ("Saw Sweep", [] (float t)
    {
        const int highest = std::max (1, (int) std::exp2 (9.0f * t + 1.0f));
        return makeAdditiveFrame ([] (int n) { return 1.0f / (float) n; }, highest);
    });
}

std::unique_ptr<Wavetable> WavetableBank::makePwmSweep()
{
    // Duty 5 % to 95 %.
    return makeFactoryTable ("PWM Sweep", [] (float t)
    {
        const float duty = 0.9f * t + 0.05f;
        const float pi = juce::MathConstants<float>::pi;
        return makeAdditiveFrame ([=] (int n) { return std::sin ((float) n * pi * duty) * 2.0f / ((float) n * pi); });
    });
}

std::unique_ptr<Wavetable> WavetableBank::makeVocal()
{
    // Two formants, in partial numbers, moving through five vowel targets.
    static constexpr std::array<float, 5> formantA { 10.9f, 22.9f, 19.0f, 8.4f, 8.7f };
    static constexpr std::array<float, 5> formantB { 7.3f, 2.7f, 2.7f, 5.7f, 3.0f };

    return makeFactoryTable ("Vocal", [] (float t)
    {
        const float v = 4.0f * t;
        const int k = juce::jlimit (0, 3, (int) v);
        const float f = v - (float) k;
        const float centreA = formantA[(size_t) k] + (formantA[(size_t) k + 1] - formantA[(size_t) k]) * f;
        const float centreB = formantB[(size_t) k] + (formantB[(size_t) k + 1] - formantB[(size_t) k]) * f;

        return makeAdditiveFrame ([=] (int n)
        {
            auto formant = [n] (float centre) { const float d = ((float) n - centre) / 1.8f; return std::exp (-d * d); };
            return 0.7f * formant (centreA) + formant (centreB) + 0.3f / (float) n;
        });
    });
}

std::unique_ptr<Wavetable> WavetableBank::makeBell()
{
    // Inharmonic-sounding partial set; higher partials decay faster across the frames.
    static constexpr std::array<int, 10> partials { 1, 2, 4, 5, 7, 9, 11, 13, 16, 19 };
    static constexpr std::array<float, 10> amplitudes { 1.0f, 0.7f, 0.5f, 0.4f, 0.6f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f };

    return makeFactoryTable ("Bell", [] (float t)
    {
        return makeSparseFrame (partials, [t] (int j)
        {
            return amplitudes[(size_t) j] * std::exp (-t * (0.6f * (float) j + 1.0f));
        });
    });
}

std::unique_ptr<Wavetable> WavetableBank::makeGlassShimmer()
{
    // A window over ten partials slides from the first to the last across the frames.
    static constexpr std::array<int, 10> partials { 1, 3, 7, 11, 17, 23, 29, 37, 47, 59 };

    return makeFactoryTable ("Glass Shimmer", [] (float t)
    {
        return makeSparseFrame (partials, [t] (int j)
        {
            const float d = ((float) j - 9.0f * t) / 1.6f;
            return std::exp (-d * d) / (1.0f + 0.05f * (float) j);
        });
    });
}

std::unique_ptr<Wavetable> WavetableBank::makeResoSweep()
{
    // A saw with a resonant peak sweeping from partial 2 to partial 512.
    return makeFactoryTable ("Reso Sweep", [] (float t)
    {
        const float centre = std::exp2 (8.0f * t + 1.0f);
        return makeAdditiveFrame ([=] (int n)
        {
            const float d = ((float) n - centre) / (0.18f * centre);
            return (6.0f * std::exp (-d * d) + 1.0f) / (float) n;
        });
    });
}

//==============================================================================
std::vector<float> WavetableBank::makeAdditiveFrame (const std::function<float (int partial)>& amplitude, int highestPartial)
{
    // Sum the partials through one inverse FFT: bin n = -i a(n) N / 2 gives a(n) sin (2 pi n j / N).
    constexpr int size = factoryFrameSize;
    const juce::dsp::FFT fft (juce::findHighestSetBit ((juce::uint32) size));

    std::vector<float> spectrum ((size_t) (2 * size), 0.0f);
    const int highest = juce::jmin (highestPartial, size / 2 - 1); // a sine at Nyquist is silent
    for (int n = 1; n <= highest; ++n)
    {
        const float a = amplitude (n);
        if (std::abs (a) >= 1.0e-7f)
            spectrum[(size_t) (2 * n + 1)] = -0.5f * (float) size * a;
    }

    fft.performRealOnlyInverseTransform (spectrum.data());
    spectrum.resize ((size_t) size);
    return spectrum;
}

void WavetableBank::normaliseToPeak (std::vector<float>& frame, float peak)
{
    float largest = 0.0f;
    for (float sample : frame)
        largest = std::max (largest, std::abs (sample));

    if (largest > 1.0e-6f)
        for (auto& sample : frame)
            sample *= peak / largest;
}
}
