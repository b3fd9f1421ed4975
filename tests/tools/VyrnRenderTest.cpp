#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <thread>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
struct RunResult
{
    int exitCode = -1; // -1 when the renderer did not finish
    juce::String output;
};

constexpr int bothStreams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr;

// output holds what the renderer printed on the streams asked for, both by default. With
// fileSizeBlocks (512-byte blocks) it runs under `ulimit -f`, SIGXFSZ ignored, so that a
// write past the limit fails instead of killing it. A run still going after a minute fails
// the test and is killed.
RunResult runRender (juce::StringArray args, int streams = bothStreams, int fileSizeBlocks = 0)
{
    args.insert (0, VYRN_RENDER_PATH);
    if (fileSizeBlocks > 0)
    {
        juce::StringArray limited { "/bin/sh", "-c", "ulimit -f " + juce::String (fileSizeBlocks) + " && trap '' XFSZ && exec \"$@\"", "sh" };
        limited.addArray (args);
        args = limited;
    }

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

    // At 200 kHz, 2684.354495 s make 536870899 frames, the most whose RIFF size fits 32 bits,
    // and 2684.3545 s one frame more. Under a file-size limit of 64 blocks (32 KB) a render that
    // is not refused fails at its first writes.
    struct Case
    {
        juce::StringArray args;
        juce::String message;
        int fileSizeBlocks = 0;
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
    };

    for (const auto& [extra, message, fileSizeBlocks] : cases)
    {
        const auto description = extra.joinIntoString (" ");
        // A short render, unless the case sets the length itself or through its notes.
        juce::StringArray args { "--out", out.getFullPathName() };
        if (! extra.contains ("--seconds") && ! extra.contains ("--notes"))
            args.addArray ({ "--seconds", "0.1" });
        args.addArray (extra);

        const auto before = snapshotOf (dir);
        const auto result = runRender (args, bothStreams, fileSizeBlocks);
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
