#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct RunResult
{
    int exitCode = -1; // -1 when the renderer did not finish
    juce::String output;
};

constexpr int bothStreams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr;

// The user "nobody", whom a test run as root can give files of others and folders without rights.
constexpr const char* nobody = "65534";

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// A copy of the renderer that nobody may run, wherever the build lies: the checkout may be in
// a folder only its owner enters.
class RendererForNobody
{
public:
    RendererForNobody()
    {
        char pattern[] = "/tmp/vyrn-render-XXXXXX";
        if (::mkdtemp (pattern) == nullptr)
            return;
        folder = juce::File (pattern);
        ::chmod (pattern, 0755);
        const auto copy = folder.getChildFile ("vyrn-render");
        if (juce::File (VYRN_RENDER_PATH).copyFileTo (copy) && ::chmod (copy.getFullPathName().toRawUTF8(), 0755) == 0)
            program = copy.getFullPathName();
    }

    ~RendererForNobody() { folder.deleteRecursively(); }

    static juce::String path()
    {
        static const RendererForNobody renderer;
        return renderer.program;
    }

private:
    juce::File folder;
    juce::String program;
};

// The renderer's command line: with fileSizeBlocks (512-byte blocks) under `ulimit -f`, SIGXFSZ
// ignored, so that a write past the limit fails instead of killing it; with asNobody as that user.
juce::StringArray renderCommand (juce::StringArray args, int fileSizeBlocks = 0, bool asNobody = false)
{
    args.insert (0, asNobody ? RendererForNobody::path() : juce::String (VYRN_RENDER_PATH));
    if (asNobody)
    {
        juce::StringArray demoted { "setpriv", juce::String ("--reuid=") + nobody, juce::String ("--regid=") + nobody, "--clear-groups" };
        demoted.addArray (args);
        args = demoted;
    }
    if (fileSizeBlocks > 0)
    {
        juce::StringArray limited { "/bin/sh", "-c", "ulimit -f " + juce::String (fileSizeBlocks) + " && trap '' XFSZ && exec \"$@\"", "sh" };
        limited.addArray (args);
        args = limited;
    }
    return args;
}

// output holds what the renderer printed on the streams asked for, both by default. A run
// still going after a minute fails the test and is killed.
RunResult runRender (juce::StringArray args, int streams = bothStreams, int fileSizeBlocks = 0, bool asNobody = false)
{
    args = renderCommand (args, fileSizeBlocks, asNobody);

    juce::ChildProcess process;
    RunResult result;
    if (! process.start (args, streams))
    {
        ADD_FAILURE() << "cannot start " << args.joinIntoString (" ");
        return result;
    }

    // Read on another thread: a renderer that hangs never closes its output either.
    std::thread reader ([&] { result.output = process.readAllProcessOutput(); });
    const bool finished = process.waitForProcessToFinish (60000);
    if (! finished)
    {
        process.kill();
        process.waitForProcessToFinish (10000);
    }
    reader.join();

    if (! finished)
        ADD_FAILURE() << "still running after 60 s, killed: " << args.joinIntoString (" ");
    else
        result.exitCode = (int) process.getExitCode();
    return result;
}

// Every entry below folder with its size and a hash of its bytes (its kind, for anything but
// a regular file), to show that a run left everything as it was.
std::map<juce::String, juce::String> snapshotOf (const juce::File& folder)
{
    std::map<juce::String, juce::String> entries;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        struct stat info {};
        ::lstat (file.getFullPathName().toRawUTF8(), &info);
        auto& description = entries[file.getRelativePathFrom (folder)];
        description = "mode " + juce::String::toHexString ((int) info.st_mode);
        if (S_ISREG (info.st_mode))
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            const std::string_view view (static_cast<const char*> (bytes.getData()), bytes.getSize());
            description << ", " << (int) bytes.getSize() << " bytes, hash "
                        << juce::String::toHexString ((juce::int64) std::hash<std::string_view>() (view));
        }
    }
    return entries;
}

