#include "SafeFileAccess.h"

#include <cerrno>
#include <cstdio>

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

bool namesTheSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    struct stat first {}, second {};
    const auto sameEntry = [&] { return first.st_dev == second.st_dev && first.st_ino == second.st_ino; };
    if (::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0)
        return sameEntry();

    return a.getFileName() == b.getFileName()
        && ::stat (a.getParentDirectory().getFullPathName().toRawUTF8(), &first) == 0
        && ::stat (b.getParentDirectory().getFullPathName().toRawUTF8(), &second) == 0
        && sameEntry();
}

namespace
{
// Hidden names beside target, tried in turn until one is free: ".NAME.part", ".NAME.2.part", ...
// claim makes the name's entry and returns its errno (0 on success); any answer but "taken"
// ends the search. Returns the name claimed, or File() with errno set.
template <typename Claim>
juce::File claimNameBeside (const juce::File& target, const juce::File& avoid, Claim&& claim)
{
    // Room for the number and ".part" that follow the prefix.
    constexpr size_t maxPrefixBytes = 240;
    constexpr int maxTries = 10000;

    auto prefix = "." + target.getFileName();
    while (prefix.getNumBytesAsUTF8() > maxPrefixBytes)
        prefix = prefix.dropLastCharacters (1);

    const auto folder = target.getParentDirectory();
    for (int number = 1; number <= maxTries; ++number)
    {
        const auto name = folder.getChildFile (prefix + (number > 1 ? "." + juce::String (number) : juce::String()) + ".part");
        if (avoid != juce::File() && namesTheSameFile (name, avoid))
            continue;

        const int error = claim (name.getFullPathName().toRawUTF8());
        if (error == 0)
            return name;
        if (error != EEXIST)
        {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}
}

juce::File temporaryFileBeside (const juce::File& target, const juce::File& avoid)
{
    return claimNameBeside (target, avoid, [] (const char* path)
    {
        // The mode the framework's file streams create files with, less the umask; the
        // framework opens the file again to write it, which its owner must be able to do.
        const int fd = ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return errno;
        struct stat info {};
        if (::fstat (fd, &info) == 0 && (info.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR))
            ::fchmod (fd, (info.st_mode & 07777) | S_IRUSR | S_IWUSR);
        ::close (fd);
        return 0;
    });
}

juce::File keepBeside (const juce::File& target, const juce::File& avoid)
{
    const auto source = target.getFullPathName();
    if (const auto linked = claimNameBeside (target, avoid, [&] (const char* path) { return ::link (source.toRawUTF8(), path) == 0 ? 0 : errno; });
        linked != juce::File())
        return linked;

    // Moved over a file made for it, so that nothing else is replaced.
    const auto placeholder = temporaryFileBeside (target, avoid);
    if (placeholder == juce::File())
        return {};
    if (std::rename (source.toRawUTF8(), placeholder.getFullPathName().toRawUTF8()) == 0)
        return placeholder;
    placeholder.deleteFile();
    return {};
}

bool flushToDisk (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync (fd) == 0;
    return ::close (fd) == 0 && flushed;
}
}
