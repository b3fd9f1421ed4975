/*
 * Tests the wavetable bank's folder scan against real files written into a temporary home folder.
 * Good files of each format are appended after the six factory tables, in path order, while
 * rejected files take no index. A link cycle is walked only once, and a processor loads user
 * tables from the user folder when it is built. Images come from the fixture builders, and write
 * creates each parent folder before writing the bytes.
 */
#include "VoiceTestHelpers.h"
#include "Voice/WavetableBank.h"
#include "WavetableFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace vyrn::test::fixtures;

// A fatal assertion in a void helper returns only from the helper, so the calling test goes on
// after a failed write.
void write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

// A .wt image holding the given number of 256-sample sine frames.
juce::MemoryBlock wtFrames (int frames)
{
    return wtImage (256, (uint32_t) frames, 0, sineFramesPayload (frames, 256));
}

TEST (WavetableBankScan, GoodFilesFollowTheFactoryTablesInPathOrder)
{
    vyrn::test::TemporaryHome home;
    const auto root = home.folder().getChildFile ("tables");

    write (root.getChildFile ("B.WAV"), wav16 (5 * 512));
    write (root.getChildFile ("a.wav"), wav16 (3 * 2048));
    // bad.wt holds one 32-sample frame, and the scan must reject it.
    write (root.getChildFile ("bad.wt"), wtImage (32, 1, 0, floatPayload (sineFrame (32))));
    write (root.getChildFile ("sub/c.wt"), wtFrames (5));
    write (root.getChildFile ("sub/Deep/d.VitalTable"), vitalImage ({ base64Floats (sineFrame (512)) }));
    // notes.txt holds valid WAV bytes, but its extension keeps it out of the scan.
    write (root.getChildFile ("notes.txt"), wav16 (2048));
    // A link back to the root and a named pipe with a .wav name must neither loop the scan nor
    // block it.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("sub/loop"), false));
    ASSERT_EQ (mkfifo (root.getChildFile ("pipe.wav").getFullPathName().toRawUTF8(), 0600), 0);

    Vyrn::WavetableBank bank;
    bank.addFactoryTables();
    // Four tables are added: a, B, c and d.
    EXPECT_EQ (bank.scanFolder (root), 4);

    // bad.wt sorts between B.WAV and sub/c.wt but takes no index.
    const juce::StringArray expected { "Saw Sweep", "PWM Sweep", "Vocal", "Bell", "Glass Shimmer", "Reso Sweep",
                                       "a", "B", "c", "d" };
    EXPECT_EQ (bank.getNames(), expected);

    // Expected frames and frame sizes, in name order. a.wav's 6144 samples read as three frames of
    // 2048, B.WAV's 2560 as five of 512, c.wt as five of 256, and d as one of 512.
    const std::pair<int, int> shapes[] = { { 3, 2048 }, { 5, 512 }, { 5, 256 }, { 1, 512 } };
    for (int i = 0; i < 4; ++i)
    {
        const auto* table = bank.get (6 + i);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->numFrames, shapes[i].first) << table->name;
        EXPECT_EQ (table->frameSize, shapes[i].second) << table->name;
        EXPECT_GT (table->numLevels, 0) << table->name;
    }
    // Index 10 is one past the last table.
    EXPECT_EQ (bank.get (10), nullptr);
}

TEST (WavetableBankScan, CycleEnteredThroughALinkIsWalkedOnce)
{
    // tables/link -> elsewhere/x, and x links back to itself twice: followed naively the scan
    // meets 2^40 paths to x before the system's link limit stops it.
    vyrn::test::TemporaryHome home;
    const auto root = home.folder().getChildFile ("tables");
    const auto target = home.folder().getChildFile ("elsewhere/x");
    write (target.getChildFile ("e.wt"), wtFrames (1));
    write (root.getChildFile ("a.wt"), wtFrames (2));
    ASSERT_TRUE (target.createSymbolicLink (root.getChildFile ("link"), false));
    ASSERT_TRUE (target.createSymbolicLink (target.getChildFile ("back"), false));
    // back2 reaches x again through a relative link, and up points from the root to its own
    // parent.
    ASSERT_EQ (symlink ("../x", target.getChildFile ("back2").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink ("..", root.getChildFile ("up").getFullPathName().toRawUTF8()), 0);

    juce::StringArray found;
    for (const auto& file : Vyrn::WavetableBank::findWavetableFiles (root))
        found.add (file.getRelativePathFrom (home.folder()));

    // Only the two real files, with e.wt reached once through link; nothing is listed through up,
    // back or back2.
    EXPECT_EQ (found.joinIntoString (" "), "tables/a.wt tables/link/e.wt");
}

TEST (WavetableBankScan, ProcessorStartsWithUserTablesAndSkipsCorruptOnes)
{
    // Eight frames, frame f a sine of harmonic f + 3.
    std::vector<int16_t> samples;
    for (int f = 0; f < 8; ++f)
        for (auto sample : sineFrame (2048, f + 3))
            samples.push_back ((int16_t) (sample * 32767.0f));

    vyrn::test::TemporaryHome home;
    const auto folder = Vyrn::WavetableBank::getUserFolder();
    // A 16-bit mono PCM WAV of eight 2048-sample frames, named Eight.wav.
    write (folder.getChildFile ("Eight.wav"), riffImage ({ fmtChunk (1, 1, 16), pcm16Data (samples) }));

    // Corrupt files that a careless reader would crash or hang on, beside it.
    for (const auto& crafted : craftedCases())
        if (crafted.error.isNotEmpty())
            write (folder.getChildFile ("crafted").getNonexistentChildFile ("x", "." + crafted.hint), crafted.bytes);

    const auto processor = vyrn::test::makeProcessor();
    const auto& bank = processor->wavetableBank;
    // Six factory tables plus Eight: none of the crafted files took an index.
    ASSERT_EQ (bank.size(), 7);
    EXPECT_EQ (bank.getNames()[6], "Eight");
    EXPECT_EQ (bank.get (6)->numFrames, 8);

    // The user table plays: position 0 is its third harmonic of the note.
    vyrn::test::setPureSine (*processor);
    vyrn::test::setParameter (*processor, "osc1_mode", 1.0f);
    vyrn::test::setParameter (*processor, "osc1_wt_table", 6.0f);
    const auto out = vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }, 48000);
    ASSERT_GT (out.getMagnitude (0, 0, 48000), 0.01f);
    // Frame 0 is harmonic 3, so note 69 measures 3 × 440 = 1320 Hz; the measurement skips the
    // first 4800 samples.
    EXPECT_NEAR (vyrn::test::measureFrequency (out, 48000.0, 4800), 3 * 440.0, 0.2);
}
}