// A renderer started with the stop signals at their defaults, whatever this process does with
// them, its output kept in a file of its own outside the test's folder.
class RunningRender
{
public:
    explicit RunningRender (const juce::StringArray& args)
    {
        const auto logPath = log.getFile().getFullPathName().toStdString();
        const auto command = renderCommand (args, fileSizeLimitBlocks);
        std::vector<std::string> strings;
        for (const auto& arg : command)
            strings.push_back (arg.toStdString());
        std::vector<char*> argv;
        for (auto& string : strings)
            argv.push_back (string.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init (&files);
        posix_spawn_file_actions_addopen (&files, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&files, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init (&attributes);
        sigset_t signals;
        sigemptyset (&signals);
        for (const int signal : { SIGINT, SIGTERM, SIGHUP })
            sigaddset (&signals, signal);
        posix_spawnattr_setsigdefault (&attributes, &signals);
        sigemptyset (&signals);
        posix_spawnattr_setsigmask (&attributes, &signals);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn (&pid, argv[0], &files, &attributes, argv.data(), environ) != 0)
            pid = -1;
        posix_spawnattr_destroy (&attributes);
        posix_spawn_file_actions_destroy (&files);
    }

    ~RunningRender()
    {
        if (running())
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
        }
    }

    bool started() const { return pid > 0; }

    bool running()
    {
        if (pid > 0 && ! ended && ::waitpid (pid, &status, WNOHANG) == pid)
            ended = true;
        return pid > 0 && ! ended;
    }

    void send (int signal) { ::kill (pid, signal); }

    // The wait status once it has ended, or nothing if it still runs after a minute.
    std::optional<int> waitForEnd()
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        while (running() && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::sleep (5);
        return running() ? std::nullopt : std::optional<int> (status);
    }

    std::optional<int> stop (int signal)
    {
        send (signal);
        return waitForEnd();
    }

    // Whether audio has reached a temporary file beside target: the render is under way.
    static bool renderingInto (const juce::File& target)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (target.getParentDirectory(), false, "." + target.getFileName() + "*.part", juce::File::findFiles))
            if (entry.getFileSize() > 104)
                return true;
        return false;
    }

    // Waits until audio reaches a temporary file beside target; false if the render ended
    // first or a minute passed.
    bool waitUntilRenderingInto (const juce::File& target)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        while (! renderingInto (target) && running() && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::sleep (1);
        return renderingInto (target) && running();
    }

    juce::String output() const { return log.getFile().loadFileAsString(); }

    // A render that ignores its signal stops at a quarter of a gigabyte.
    static constexpr int fileSizeLimitBlocks = 512 * 1024;

private:
    juce::TemporaryFile log { ".log" };
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

std::string describeStatus (int status)
{
    return WIFEXITED (status) ? "exited with " + std::to_string (WEXITSTATUS (status))
                              : "ended by signal " + std::to_string (WTERMSIG (status));
}

class VyrnRender : public ::testing::Test
{
protected:
    // The renderer runs in the test's folder, so a file it writes under a mistaken relative
    // name lands there.
    VyrnRender() { dir.setAsCurrentWorkingDirectory(); }
    ~VyrnRender() override { previousFolder.setAsCurrentWorkingDirectory(); }

    vyrn::test::TemporaryHome home;
    juce::File dir = home.folder();
    juce::File previousFolder = juce::File::getCurrentWorkingDirectory();
};

TEST_F (VyrnRender, ListsTheParametersInHostOrder)
{
    const auto result = runRender ({ "--list-params" });
    ASSERT_EQ (result.exitCode, 0);

    auto lines = juce::StringArray::fromLines (result.output.trimEnd());
    ASSERT_EQ (lines.size(), 144);
    EXPECT_EQ (lines[0], "0\tosc1_mode\tOSC 1 Mode\t0\t1\t0");
    EXPECT_TRUE (lines[85].startsWith ("85\tmodslot1_source\t"));
    EXPECT_TRUE (lines[143].startsWith ("143\tmaster_pan\t"));
    EXPECT_EQ (lines[45], "45\tfilter_cutoff\tFilter Cutoff\t20\t20000\t8000");
}

// The usage goes to standard output, and nothing is rendered, whatever else was asked.
TEST_F (VyrnRender, HelpPrintsTheUsage)
{
    const auto out = dir.getChildFile ("x.wav");
    const juce::StringArray cases[] = {
        { "--help" },
        { "-h" },
        { "--out", out.getFullPathName(), "--seconds", "0.1", "--help" },
    };

    for (const auto& args : cases)
    {
        const auto description = args.joinIntoString (" ");
        const auto result = runRender (args, juce::ChildProcess::wantStdOut);
        EXPECT_EQ (result.exitCode, 0) << description;
        EXPECT_TRUE (result.output.startsWith ("usage: vyrn-render --out x.wav")) << description << ": " << result.output;
        for (const char* option : { "--state-in FILE", "--list-params", "--help" })
            EXPECT_TRUE (result.output.contains (option)) << description << ": " << option;
        EXPECT_EQ (runRender (args, juce::ChildProcess::wantStdErr).output, juce::String()) << description;
        EXPECT_FALSE (out.exists()) << description;
    }
}

