/*
 * Tests that temporaryFileBeside creates a new, empty regular file that its owner may read and
 * write, under a hidden name ending in ".part" in the target's own folder. Each call must get a
 * different file, even for the same target, for long names, when a planted link or someone else's
 * file holds the expected name, under a tight umask, and from several threads at once. Where no
 * file can be made, it must return an empty File and leave errno set. keepBeside is checked to
 * give the target's content a second hidden name while the target keeps its own, and to return an
 * empty File for a missing target.
 */
#include "TestHelpers.h"

#include "Processor/SafeFileAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// An empty regular file that its owner may read and write: it is opened again to be written.
bool isEmptyRegularFile (const juce::File& file)
{
    // lstat does not follow links, so a name that is a symlink fails this check even if the link
    // points at an empty file.
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && info.st_size == 0
        && (info.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
}

juce::String linkTargetOf (const juce::File& file)
{
    char buffer[4096] {};
    // readlink writes no terminating NUL, so the length it returns bounds the string. It returns
    // -1 when the path is missing or is not a link, which gives an empty String.
    const auto length = ::readlink (file.getFullPathName().toRawUTF8(), buffer, sizeof (buffer) - 1);
    return length < 0 ? juce::String() : juce::String::fromUTF8 (buffer, (int) length);
}
}

