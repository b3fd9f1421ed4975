/*
 * Checks the wavetable loader's entry points: the per-format parsers, the clm helpers, the Vital
 * JSON helpers, loadFromMemory and loadFile. Table-driven tests send each fixture Case through
 * parse, which chooses a parser by hint. expectCases then demands either the exact error text with
 * no table, or a finite table named "t" of the expected shape with the error string left
 * untouched. Other tests check sample scaling, frame order, channel mixing, sniffing and dispatch
 * by hint. The file fixture creates a fresh temporary folder before each test and deletes it
 * after.
 */
#include "Voice/WavetableLoader.h"
#include "Voice/Wavetable.h"
#include "WavetableFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace
{
using namespace vyrn::test::fixtures;
using Vyrn::Wavetable;
namespace Loader = Vyrn::WavetableLoader;

// The parser the hint names, called directly (loadFromMemory adds its own 15-byte minimum).
std::unique_ptr<Wavetable> parse (const Case& c, juce::String& error)
{
    // Any hint other than "wav" or "wt" goes to the Vital parser; the name "t" matches the texts
    // in the fixture tables.
    const auto* data = c.bytes.getData();
    const auto size = c.bytes.getSize();

    if (c.hint == "wav")
        return Loader::parseWav (data, size, "t", &error);

    if (c.hint == "wt")
        return Loader::parseWt (data, size, "t", &error);

    return Loader::parseVitaltable (data, size, "t", &error);
}

// Walks every level and frame. Besides NaN and infinities it rejects magnitudes over 1000, so the
// 3e38 inputs must not reach a table unchanged.
bool everySampleFinite (const Wavetable& table)
{
    for (int level = 0; level < table.numLevels; ++level)
        for (int f = 0; f < table.numFrames; ++f)
            for (auto sample : table.getLevelFrame (level, f))
                if (! std::isfinite (sample) || std::abs (sample) > 1000.0f)
                    return false;

    return true;
}

// Loads each case and checks it gives exactly its error text, or a finished, finite table
// of the expected shape with the error text untouched.
void expectCases (const std::vector<Case>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A seed value, so success cases can prove the parser did not write the error text.
        juce::String error ("untouched");
        const auto table = parse (c, error);

        if (c.error.isNotEmpty())
        {
            // continue skips the shape checks, which have nothing to read on a null table.
            EXPECT_EQ (table, nullptr);
            EXPECT_EQ (error, c.error);
            continue;
        }

        // ASSERT returns from expectCases, so a null table here also skips the remaining cases;
        // the streamed error text shows the reason.
        ASSERT_NE (table, nullptr) << error;
        EXPECT_EQ (error, "untouched");
        EXPECT_EQ (table->numFrames, c.frames);
        EXPECT_EQ (table->frameSize, c.frameSize);
        EXPECT_EQ (table->name, "t");
        EXPECT_GT (table->numLevels, 0);
        EXPECT_TRUE (everySampleFinite (*table));
    }
}

//==============================================================================
TEST (WavetableLoader, WtHeaderTable)
{
    expectCases (wtHeaderCases());
}

TEST (WavetableLoader, WtSampleEncodings)
{
    // Flag bit 2: 16-bit integers over 32768.
    std::vector<int16_t> ints (64, 0);
    ints[0] = -32768;
    ints[1] = 32767;
    ints[2] = 16384;
    // Flags 4 | 8 set bit 2 for 16-bit samples, which are divided by 32768: -32768 gives -1, 16384
    // gives 0.5, and 32767 gives just under 1.
    const auto image16 = wtImage (64, 1, 4 | 8, int16Payload (ints));
    const auto table16 = Loader::parseWt (image16.getData(), image16.getSize(), "t", nullptr);
    ASSERT_NE (table16, nullptr);
    EXPECT_EQ (table16->frames[0][0], -1.0f);
    EXPECT_EQ (table16->frames[0][1], 32767.0f / 32768.0f);
    EXPECT_EQ (table16->frames[0][2], 0.5f);

    // Flag bit 1 alone changes nothing: 32-bit floats as stored.
    auto floats = sineFrame (64);
    floats[5] = -0.123456f;
    const auto imageFloat = wtImage (64, 1, 2, floatPayload (floats));
    const auto tableFloat = Loader::parseWt (imageFloat.getData(), imageFloat.getSize(), "t", nullptr);
    ASSERT_NE (tableFloat, nullptr);
    // Exact vector equality: floats must come back bit for bit, not rescaled.
    EXPECT_EQ (tableFloat->frames[0], floats);
}

