/*
 * Tests for saving and loading preset files. A fresh processor must save an exact CR LF XML
 * document that reloads to the same bytes. The reader must clamp and coerce each usable entry.
 * Malformed, hostile, oversized or non-regular inputs must leave every parameter untouched, and
 * typed names must map to files inside the preset folder. The fixture holds a temporary home, the
 * user preset folder and one processor, and its helpers detect a change by comparing raw value
 * snapshots taken before and after a load.
 */
#include "PresetTestHelpers.h"

#include "Presets/PresetFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using vyrn::test::getParameter;
using vyrn::test::presetText;
using vyrn::test::rawValues;
using vyrn::test::writeText;

class PresetFileTest : public ::testing::Test
{
protected:
    // Saves through the preset manager and then reads the written file back, so callers compare
    // exact bytes on disk. It uses EXPECT rather than ASSERT because gtest's fatal assertions can
    // only appear in functions returning void.
    juce::MemoryBlock save (VYRNAudioProcessor& source, const juce::String& name)
    {
        const auto file = folder.getChildFile (name + ".vyrpreset");
        EXPECT_TRUE (source.presetManager.savePresetTo (file));
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes));
        return bytes;
    }

    // Loads the text as a preset file and reports whether any parameter changed.
    bool loadChangesAnything (const juce::String& text)
    {
        return loadFileChangesAnything (writeText (folder.getChildFile ("case.vyrpreset"), text));
    }

    // A load that writes every value to what it already held counts as no change. Callers
    // therefore first move to a state that the loaded text would alter.
    bool loadFileChangesAnything (const juce::File& file)
    {
        const auto before = rawValues (*processor);
        processor->presetManager.loadPresetFromFile (file);
        return rawValues (*processor) != before;
    }

    // Declared first, so it is constructed before folder and processor are initialised, since
    // members initialise in declaration order.
    vyrn::test::TemporaryHome home;
    juce::File folder = Vyrn::PresetManager::getUserPresetFolder();
    std::unique_ptr<VYRNAudioProcessor> processor = vyrn::test::makeProcessor();
};

