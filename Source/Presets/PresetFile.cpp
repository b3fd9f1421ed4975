#include "PresetFile.h"

#include "Processor/UntrustedXml.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vyrn::PresetFile
{
bool hasPresetExtension (const juce::File& file)
{
    return file.hasFileExtension (extension);
}

juce::File withPresetExtension (const juce::File& file)
{
    return hasPresetExtension (file) ? file : file.withFileExtension (extension);
}

juce::File fileForName (const juce::File& folder, const juce::String& typedName)
{
    if (folder == juce::File() || typedName.isEmpty() || typedName == "." || typedName.contains ("..")
        || typedName.containsAnyOf ("/\\") || typedName.startsWithChar ('~'))
        return {};

    return withPresetExtension (folder.getChildFile (typedName));
}

std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes)
{
    return parseUntrustedXml (utf8, numBytes, maxNestingDepth);
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    // Opened without waiting, so that a FIFO or device named like a preset cannot stall
    // the message thread; only a regular file is read.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};

    const juce::ScopeGuard closeFile { [fd] { ::close (fd); } };

    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::uint64) info.st_size > maxFileSize)
        return {};

    juce::MemoryBlock bytes;
    char chunk[16384];
    for (;;)
    {
        const auto count = ::read (fd, chunk, sizeof (chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {};
        if (count == 0)
            break;

        bytes.append (chunk, (size_t) count);
        if (bytes.getSize() > maxFileSize)
            return {};
    }

    return parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

bool write (const juce::ValueTree& state, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    const auto xml = state.createXml();
    return xml != nullptr && xml->writeTo (file);
}
}