//==============================================================================
TEST (WavetableLoader, WavFrameSizeTable)
{
    expectCases (wavFrameSizeCases());
}

// Frame f, sample s must equal ramp[f * 2048 + s] / 32768; e.g. f 2, s 999 reads ramp[5095] =
// 13500, so 13500 / 32768.
TEST (WavetableLoader, WavFramesAreCutInFileOrder)
{
    const auto image = wav16 (6144);
    const auto table = Loader::parseWav (image.getData(), image.getSize(), "t", nullptr);
    ASSERT_NE (table, nullptr);

    const auto ramp = rampSamples (6144);
    for (int f = 0; f < 3; ++f)
        for (int s : { 0, 1, 999, 2047 })
            EXPECT_EQ (table->frames[(size_t) f][(size_t) s], ramp[(size_t) (f * 2048 + s)] / 32768.0f) << f << ":" << s;
}

TEST (WavetableLoader, StereoWavGivesTheMeanOfBothChannels)
{
    std::vector<int16_t> interleaved;
    // Left i * 100, right -i * 50: at i 100 that is 10000 and -5000, whose mean 2500 is stored as
    // 2500 / 32768. 256 stereo pairs make one 256-sample frame.
    for (int i = 0; i < 256; ++i)
        interleaved.insert (interleaved.end(), { (int16_t) (i * 100), (int16_t) (-i * 50) });

    const auto image = riffImage ({ fmtChunk (1, 2, 16), pcm16Data (interleaved) });
    const auto table = Loader::parseWav (image.getData(), image.getSize(), "t", nullptr);
    ASSERT_NE (table, nullptr);
    ASSERT_EQ (table->frameSize, 256);

    for (int i : { 0, 1, 100, 255 })
        EXPECT_FLOAT_EQ (table->frames[0][(size_t) i], (i * 100 - i * 50) / 32768.0f / 2.0f) << i;
}

TEST (WavetableLoader, ClmChunkWalk)
{
    const auto pcm = pcm16Data (rampSamples (512));

    // An odd "clm " body is followed by its pad byte; the data chunk after it must still be found.
    const auto oddClm = riffImage ({ fmtChunk (1, 1, 16), { "clm ", textBlock ("<!>256 ") }, pcm });
    // "<!>256 " is 7 bytes, so a pad byte follows; clm 256 splits 512 samples into 2 frames.
    EXPECT_EQ (Loader::findClmChunk (oddClm.getData(), oddClm.getSize()).toString(), "<!>256 ");
    const auto oddClmTable = Loader::parseWav (oddClm.getData(), oddClm.getSize(), "t", nullptr);
    ASSERT_NE (oddClmTable, nullptr);
    EXPECT_EQ (oddClmTable->numFrames, 2);

    // A "clm " chunk after an odd-sized chunk.
    const auto afterOdd = riffImage ({ fmtChunk (1, 1, 16), { "junk", textBlock ("abc") }, { "clm ", textBlock ("<!>128") }, pcm });
    // "abc" takes 3 bytes plus a pad; clm 128 splits 512 samples into 4.
    EXPECT_EQ (Loader::findClmChunk (afterOdd.getData(), afterOdd.getSize()).toString(), "<!>128");
    const auto afterOddTable = Loader::parseWav (afterOdd.getData(), afterOdd.getSize(), "t", nullptr);
    ASSERT_NE (afterOddTable, nullptr);
    EXPECT_EQ (afterOddTable->numFrames, 4);

    // Only the first "clm " counts; a body cut off by the end of the data is clipped.
    const auto twoClm = riffImage ({ { "clm ", textBlock ("<!>64") }, { "clm ", textBlock ("<!>128") } });
    // The image has no fmt or data chunk; the walk still finds the first clm.
    EXPECT_EQ (Loader::findClmChunk (twoClm.getData(), twoClm.getSize()).toString(), "<!>64");
    const auto clipped = riffImage ({ sized ({ "clm ", textBlock ("<!>64") }, 1000) });
    // Only 5 bytes follow a size field of 1000; the text ends where the image ends.
    EXPECT_EQ (Loader::findClmChunk (clipped.getData(), clipped.getSize()).toString(), "<!>64");

    // A size that wraps a 32-bit offset back to 0 ends the walk instead of looping.
    const auto wrapping = riffImage ({ sized ({ "junk", textBlock ("abcd") }, 0xffffffec), { "clm ", textBlock ("<!>64") } });
    // The junk body starts at offset 20, and 20 + 0xffffffec = 2^32, which wraps to 0.
    EXPECT_TRUE (Loader::findClmChunk (wrapping.getData(), wrapping.getSize()).isEmpty());

    // Not a RIFF WAVE image, too short, or no chunk at all.
    auto notWave = oddClm;
    // Offset 8 is the "W" of "WAVE".
    notWave[8] = 'X';
    EXPECT_TRUE (Loader::findClmChunk (notWave.getData(), notWave.getSize()).isEmpty());
    // 19 bytes hold the 12-byte RIFF header but not a whole 8-byte chunk header.
    EXPECT_TRUE (Loader::findClmChunk (oddClm.getData(), 19).isEmpty());
    const auto noClm = wav16 (64);
    EXPECT_TRUE (Loader::findClmChunk (noClm.getData(), noClm.getSize()).isEmpty());
}