// Each call makes a new, empty file of its own, however the names fall and whatever already
// holds one: two writers of one target never share a file, and nothing else is opened.
TEST (TemporaryFileBeside, EachCallMakesAFileOfItsOwn)
{
    vyrn::test::TemporaryHome home;
    const auto dir = home.folder();

    // Two of these names differ only in their 241st byte: 240 bytes of "n", one distinct
    // character, then ".wav", 245 bytes in all.
    const auto longName = [] (char last) { return juce::String::repeatedString ("n", 240) + juce::String::charToString (last) + ".wav"; };
    // Both of these sit at the hidden name that targets "x.wav" and "y.wav" would take first. They
    // are left in place across all the cases so that the checks after the loop can find them
    // untouched.
    const auto planted = dir.getChildFile (".x.wav.part");
    const auto foreign = dir.getChildFile (".y.wav.part");

    struct Case
    {
        const char* what;
        juce::File first, second;
        std::function<void()> plant;
        // The last case's 0222 strips the owner's write bit from new files, yet isEmptyRegularFile
        // still demands it.
        mode_t umask = 022;
    };
    const Case cases[] = {
        { "one target twice", dir.getChildFile ("a.wav"), dir.getChildFile ("a.wav"), [] {} },
        { "names that share their first 240 bytes", dir.getChildFile (longName ('1')), dir.getChildFile (longName ('2')), [] {} },
        { "the first name held by a link to nowhere", dir.getChildFile ("x.wav"), dir.getChildFile ("x.wav"),
          [&] { ASSERT_EQ (::symlink ("elsewhere.wav", planted.getFullPathName().toRawUTF8()), 0); } },
        { "the first name held by another's file", dir.getChildFile ("y.wav"), dir.getChildFile ("y.wav"),
          [&] { ASSERT_TRUE (foreign.replaceWithText ("someone's")); } },
        { "a umask that takes everyone's write", dir.getChildFile ("b.wav"), dir.getChildFile ("b.wav"), [] {}, 0222 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.plant();
        // The mask is changed only around the two calls and is restored at once, so the test's own
        // later writes are not affected.
        const auto previousMask = ::umask (c.umask);
        const auto first = Vyrn::temporaryFileBeside (c.first);
        const auto second = Vyrn::temporaryFileBeside (c.second);
        ::umask (previousMask);
        // The two files must differ even when both calls name the same target.
        EXPECT_NE (first, second);
        for (const auto& file : { first, second })
        {
            EXPECT_TRUE (isEmptyRegularFile (file)) << file.getFullPathName();
            EXPECT_EQ (file.getParentDirectory(), dir);
            EXPECT_TRUE (file.getFileName().startsWith (".") && file.getFileName().endsWith (".part")) << file.getFileName();
            // 255 bytes is the usual limit for a single name on Linux file systems, whatever the
            // target's length.
            EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
        }
        // Both files are deleted each round, while the planted link and the foreign file stay.
        first.deleteFile();
        second.deleteFile();
    }

    // The link still points where it did, and its target was never created through it. The foreign
    // file's text is unchanged.
    EXPECT_EQ (linkTargetOf (planted), "elsewhere.wav");
    EXPECT_FALSE (dir.getChildFile ("elsewhere.wav").exists());
    EXPECT_EQ (foreign.loadFileAsString(), "someone's");
}

TEST (TemporaryFileBeside, WritersAtOnceNeverShareAFile)
{
    vyrn::test::TemporaryHome home;
    const auto target = home.folder().getChildFile ("x.wav");

    // 8 threads taking 50 files each gives 400 files in all.
    constexpr int writers = 8, filesEach = 50;
    std::vector<std::vector<juce::File>> claimed (writers);
    std::vector<std::thread> threads;
    // Each thread appends only to its own vector, so no lock is needed, and the target is only
    // read.
    for (auto& files : claimed)
        threads.emplace_back ([&target, &files]
        {
            for (int i = 0; i < filesEach; ++i)
                files.push_back (Vyrn::temporaryFileBeside (target));
        });
    for (auto& thread : threads)
        thread.join();

    std::set<juce::String> names;
    for (const auto& files : claimed)
        for (const auto& file : files)
        {
            EXPECT_TRUE (isEmptyRegularFile (file)) << file.getFullPathName();
            names.insert (file.getFullPathName());
        }
    // The set keeps one copy of each full path, so a size of 400 means no two calls, on any
    // thread, got the same file.
    EXPECT_EQ (names.size(), (size_t) (writers * filesEach));
}

// The old file under a second, hidden name while its place is taken by a new one.
TEST (KeepBeside, KeepsTheFileUnderASecondName)
{
    vyrn::test::TemporaryHome home;
    const auto target = home.folder().getChildFile ("x.wav");
    ASSERT_TRUE (target.replaceWithText ("old audio"));
    // This file holds the first hidden name, so keepBeside must pick another and leave it alone.
    ASSERT_TRUE (home.folder().getChildFile (".x.wav.part").replaceWithText ("someone's"));

    const auto kept = Vyrn::keepBeside (target);
    ASSERT_NE (kept, juce::File());
    EXPECT_NE (kept.getFileName(), ".x.wav.part");
    EXPECT_TRUE (kept.getFileName().startsWith (".x.wav")) << kept.getFileName();
    EXPECT_EQ (kept.loadFileAsString(), "old audio");
    EXPECT_EQ (target.loadFileAsString(), "old audio");
    EXPECT_EQ (home.folder().getChildFile (".x.wav.part").loadFileAsString(), "someone's");

    // A target that does not exist yields an empty File.
    EXPECT_EQ (Vyrn::keepBeside (home.folder().getChildFile ("missing.wav")), juce::File());
}

// Where no file can be made, no name is handed out (whatever may hold it) and errno says why.
TEST (TemporaryFileBeside, WhereNoFileCanBeMadeNoNameIsGiven)
{
    vyrn::test::TemporaryHome home;
    const auto plainFile = home.folder().getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("not a folder"));

    struct Case
    {
        const char* what;
        juce::File target;
        int error;
    };
    const Case cases[] = {
        { "a folder that does not exist", home.folder().getChildFile ("missing/x.wav"), ENOENT },
        { "a plain file where the folder should be", plainFile.getChildFile ("x.wav"), ENOTDIR },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // errno is cleared first so that a value left over from earlier calls cannot satisfy the
        // check.
        errno = 0;
        EXPECT_EQ (Vyrn::temporaryFileBeside (c.target), juce::File());
        EXPECT_EQ (errno, c.error);
    }
}
