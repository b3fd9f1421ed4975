#include "SafeFileAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vyrn
{
RegularFileContents readRegularFile (const juce::File& file, size_t maxBytes)
{
    using Failure = RegularFileContents::Failure;
    const auto fail = [] (Failure failure) { return RegularFileContents { {}, failure }; };

    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail (errno == ENOENT || errno == ENOTDIR ? Failure::missing : Failure::unreadable);

    const juce::ScopeGuard closeFile { [fd] { ::close (fd); } };

    struct stat info {};
    if (::fstat (fd, &info) != 0)
        return fail (Failure::unreadable);
    if (S_ISDIR (info.st_mode))
        return fail (Failure::folder);
    if (! S_ISREG (info.st_mode))
        return fail (Failure::notRegular);
    if ((juce::uint64) info.st_size > maxBytes)
        return fail (Failure::tooLarge);

    RegularFileContents contents;
    char chunk[16384];
    for (;;)
    {
        const auto count = ::read (fd, chunk, sizeof (chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail (Failure::unreadable);
        if (count == 0)
            return contents;

        contents.bytes.append (chunk, (size_t) count);
        // The file may grow while it is read.
        if (contents.bytes.getSize() > maxBytes)
            return fail (Failure::tooLarge);
    }
}

juce::File temporaryFileBeside (const juce::File& target)
{
    // Room for the number and ".part" that may follow the prefix.
    constexpr size_t maxPrefixBytes = 240;
    auto prefix = "." + target.getFileName();
    while (prefix.getNumBytesAsUTF8() > maxPrefixBytes)
        prefix = prefix.dropLastCharacters (1);
    return target.getParentDirectory().getNonexistentChildFile (prefix, ".part", false);
}
}
