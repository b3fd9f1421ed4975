// Writes the wavetable loader tests' fixture files as the fuzzer's seed corpus, one file per
// case, each led by the byte that tells the fuzz target which hint to pass.

#include "Voice/WavetableFixtures.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: write-wavetable-seeds FOLDER\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    using namespace vyrn::test::fixtures;
    const juce::StringArray hints { "", "wav", "wt", "vitaltable" };
    int written = 0;

    for (const auto& cases : { wavFrameSizeCases(), wtHeaderCases(), vitalCases(), craftedCases() })
    {
        for (const auto& c : cases)
        {
            const auto hintIndex = (char) hints.indexOf (c.hint);
            juce::MemoryBlock seed (&hintIndex, 1);
            seed.append (c.bytes.getData(), c.bytes.getSize());

            const auto name = juce::File::createLegalFileName (c.hint + "-" + juce::String (c.label)).replaceCharacter (' ', '-');

            if (! folder.getChildFile (name).replaceWithData (seed.getData(), seed.getSize()))
            {
                std::cerr << "cannot write " << name << "\n";
                return 1;
            }

            ++written;
        }
    }

    std::cout << written << " seeds in " << folder.getFullPathName() << "\n";
    return 0;
}
