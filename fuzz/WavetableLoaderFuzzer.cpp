// libFuzzer target: any bytes, loaded as any kind of wavetable file.

#include "Voice/Wavetable.h"
#include "Voice/WavetableLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// The same index the seed writer puts in a seed's first byte.
const char* const hints[] = { "", "wav", "wt", "vitaltable" };

void require (bool condition)
{
    if (! condition)
        std::abort();
}
}

// The first byte picks the hint, as a file's extension would; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto* file = data + 1;
    const auto fileSize = size - 1;

    Vyrn::WavetableLoader::parseClmFrameSize (Vyrn::WavetableLoader::findClmChunk (file, fileSize));

    juce::String error;
    const auto table = Vyrn::WavetableLoader::loadFromMemory (file, fileSize, hints[data[0] % 4], "fuzz", &error);

    // Either an error text, or a finished table with finite levels and the error untouched.
    if (table == nullptr)
    {
        require (error.isNotEmpty());
        return 0;
    }

    require (error.isEmpty() && table->numLevels > 0 && table->hasLevels());

    for (int level = 0; level < table->numLevels; ++level)
        for (int f = 0; f < table->numFrames; ++f)
            for (int i = 0; i < table->frameSize; ++i)
                require (std::isfinite (table->getFrame (level, f)[i]));

    return 0;
}