TEST_F (PresetFileTest, FreshInstanceSavesTheExactDocumentAndReloadsToTheSameBytes)
{
    const auto fresh = save (*processor, "fresh");
    const auto text = fresh.toString();
    // The first three bytes must be the start of the declaration, which rules out a UTF-8
    // byte-order mark in front of it.
    ASSERT_EQ (juce::String::fromUTF8 ((const char*) fresh.getData(), 3), "<?x") << "no byte-order mark";
    ASSERT_TRUE (text.endsWith ("</VYRN>\r\n"));

    // Dropping the final '\n' stops the split from producing an empty last token. Every remaining
    // piece must then end in '\r'.
    auto lines = juce::StringArray::fromTokens (text.dropLastCharacters (1), "\n", "");
    for (auto& line : lines)
    {
        ASSERT_TRUE (line.endsWithChar ('\r')) << "every line ends with CR LF";
        line = line.dropLastCharacters (1);
    }

    // Three header lines (declaration, blank, opening tag), one line per parameter, then the
    // closing tag.
    ASSERT_EQ (lines.size(), 3 + Vyrn::numParameters + 1);
    EXPECT_EQ (lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ (lines[1], "");
    EXPECT_EQ (lines[2], "<VYRN>");
    EXPECT_EQ (lines[lines.size() - 1], "</VYRN>");

    // One PARAM per parameter, in byte order of the IDs.
    juce::StringArray ids;
    for (int i = 3; i < 3 + Vyrn::numParameters; ++i)
    {
        EXPECT_TRUE (lines[i].matchesWildcard ("  <PARAM id=\"*\" value=\"*\"/>", false)) << lines[i];
        ids.add (lines[i].fromFirstOccurrenceOf ("id=\"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    }
    EXPECT_EQ (ids[0], "amp_attack");
    EXPECT_EQ (ids[ids.size() - 1], "voice_mode");
    // Byte order, not case-insensitive order: 'E' (0x45) sorts before '_' (0x5F), so
    // "filterEnv_attack" comes first. Ignoring case would compare 'e' (0x65) and reverse the pair.
    // The same holds for modEnv against modslot.
    EXPECT_LT (ids.indexOf ("filterEnv_attack"), ids.indexOf ("filter_cutoff"));
    EXPECT_LT (ids.indexOf ("modEnv_attack"), ids.indexOf ("modslot1_amount"));
    for (const auto& spec : Vyrn::parameterSpecs())
        EXPECT_TRUE (ids.contains (spec.id)) << spec.id;

    // Whole numbers are written with one decimal place, for example voice_count 16 becomes "16.0".
    for (auto* line : { "  <PARAM id=\"voice_count\" value=\"16.0\"/>", "  <PARAM id=\"sub_octave\" value=\"-1.0\"/>",
                        "  <PARAM id=\"osc1_level\" value=\"0.75\"/>", "  <PARAM id=\"voice_mode\" value=\"0.0\"/>" })
        EXPECT_TRUE (lines.contains (line)) << line;

    // Into a changed instance: the file lists everything, so it all comes back.
    auto other = vyrn::test::makeProcessor();
    // Moving the second instance to another factory preset first makes the reload visible. Equal
    // raw values plus byte-identical output prove the round trip.
    other->presetManager.loadFactoryPreset (27);
    other->presetManager.loadPresetFromFile (folder.getChildFile ("fresh.vyrpreset"));
    EXPECT_EQ (rawValues (*other), rawValues (*processor));
    EXPECT_EQ (save (*other, "again"), fresh);
}

TEST_F (PresetFileTest, ReaderAppliesEachUsableEntryThroughItsRange)
{
    struct Case
    {
        const char* what;
        juce::String text;
        std::vector<std::pair<const char*, float>> expected;
    };

    // Worked values: "50000" clamps to the cutoff maximum of 20000. "abc" and "nan" read as 0, and
    // that 0 is then clamped into range, giving 20 for filter_cutoff but staying 0 for osc1_fine.
    // For choices, voice_mode 7 lands on 2 and filter_type 0.6 rounds to 1.
    const Case cases[] = {
        { "above the range", presetText ({ { "osc1_level", "5" }, { "filter_cutoff", "50000" } }),
          { { "osc1_level", 1.0f }, { "filter_cutoff", 20000.0f } } },
        { "below the range", presetText ({ { "osc1_fine", "-400" } }), { { "osc1_fine", -100.0f } } },
        { "not a number", presetText ({ { "filter_cutoff", "abc" }, { "osc1_fine", "abc" } }),
          { { "filter_cutoff", 20.0f }, { "osc1_fine", 0.0f } } },
        { "leading number", presetText ({ { "osc1_level", "  0.25xyz" } }), { { "osc1_level", 0.25f } } },
        { "missing value", "<VYRN><PARAM id=\"filter_cutoff\"/></VYRN>", { { "filter_cutoff", 20.0f } } },
        { "unknown IDs", presetText ({ { "no_such", "1" }, { "FILTER_CUTOFF", "100" }, { "", "1" },
                                       { "modslot9_source", "1" }, { "osc1_level", "0.5" } }),
          { { "osc1_level", 0.5f } } },
        { "later duplicate wins", presetText ({ { "osc1_level", "0.2" }, { "osc1_level", "0.6" } }),
          { { "osc1_level", 0.6f } } },
        { "foreign root", presetText ({ { "voice_mode", "2.6" } }, "OtherSynth"), { { "voice_mode", 2.0f } } },
        { "any child name, nested and text ignored",
          "<VYRN a=\"1\">text<Knob id=\"osc1_level\" value=\"0.4\"><PARAM id=\"osc2_level\" value=\"0.1\"/></Knob></VYRN>",
          { { "osc1_level", 0.4f } } },
        { "choice steps", presetText ({ { "voice_mode", "7" }, { "filter_type", "0.6" } }),
          { { "voice_mode", 2.0f }, { "filter_type", 1.0f } } },
        { "NaN reads as 0", presetText ({ { "filter_cutoff", "nan" }, { "osc1_fine", "NaN" }, { "sub_octave", "-nan" } }),
          { { "filter_cutoff", 20.0f }, { "osc1_fine", 0.0f }, { "sub_octave", 0.0f } } },
        { "infinities clamp", presetText ({ { "filter_cutoff", "inf" }, { "osc1_fine", "-inf" },
                                            { "delay_time_l", "1e999" }, { "delay_time_r", "-1e999" },
                                            { "pitch_bend_range", "1e300" } }),
          { { "filter_cutoff", 20000.0f }, { "osc1_fine", -100.0f }, { "delay_time_l", 2000.0f },
            { "delay_time_r", 1.0f }, { "pitch_bend_range", 24.0f } } },
        { "byte-order mark", juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf")) + presetText ({ { "osc1_level", "0.3" } }), { { "osc1_level", 0.3f } } },
        { "comments and entities", "<VYRN><!-- a <comment> --><PARAM id=\"osc1&#95;level\" value=\"0&#46;9\"/></VYRN>",
          { { "osc1_level", 0.9f } } },
        { "nested eight deep", "<a><b><c><d><e><f><g><h/></g></f></e></d></c></b><PARAM id=\"osc1_level\" value=\"0.8\"/></a>",
          { { "osc1_level", 0.8f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from factory preset 0, so the expectation is that baseline with only
        // the listed entries overridden. Any other parameter that moves fails the comparison.
        processor->presetManager.loadFactoryPreset (0);
        auto expected = rawValues (*processor);
        for (const auto& [id, value] : c.expected)
            expected[(size_t) processor->apvts.getParameter (id)->getParameterIndex()] = value;

        writeText (folder.getChildFile ("case.vyrpreset"), c.text);
        processor->presetManager.loadPresetFromFile (folder.getChildFile ("case.vyrpreset"));

        const auto actual = rawValues (*processor);
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], std::abs (expected[i]) * 1e-6f) << Vyrn::parameterSpecs()[i].id;
    }
}

TEST_F (PresetFileTest, UnreadableOrHostileFilesChangeNothing)
{
    processor->presetManager.loadFactoryPreset (9);
    const auto entry = juce::String ("<PARAM id=\"osc1_level\" value=\"0.1\"/>");
    const auto valid = presetText ({ { "osc1_level", "0.1" } });
    // This confirms that the valid text really alters preset 9, so a false result below means the
    // file was rejected rather than a no-op. Preset 9 is then restored.
    ASSERT_TRUE (loadChangesAnything (valid));
    processor->presetManager.loadFactoryPreset (9);

    const auto repeat = juce::String::repeatedString;

    struct Case { const char* what; juce::String text; };
    // Each hostile case embeds the valid osc1_level entry, so "no change" shows the whole document
    // was refused, not just its bad part. "nine deep" here against "nested eight deep" in the
    // reader test marks the depth boundary the loader is expected to keep.
    const Case cases[] = {
        { "empty", "" },
        { "blank", "  \r\n" },
        { "not XML", "PARAM osc1_level 0.1" },
        { "unclosed", valid.upToLastOccurrenceOf ("</VYRN>", false, false) + "<PARAM id=\"osc1_level\"" },
        { "unclosed attribute", "<VYRN><PARAM id=\"osc1_level\" value=\"0.1/></VYRN>" },
        { "document type naming a file", "<!DOCTYPE VYRN SYSTEM \"/dev/zero\"><VYRN>" + entry + "<PARAM id=\"x\" value=\"&e;\"/></VYRN>" },
        { "self-referencing entity", "<!DOCTYPE VYRN [<!ENTITY e \"&e;&e;\">]><VYRN>" + entry + "<P id=\"x\" value=\"&e;\"/></VYRN>" },
        { "30,000 deep", "<VYRN>" + entry + repeat ("<a>", 30000) + repeat ("</a>", 30000) + "</VYRN>" },
        { "30,000 deep, empty elements", "<VYRN>" + entry + repeat ("<a>", 30000) + "</VYRN>" },
        { "nine deep", "<a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b>" + entry + "</a>" },
        { "deep behind a malformed tag", "<VYRN>" + entry + "<a \"" + repeat ("<a>", 30000) + "\"></VYRN>" },
        { "deep behind an entity", "<VYRN>" + entry + "<a b=\"&x\" c='; \">' d=\"" + repeat ("<a>", 30000) + "\"/></VYRN>" },
        { "deep behind a comment in a value", "<VYRN>" + entry + "<a b=\"<!--\">" + repeat ("<a>", 30000) + "--></a></VYRN>" },
        { "bare ampersand", "<VYRN>" + entry + "<a b=\"fish & chips\"/></VYRN>" },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (loadChangesAnything (c.text)) << c.what;

    // Bytes that are not UTF-8, and a zero byte in the middle.
    const auto binary = folder.getChildFile ("binary.vyrpreset");
    juce::MemoryBlock bytes (valid.toRawUTF8(), valid.getNumBytesAsUTF8());
    // Offset 10 falls inside the XML declaration, and 0xff never appears in valid UTF-8.
    static_cast<char*> (bytes.getData())[10] = (char) 0xff;
    binary.replaceWithData (bytes.getData(), bytes.getSize());
    EXPECT_FALSE (loadFileChangesAnything (binary)) << "invalid UTF-8";
    static_cast<char*> (bytes.getData())[10] = 0;
    binary.replaceWithData (bytes.getData(), bytes.getSize());
    EXPECT_FALSE (loadFileChangesAnything (binary)) << "zero byte";

    // Size: a valid document padded to exactly 1 MiB loads; one byte more does not.
    const auto padding = "<!--" + repeat ("x", (int) Vyrn::PresetFile::maxFileSize - valid.length() - 7) + "-->";
    EXPECT_TRUE (loadChangesAnything (valid + padding));
    processor->presetManager.loadFactoryPreset (9);
    // One trailing space makes the file exactly one byte over the limit.
    EXPECT_FALSE (loadChangesAnything (valid + padding + " ")) << "over 1 MiB";
    EXPECT_FALSE (loadChangesAnything (valid + "<!--" + repeat ("x", 2 << 20) + "-->")) << "2 MiB";

    // Things that are not regular files: none of them may block or be read.
    const auto directory = folder.getChildFile ("folder.vyrpreset");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (loadFileChangesAnything (directory)) << "folder";
    EXPECT_FALSE (loadFileChangesAnything (folder.getChildFile ("missing.vyrpreset"))) << "missing";

    const auto fifo = folder.getChildFile ("fifo.vyrpreset");
    // Opening a FIFO that has no writer blocks, so the loader must turn it away without reading.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (loadFileChangesAnything (fifo)) << "FIFO";

    const auto device = folder.getChildFile ("zero.vyrpreset");
    // /dev/zero yields zeros without end, so reached through a symlink it tests that the size
    // guard applies to the link's target.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));
    EXPECT_FALSE (loadFileChangesAnything (device)) << "device";

    // The same checks guard presets held in memory.
    const auto before = rawValues (*processor);
    const auto deep = "<VYRN>" + entry + repeat ("<a>", 30000) + "</VYRN>";
    // Every memory call below should be refused: a tree too deep, a null pointer, a zero size and
    // a negative size. The snapshot must stay the same afterwards.
    processor->presetManager.loadPresetFromMemory (deep.toRawUTF8(), (int) deep.getNumBytesAsUTF8());
    processor->presetManager.loadPresetFromMemory (nullptr, 10);
    processor->presetManager.loadPresetFromMemory (valid.toRawUTF8(), 0);
    processor->presetManager.loadPresetFromMemory (valid.toRawUTF8(), -5);
    EXPECT_EQ (rawValues (*processor), before);
}

TEST_F (PresetFileTest, ExtensionIsFixedAndTypedNamesStayInTheirFolder)
{
    struct Case { const char* chosen; const char* written; };
    // Per these cases, ".old", ".xml" and ".XML" are replaced, ".mp3" and "v1.2"-style suffixes
    // get the extension appended, and "Lead.VyrPreset" is kept because the match ignores case. For
    // "a.b.c", only the final ".c" is replaced.
    const Case extensions[] = {
        { "Lead.old", "Lead.vyrpreset" },     { "Lead", "Lead.vyrpreset" },
        { "Lead.VyrPreset", "Lead.VyrPreset" }, { "a.b.c", "a.b.vyrpreset" },
        { ".vyrpreset", ".vyrpreset" },       { "Bass.xml", "Bass.vyrpreset" },
        { "Bass.XML", "Bass.vyrpreset" },     { "Pad v1.2", "Pad v1.2.vyrpreset" },
        { "Song.mp3", "Song.mp3.vyrpreset" }, { "Lead.old.v2", "Lead.old.v2.vyrpreset" },
        { "Bass.", "Bass..vyrpreset" },       { ".hidden", ".hidden.vyrpreset" },
        { "Pad 1.vyrpreset", "Pad 1.vyrpreset" },
    };
    for (const auto& c : extensions)
        EXPECT_EQ (Vyrn::PresetFile::withPresetExtension (folder.getChildFile (c.chosen)).getFileName(), c.written) << c.chosen;

    for (auto* name : { "My Patch", "Bass 01.old", "x.vyrpreset", ".hidden" })
    {
        const auto file = Vyrn::PresetFile::fileForName (folder, name);
        EXPECT_EQ (file.getParentDirectory(), folder) << name;
        EXPECT_TRUE (Vyrn::PresetFile::hasPresetExtension (file)) << name;
    }

    // Rejected names give a default juce::File(). This covers "x..y", which has no separator, and
    // an empty folder with an otherwise acceptable name.
    for (auto* name : { "", ".", "..", "../escape", "a/b", "a\\b", "/etc/passwd", "~", "~/x", "x..y" })
        EXPECT_EQ (Vyrn::PresetFile::fileForName (folder, name), juce::File()) << name;
    EXPECT_EQ (Vyrn::PresetFile::fileForName ({}, "Name"), juce::File());
}
}
