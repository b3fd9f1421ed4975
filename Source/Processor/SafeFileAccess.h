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

// Whether two paths end at one file, however spelt: through a linked folder, a link to the
// file or another name of it. Paths that name nothing yet are compared by folder and name.
bool namesTheSameFile (const juce::File& a, const juce::File& b);

// A new, empty hidden file beside target (".NAME.part", ".NAME.2.part", ...) for writing its
// new contents to, before they replace it in one move: a failed write then leaves target as it
// was. The file is created exclusively, so that two writers never share one and nothing that
// already has the name (a link included) is opened; its owner may always write it. Kept a
// legal name (at most 255 bytes) even for a target whose own name is near that limit, and
// never the name of avoid (the other file a caller writes). Returns File() with errno set
// when no file can be created.
juce::File temporaryFileBeside (const juce::File& target, const juce::File& avoid = {});

// A second, hidden name beside target for the file (or link) it names, made as a hard link;
// or where the file system links no files, target moved there. Either way the file stays on
// the disk under that name until it is put back or deleted. Never the name of avoid. Returns
// File() when neither works.
juce::File keepBeside (const juce::File& target, const juce::File& avoid = {});

// Writes what the system holds of file's contents to the disk, so that a crash just after
// file replaces another never leaves an empty file in its place.
bool flushToDisk (const juce::File& file);
}
