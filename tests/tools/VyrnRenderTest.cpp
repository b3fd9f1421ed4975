#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace
{
struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

// output holds what the renderer printed on the streams asked for, both by default.
RunResult runRender (juce::StringArray args, int streams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
{
    args.insert (0, VYRN_RENDER_PATH);
    juce::ChildProcess process;
    RunResult result;
    if (! process.start (args, streams))
        return result;
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

class VyrnRender : public ::testing::Test
{
protected:
    vyrn::test::TemporaryHome home;
    juce::File dir = home.folder();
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

TEST_F (VyrnRender, WritesOneSecondOfStereoFloat)
{
    const auto out = dir.getChildFile ("x.wav");
    const auto result = runRender ({ "--seconds", "1", "--out", out.getFullPathName() });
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

    const juce::StringArray cases[] = {
        { "--set", "no_such_param=1" },
        { "--set", "filter_cutoff=abc" },
        { "--set", "filter_cutoff" },
        { "--midi", notMidi.getFullPathName() },
        { "--midi", dir.getChildFile ("missing.mid").getFullPathName() },
        { "--notes", "60:0" },
        { "--notes", "60:0:1:0" },
        { "--program", "99" },
        { "--program", "-1" },
        { "--seconds", "x" },
        { "--bogus" },
        { "--state-in", dir.getChildFile ("missing.bin").getFullPathName() },
        { "--state-in", presetFile.getFullPathName() },
        { "--state-in", foreignRoot.getFullPathName() },
        { "--state-in", garbage.getFullPathName() },
        { "--state-in", empty.getFullPathName() },
        { "--state-in", garbage.getFullPathName(), "--state-out", dir.getChildFile ("out.bin").getFullPathName() },
    };

    for (auto& extra : cases)
    {
        const auto description = extra.joinIntoString (" ");
        juce::StringArray args { "--out", out.getFullPathName() };
        if (! extra.contains ("--seconds"))
            args.addArray ({ "--seconds", "0.1" });
        args.addArray (extra);
        const auto result = runRender (args);
        EXPECT_EQ (result.exitCode, 2) << description;
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trim()).size(), 1) << description << ": " << result.output;
        // A file that cannot be read is named.
        for (const char* option : { "--midi", "--state-in" })
            if (const int i = extra.indexOf (option); i >= 0)
                EXPECT_TRUE (result.output.contains (extra[i + 1])) << description << ": " << result.output;
        EXPECT_FALSE (out.exists()) << description;
        EXPECT_FALSE (dir.getChildFile ("out.bin").exists()) << description;
    }

    const auto unwritable = dir.getChildFile ("no/such/folder/x.wav");
    EXPECT_EQ (runRender ({ "--seconds", "0.1", "--out", unwritable.getFullPathName() }).exitCode, 2);
    EXPECT_FALSE (unwritable.exists());
}
}
