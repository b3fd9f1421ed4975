#pragma once

#include <juce_core/juce_core.h>

namespace Vyrn
{
// The bytes of a file that comes from outside (a preset, a state block, a MIDI file), or why
// there are none. The file is opened without waiting and read only when it is a regular file,
// so that a FIFO or a device named like one cannot stall the caller.
struct RegularFileContents
{
    enum class Failure
    {
        none,
        missing,    // nothing of that name
        folder,     // a folder of that name
        notRegular, // a FIFO, a device or a socket
        tooLarge,   // over the size the caller allows
        unreadable  // cannot be opened or read
    };

    juce::MemoryBlock bytes;
    Failure failure = Failure::none;
};

RegularFileContents readRegularFile (const juce::File& file, size_t maxBytes);

// A hidden, unused name beside target for writing its new contents to, before they replace it
// in one move: a failed write then leaves target as it was. Kept a legal name (at most 255
// bytes) even for a target whose own name is near that limit.
juce::File temporaryFileBeside (const juce::File& target);
}