TEST (WavetableLoader, ClmFrameSizeParse)
{
    // The rows fix these rules: the number after the first "<!>" counts, after optional whitespace
    // and sign, up to the first non-digit. No marker or no digits gives 0. Overflow clamps to plus
    // or minus INT_MAX. A NUL before the marker gives 0.
    const std::pair<std::string, int> cases[] = {
        { "", 0 },
        { "256", 0 },
        { "<!>256", 256 },
        { "<!>  2048  ", 2048 },
        { "<!>\t\n4096 and more text", 4096 },
        { "<!>+64", 64 },
        { "<!>-2048", -2048 },
        { "<!>abc", 0 },
        { "<!>12abc", 12 },
        { "x<!>128<!>64", 128 },
        { "<!>99999999999999999999", std::numeric_limits<int>::max() },
        { "<!>-99999999999999999999", -std::numeric_limits<int>::max() },
        { std::string ("\0<!>256", 7), 0 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (Loader::parseClmFrameSize (textBlock (text)), expected) << text;
}

//==============================================================================
TEST (WavetableLoader, VitalTable)
{
    expectCases (vitalCases());

    // The double comma is invalid JSON. The error must carry parser detail beyond the 22-character
    // prefix.
    const auto invalid = textBlock (R"({"wave_data": "AAAA" ,, })");
    juce::String error;
    EXPECT_EQ (Loader::parseVitaltable (invalid.getData(), invalid.getSize(), "t", &error), nullptr);
    EXPECT_TRUE (error.startsWith ("Not valid Vital JSON: ")) << error;
    EXPECT_GT (error.length(), 22);
}

TEST (WavetableLoader, VitalInconsistentMessageHoldsAnEmDash)
{
    const auto image = vitalImage ({ base64Floats (sineFrame (2048)), base64Floats (sineFrame (1024)) });
    juce::String error;
    EXPECT_EQ (Loader::parseVitaltable (image.getData(), image.getSize(), "t", &error), nullptr);

    const std::string utf8 = error.toStdString();
    EXPECT_NE (utf8.find ("sizes \xe2\x80\x94 this"), std::string::npos) << utf8;
    // "Vital keyframes have inconsistent frame sizes " is 46 characters, so the dash must be one
    // character at index 46, not three bytes.
    EXPECT_EQ (error.indexOfChar ((juce::juce_wchar) 0x2014), 46);
}

TEST (WavetableLoader, VitalKeyframesBecomeFramesInDocumentOrder)
{
    const auto image = vitalImage ({ base64Floats (sineFrame (256, 1)), base64Floats (sineFrame (256, 2)),
                                     base64Floats (sineFrame (256, 3)) });
    const auto table = Loader::parseVitaltable (image.getData(), image.getSize(), "t", nullptr);
    ASSERT_NE (table, nullptr);
    ASSERT_EQ (table->numFrames, 3);

    for (int f = 0; f < 3; ++f)
        EXPECT_EQ (table->frames[(size_t) f], sineFrame (256, f + 1)) << f;
}

TEST (WavetableLoader, CollectWaveDataDepthFirst)
{
    const auto root = juce::JSON::parse (R"({
        "wave_data": "A",
        "a": [ { "wave_data": "B" }, [ { "x": { "wave_data": "C" } } ], { "wave_data": 5 } ],
        "b": { "wave_data": [ { "wave_data": "D" } ] },
        "wave_data2": "not this",
        "c": "wave_data"
    })");

    juce::StringArray found;
    Loader::collectWaveData (root, found);
    // Depth-first in document order: A at the root, B and C inside "a", and D inside the array
    // that is itself a wave_data value. The number 5, the key "wave_data2" and the string value
    // "wave_data" add nothing.
    EXPECT_EQ (found, juce::StringArray ({ "A", "B", "C", "D" }));
}

TEST (WavetableLoader, Base64Floats)
{
    EXPECT_EQ (Loader::decodeBase64Floats (base64Floats ({ 1.0f, -0.5f, 0.25f })), (std::vector<float> { 1.0f, -0.5f, 0.25f }));

    // 1 to 3 bytes beyond the last whole float are dropped.
    const uint8_t sevenBytes[] = { 0, 0, 0x80, 0x3f, 1, 2, 3 };
    // Seven bytes hold one whole float and three spare bytes; only the float is kept.
    EXPECT_EQ (Loader::decodeBase64Floats (juce::Base64::toBase64 (sevenBytes, 7)), std::vector<float> { 1.0f });

    EXPECT_TRUE (Loader::decodeBase64Floats ("").empty());
    // "*" is not Base64 and five characters are no complete encoding; both give an empty vector,
    // not partial floats.
    EXPECT_TRUE (Loader::decodeBase64Floats ("AAAA*AAA").empty());
    EXPECT_TRUE (Loader::decodeBase64Floats ("AAAAA").empty());
}

//==============================================================================
TEST (WavetableLoader, CraftedFilesFailCleanlyOrLoadFinite)
{
    expectCases (craftedCases());
}

TEST (WavetableLoader, MinimumSizeSniffingAndDispatch)
{
    juce::String error;
    const auto tiny = textBlock ("RIFF\0\0\0\0WAVEfmt");

    for (const juce::String hint : { "", "wav", "wt", "vitaltable", "mp3" })
    {
        error = {};
        // Fails for every hint, the unknown "mp3" included, so the size check comes before
        // dispatch.
        EXPECT_EQ (Loader::loadFromMemory (tiny.getData(), 15, hint, "t", &error), nullptr);
        EXPECT_EQ (error, "Buffer too small to contain a wavetable.") << hint;
    }

    // A null pointer with a non-zero size gets the same text.
    EXPECT_EQ (Loader::loadFromMemory (nullptr, 1000, "wav", "t", &error), nullptr);
    EXPECT_EQ (error, "Buffer too small to contain a wavetable.");

    // Sniffing by content when there is no hint.
    const auto wav = wav16 (256);
    const auto wt = wtImage (64, 1, 0, floatPayload (sineFrame (64)));
    auto spacedVital = vitalImage ({ base64Floats (sineFrame (64)) }, true);
    // Two leading spaces check that sniffing skips whitespace before the JSON "[".
    spacedVital.insert ("  ", 2, 0);

    for (const auto& image : { wav, wt, spacedVital })
        EXPECT_NE (Loader::loadFromMemory (image.getData(), image.getSize(), {}, "t", nullptr), nullptr);

    const auto text = textBlock ("\t\r\n this is no wavetable");
    error = {};
    EXPECT_EQ (Loader::loadFromMemory (text.getData(), text.getSize(), {}, "t", &error), nullptr);
    EXPECT_EQ (error, "Unrecognised wavetable format.");

    // A given hint is never checked against the content.
    error = {};
    EXPECT_EQ (Loader::loadFromMemory (wt.getData(), wt.getSize(), "wav", "t", &error), nullptr);
    EXPECT_EQ (error, "Not a valid WAV file.");
    error = {};
    // Hints are matched case-sensitively here, so "WAV" reaches no parser; loadFile is the one
    // that ignores extension case.
    EXPECT_EQ (Loader::loadFromMemory (wav.getData(), wav.getSize(), "WAV", "t", &error), nullptr);
    EXPECT_EQ (error, "Unrecognised wavetable format.");

    // The error pointer may be null on failure too.
    EXPECT_EQ (Loader::loadFromMemory (text.getData(), text.getSize(), {}, "t", nullptr), nullptr);
}

//==============================================================================
class WavetableLoaderFiles : public ::testing::Test
{
protected:
    juce::File write (const juce::String& relativePath, const juce::MemoryBlock& bytes)
    {
        // Creates any parent folders, and fails the running test if the data cannot be written.
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // getNonexistentChildFile picks a name not yet present in the temporary directory.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vyrn-loader", {}, false);

    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }
};

TEST_F (WavetableLoaderFiles, LoadFileNamesAndHints)
{
    // The extension picks the parser in any letter case; the name loses only the last extension.
    const auto upper = write ("My Table.v2.WAV", wav16 (2048));
    const auto table = Loader::loadFile (upper, nullptr);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "My Table.v2");

    // A file named only ".wt" is read as .wt and keeps its whole name.
    const auto hidden = write (".wt", wtImage (64, 1, 0, floatPayload (sineFrame (64))));
    juce::String error ("untouched");
    const auto hiddenTable = Loader::loadFile (hidden, &error);
    ASSERT_NE (hiddenTable, nullptr);
    EXPECT_EQ (hiddenTable->name, ".wt");
    EXPECT_EQ (error, "untouched");

    // An unknown extension sniffs; a ".wt" image in a ".wav" file is read as WAV.
    EXPECT_NE (Loader::loadFile (write ("table.bin", wav16 (2048)), nullptr), nullptr);
    EXPECT_EQ (Loader::loadFile (write ("wrong.wav", wtImage (64, 1, 0, floatPayload (sineFrame (64)))), &error), nullptr);
    EXPECT_EQ (error, "Not a valid WAV file.");

    // 11 bytes never reach the ".wt" header check.
    EXPECT_EQ (Loader::loadFile (write ("short.wt", textBlock ("vawt\x40\x01\x02\x03\x04\x05\x06")), &error), nullptr);
    // The text is loadFromMemory's, so loadFile goes through the same minimum.
    EXPECT_EQ (error, "Buffer too small to contain a wavetable.");
}