// Over an old file, and under the longest name a file may have (255 bytes), whose temporary
// file beside it must still be a legal name.
TEST_F (VyrnRender, WritesOneSecondOfStereoFloat)
{
    for (const auto& name : { juce::String ("x.wav"), juce::String::repeatedString ("n", 251) + ".wav" })
    {
        SCOPED_TRACE (name.length());
        const auto out = dir.getChildFile (name);
        const auto state = dir.getChildFile (name.replace (".wav", ".bin"));
        out.replaceWithText ("old audio");
        const auto result = runRender ({ "--seconds", "1", "--out", out.getFullPathName(), "--state-out", state.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.matchesWildcard ("rendered 1 s of audio in * s CPU (*x real time)*", false)) << result.output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (out.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->lengthInSamples, 48000);
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_GT (state.getSize(), 0);

        // The writer's fixed 104-byte header, which the longest RIFF length depends on, and no
        // temporary file left beside the outputs.
        EXPECT_EQ (out.getSize(), 104 + 48000 * 8);
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
        out.deleteFile();
        state.deleteFile();
    }
}

// A link or a file that already holds a temporary name is left alone, and the render writes
// neither through the link nor over the file; nor does a temporary name take a target's.
TEST_F (VyrnRender, LeavesWhatHoldsItsTemporaryNamesAlone)
{
    const auto at = [this] (const char* name) { return dir.getChildFile (name); };
    struct Case
    {
        const char* what;
        const char* out;
        const char* state;
        std::function<void()> plant;
    };
    const Case cases[] = {
        { "a link to nowhere and another's file under the first temporary names", "x.wav", "x.bin", [&]
          {
              ASSERT_EQ (::symlink ("elsewhere.wav", at (".x.wav.part").getFullPathName().toRawUTF8()), 0);
              ASSERT_TRUE (at (".x.bin.part").replaceWithText ("someone's"));
          } },
        { "the state named as the old WAV would be kept", "x.wav", ".x.wav.2.part", [&] { ASSERT_TRUE (at ("x.wav").replaceWithText ("old audio")); } },
        { "the WAV named as the state's temporary file", ".x.bin.part", "x.bin", [] {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& entry : juce::RangedDirectoryIterator (dir, false, "*", juce::File::findFilesAndDirectories))
            ::unlink (entry.getFile().getFullPathName().toRawUTF8());
        c.plant();

        // Everything but the targets stays as it was.
        const auto others = [&]
        {
            auto entries = snapshotOf (dir);
            entries.erase (c.out);
            entries.erase (c.state);
            return entries;
        };
        const auto before = others();

        const auto out = at (c.out), state = at (c.state);
        const auto result = runRender ({ "--seconds", "0.1", "--out", out.getFullPathName(), "--state-out", state.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        struct stat info {};
        ASSERT_EQ (::lstat (out.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISREG (info.st_mode));
        EXPECT_EQ (out.getSize(), 104 + 4800 * 8);
        EXPECT_TRUE (state.loadFileAsString().startsWith ("VC2!"));
        EXPECT_EQ (others(), before);
    }
}

// The state's move fails after the WAV's has succeeded (here a folder took the state's name
// while the render ran): the WAV's target goes back to what it was, whatever stood there, and
// the run exits with 2.
TEST_F (VyrnRender, AFailedStateMovePutsTheOldWavBack)
{
    const auto out = dir.getChildFile ("x.wav"), state = dir.getChildFile ("x.bin");
    struct Case
    {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        { "an old WAV", [&] { ASSERT_TRUE (out.replaceWithText ("old audio")); } },
        { "nothing", [] {} },
        { "a link to nowhere", [&] { ASSERT_EQ (::symlink ("nowhere.wav", out.getFullPathName().toRawUTF8()), 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ::unlink (out.getFullPathName().toRawUTF8());
        c.plant();
        const auto before = snapshotOf (dir);

        // Slow enough, a sample at a time, to be caught under way.
        RunningRender render ({ "--rate", "8000", "--block", "1", "--seconds", "300", "--notes", "60:0:300",
                                "--out", out.getFullPathName(), "--state-out", state.getFullPathName() });
        ASSERT_TRUE (render.started());
        ASSERT_TRUE (render.waitUntilRenderingInto (out)) << "not caught under way: " << render.output();

        render.send (SIGSTOP);
        ASSERT_TRUE (state.createDirectory() && state.getChildFile ("kept").replaceWithText ("a folder's file"));
        render.send (SIGCONT);

        const auto status = render.waitForEnd();
        ASSERT_TRUE (status.has_value()) << "still running after a minute";
        EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 2) << describeStatus (*status);
        EXPECT_EQ (render.output().trim(), "vyrn-render: cannot write state file: " + state.getFullPathName());

        ASSERT_TRUE (state.deleteRecursively());
        EXPECT_EQ (snapshotOf (dir), before);
    }
}

// Ctrl-C, a kill or a closed terminal in the middle of a render: the temporary files go, both
// targets stay as they were, and the renderer ends by the signal (128 + its number, to a shell).
TEST_F (VyrnRender, ASignalEndsTheRenderAndLeavesTheTargetsAsTheyWere)
{
    const auto out = dir.getChildFile ("old.wav"), state = dir.getChildFile ("old.bin");
    ASSERT_TRUE (out.replaceWithText ("old audio") && state.replaceWithText ("old state"));

    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (strsignal (signal));
        const auto before = snapshotOf (dir);
        RunningRender render ({ "--seconds", "3600", "--notes", "60:0:3600,64:0:3600,67:0:3600",
                                "--out", out.getFullPathName(), "--state-out", state.getFullPathName() });
        ASSERT_TRUE (render.started());
        ASSERT_TRUE (render.waitUntilRenderingInto (out)) << "no audio reached a temporary file: " << render.output();

        const auto status = render.stop (signal);
        ASSERT_TRUE (status.has_value()) << "still running a minute after the signal";
        EXPECT_TRUE (WIFSIGNALED (*status) && WTERMSIG (*status) == signal) << describeStatus (*status);
        EXPECT_EQ (render.output(), juce::String());
        EXPECT_EQ (snapshotOf (dir), before);
    }
}

TEST_F (VyrnRender, StateRoundTripIsByteIdentical)
{
    const auto s = dir.getChildFile ("s.bin"), t = dir.getChildFile ("t.bin");
    const auto wav = dir.getChildFile ("x.wav").getFullPathName();

    ASSERT_EQ (runRender ({ "--seconds", "0.1", "--out", wav, "--set", "filter_cutoff=1000", "--set", "osc1_waveform=3",
                            "--set", "reverb_bypass=0", "--set", "modslot2_amount=-0.5", "--state-out", s.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runRender ({ "--seconds", "0.1", "--out", wav, "--state-in", s.getFullPathName(),
                            "--state-out", t.getFullPathName() }).exitCode, 0);

    juce::MemoryBlock first, second;
    ASSERT_TRUE (s.loadFileAsData (first));
    ASSERT_TRUE (t.loadFileAsData (second));
    EXPECT_EQ (first, second);

    const auto* bytes = static_cast<const juce::uint8*> (first.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) first.getSize() - 9);
    EXPECT_EQ (bytes[first.getSize() - 1], 0);
    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) first.getSize() - 9);
    EXPECT_TRUE (text.contains ("<PARAM id=\"modslot2_amount\" value=\"-0.5\"/>")) << text;
}

TEST_F (VyrnRender, BadArgumentsExitWithTwoAndWriteNothing)
{
    const auto out = dir.getChildFile ("bad.wav");
    const auto notMidi = dir.getChildFile ("not.mid");
    notMidi.replaceWithText ("definitely not MIDI");

    // Files that the synth would ignore as a state: a preset file, a block of the right layout
    // around another root, garbage and nothing at all.
    const auto presetFile = dir.getChildFile ("preset.vyrpreset");
    presetFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRN>\r\n"
                                "  <PARAM id=\"filter_cutoff\" value=\"500.0\"/>\r\n</VYRN>\r\n");
    const auto foreignRoot = dir.getChildFile ("foreign.bin");
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTHER"), block);
        foreignRoot.replaceWithData (block.getData(), block.getSize());
    }
    const auto garbage = dir.getChildFile ("garbage.bin");
    garbage.replaceWithText ("VC2!\x7f garbage");
    const auto empty = dir.getChildFile ("empty.bin");
    empty.create();

    // What the old files look like must survive a failed run.
    const auto oldWav = dir.getChildFile ("old.wav"), oldState = dir.getChildFile ("old.bin");
    oldWav.replaceWithText ("old audio");
    oldState.replaceWithText ("old state");
    // Sparse: nothing is written, and nothing is read either.
    const auto huge = dir.getChildFile ("huge.bin");
    huge.create();
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (65 << 20)), 0);
    const auto fifo = dir.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Two spellings of one file: through a linked folder, and a link to the file.
    const auto real = dir.getChildFile ("real"), alias = dir.getChildFile ("alias"), oldWavLink = dir.getChildFile ("old-link.wav");
    ASSERT_TRUE (real.createDirectory());
    ASSERT_EQ (::symlink ("real", alias.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("old.wav", oldWavLink.getFullPathName().toRawUTF8()), 0);

    // For the rows run as nobody: a folder of nobody's, a shared folder (sticky, as /tmp) with
    // files of root's that anyone may write but only root replace, and a folder that takes no
    // new files with files that anyone may write. Only a run as root can set them up.
    const auto mine = dir.getChildFile ("mine"), shared = dir.getChildFile ("shared"), locked = dir.getChildFile ("locked");
    const auto myWav = mine.getChildFile ("x.wav"), sharedWav = shared.getChildFile ("x.wav"), sharedState = shared.getChildFile ("state.bin");
    const auto lockedWav = locked.getChildFile ("x.wav"), lockedState = locked.getChildFile ("state.bin");
    if (runsAsRoot())
    {
        const auto setMode = [] (const juce::File& file, mode_t mode) { ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0); };
        const auto giveToNobody = [] (const juce::File& file) { ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), 65534, 65534), 0); };
        setMode (dir, 0755);
        ASSERT_TRUE (mine.createDirectory() && myWav.replaceWithText ("my old audio"));
        giveToNobody (mine);
        giveToNobody (myWav);
        ASSERT_TRUE (shared.createDirectory() && sharedState.replaceWithText ("root's state") && sharedWav.replaceWithText ("root's audio"));
        setMode (shared, 01777);
        setMode (sharedState, 0666);
        setMode (sharedWav, 0666);
        ASSERT_TRUE (locked.createDirectory() && lockedWav.replaceWithText ("locked audio") && lockedState.replaceWithText ("locked state"));
        setMode (lockedWav, 0666);
        setMode (lockedState, 0666);
        setMode (locked, 0555);
    }

    // At 200 kHz, 2684.354495 s make 536870899 frames, the most whose RIFF size fits 32 bits,
    // and 2684.3545 s one frame more. Under a file-size limit of 64 blocks (32 KB) a render that
    // is not refused fails at its first writes.
    struct Case
    {
        juce::StringArray args;
        juce::String message;
        int fileSizeBlocks = 0;
        bool asNobody = false;
    };
    const Case cases[] = {
        { { "--set", "no_such_param=1" }, "unknown parameter: no_such_param" },
        { { "--set", "filter_cutoff=abc" }, "filter_cutoff is not a number: abc" },
        { { "--set", "filter_cutoff" }, "--set needs ID=VALUE: filter_cutoff" },
        { { "--midi", notMidi.getFullPathName() }, "cannot read MIDI file: " },
        { { "--midi", dir.getChildFile ("missing.mid").getFullPathName() }, "cannot read MIDI file: " },
        { { "--midi", fifo.getFullPathName() }, "MIDI file is not a regular file: " },
        { { "--notes", "60:0" }, "note must be NOTE:START:LEN[:VEL]: 60:0" },
        { { "--notes", "60:0:1:0" }, "note out of range: 60:0:1:0" },
        { { "--notes", "60:1e15:1" }, "the notes last longer than 3600 s" },
        { { "--program", "99" }, "--program must be between 0 and " },
        { { "--program", "-1" }, "--program must be between 0 and " },
        { { "--seconds", "x" }, "--seconds is not a number: x" },
        { { "--bogus" }, "unknown argument: --bogus" },
        { { "--out", "--help" }, "--out needs a value" },
        { { "--state-out", "--help" }, "--state-out needs a value" },
        { { "--state-out", out.getFullPathName() }, "--out and --state-out name the same file: " },
        { { "--out", real.getChildFile ("x.wav").getFullPathName(), "--state-out", alias.getChildFile ("x.wav").getFullPathName() },
          "--out and --state-out name the same file: " },
        { { "--out", oldWav.getFullPathName(), "--state-out", oldWavLink.getFullPathName() }, "--out and --state-out name the same file: " },
        { { "--state-in", dir.getChildFile ("missing.bin").getFullPathName() }, "cannot read state file: " },
        { { "--state-in", fifo.getFullPathName() }, "state file is not a regular file: " },
        { { "--state-in", huge.getFullPathName() }, "state file is larger than 64 MB: " },
        { { "--out", fifo.getFullPathName() }, "cannot write output: " },
        { { "--state-in", presetFile.getFullPathName() }, "not a VYRN state block: " },
        { { "--state-in", foreignRoot.getFullPathName() }, "not a VYRN state block: " },
        { { "--state-in", garbage.getFullPathName() }, "not a VYRN state block: " },
        { { "--state-in", empty.getFullPathName() }, "not a VYRN state block: " },
        { { "--state-in", garbage.getFullPathName(), "--state-out", oldState.getFullPathName() }, "not a VYRN state block: " },
        { { "--rate", "200000", "--seconds", "2684.3545" }, "a WAV file holds at most 536870899 frames, not 536870900" },
        { { "--rate", "768000", "--seconds", "3600" }, "a WAV file holds at most 536870899 frames, not 2764800000" },
        // The longest render a WAV holds is not refused but fails at the limit: the WAV is
        // streamed, and the state waits for it.
        { { "--rate", "200000", "--seconds", "2684.354495" }, "cannot write output: ", 64 },
        { { "--seconds", "1", "--out", oldWav.getFullPathName(), "--state-out", oldState.getFullPathName() }, "cannot write output: ", 64 },
        // Targets that nobody may write but not replace, refused before the render, which
        // would otherwise fail first at the file-size limit.
        { { "--seconds", "3600", "--out", myWav.getFullPathName(), "--state-out", sharedState.getFullPathName() },
          "cannot write state file: " + sharedState.getFullPathName(), 64, true },
        { { "--seconds", "3600", "--out", myWav.getFullPathName(), "--state-out", lockedState.getFullPathName() },
          "cannot write state file: " + lockedState.getFullPathName(), 64, true },
        { { "--out", sharedWav.getFullPathName(), "--state-out", mine.getChildFile ("s.bin").getFullPathName() },
          "cannot write output: " + sharedWav.getFullPathName(), 0, true },
        { { "--out", lockedWav.getFullPathName() }, "cannot write output: " + lockedWav.getFullPathName(), 0, true },
    };

    for (const auto& [extra, message, fileSizeBlocks, asNobody] : cases)
    {
        if (asNobody && ! runsAsRoot())
        {
            std::cout << "[ SKIPPED ROW ] needs root to set up: " << extra.joinIntoString (" ") << std::endl;
            continue;
        }
        const auto description = extra.joinIntoString (" ");
        // A short render, unless the case sets the length itself or through its notes.
        juce::StringArray args { "--out", out.getFullPathName() };
        if (! extra.contains ("--seconds") && ! extra.contains ("--notes"))
            args.addArray ({ "--seconds", "0.1" });
        args.addArray (extra);

        const auto before = snapshotOf (dir);
        const auto result = runRender (args, bothStreams, fileSizeBlocks, asNobody);
        EXPECT_EQ (result.exitCode, 2) << description;
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trim()).size(), 1) << description << ": " << result.output;
        EXPECT_TRUE (result.output.startsWith ("vyrn-render: ") && result.output.contains (message))
            << description << ": " << result.output;
        // A file that cannot be read is named.
        for (const char* option : { "--midi", "--state-in" })
            if (const int i = extra.indexOf (option); i >= 0)
                EXPECT_TRUE (result.output.contains (extra[i + 1])) << description << ": " << result.output;
        EXPECT_EQ (snapshotOf (dir), before) << description;
    }

    const auto unwritable = dir.getChildFile ("no/such/folder/x.wav");
    EXPECT_EQ (runRender ({ "--seconds", "0.1", "--out", unwritable.getFullPathName() }).exitCode, 2);
    EXPECT_FALSE (unwritable.exists());
}
}