TEST_F (WavetableLoaderFiles, LoadFileRefusals)
{
    juce::String error;

    for (const auto& missing : { folder.getChildFile ("missing.wav"), folder, juce::File() })
    {
        EXPECT_EQ (Loader::loadFile (missing, &error), nullptr);
        // A missing file, a folder and a default File all give this text with their full path,
        // which is empty for the default File.
        EXPECT_EQ (error, "File does not exist: " + missing.getFullPathName());
    }

    // A FIFO would block the read for ever.
    const auto fifo = folder.getChildFile ("pipe.wav");
    // mkfifo is POSIX, so this test needs a POSIX system.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (Loader::loadFile (fifo, &error), nullptr);
    EXPECT_EQ (error, "Could not read file: " + fifo.getFullPathName());

    // Too large to read at all (a sparse file, so the test writes nothing).
    const auto huge = folder.getChildFile ("huge.wt");
    ASSERT_TRUE (huge.create());
    // One byte over Loader::maximumFileBytes.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), Loader::maximumFileBytes + 1);
    EXPECT_EQ (Loader::loadFile (huge, &error), nullptr);
    EXPECT_EQ (error, "Could not read file: " + huge.getFullPathName());

    const auto unreadable = write ("locked.wav", wav16 (2048));
    ASSERT_TRUE (unreadable.setReadOnly (true));
    // Mode 0 removes read permission; a user who can still read it, such as root, skips the check
    // below.
    chmod (unreadable.getFullPathName().toRawUTF8(), 0);

    if (! unreadable.hasReadAccess())
    {
        EXPECT_EQ (Loader::loadFile (unreadable, &error), nullptr);
        EXPECT_EQ (error, "Could not read file: " + unreadable.getFullPathName());
    }

    // Gives the owner read and write back before TearDown removes the folder.
    chmod (unreadable.getFullPathName().toRawUTF8(), 0600);
}
}
