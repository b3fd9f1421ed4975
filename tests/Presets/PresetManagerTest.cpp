/*
 * Drives the preset manager through a real processor that each test builds afresh inside a
 * temporary home, so the user preset folder starts absent and empty. The tests pin the factory
 * list that doubles as the host's program list, wrap-around navigation, how single values and
 * whole files reach parameters, how the user folder is scanned and sorted, and how saving names
 * and writes files. Several tests snapshot every raw value first and compare afterwards, so a
 * failed load or save must leave parameters, the current name and the factory index exactly as
 * they were.
 */
#include "PresetTestHelpers.h"

#include "Presets/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

namespace
{
using vyrn::test::getParameter;
using vyrn::test::presetText;
using vyrn::test::rawValues;
using vyrn::test::writeText;
using LoadFailure = Vyrn::PresetFile::LoadFailure;

class PresetManagerTest : public ::testing::Test
{
protected:
    // Reads a parameter by id through the shared helper, so each check sees the value the host
    // would see.
    float value (const juce::String& id) { return getParameter (*processor, id); }

    // Declared before the processor and the folder because members are built in declaration order:
    // the temporary home must be in place before the processor starts and before the user preset
    // folder path is worked out.
    vyrn::test::TemporaryHome home;
    std::unique_ptr<VYRNAudioProcessor> processor = vyrn::test::makeProcessor();
    // A reference into the processor above, valid only while that processor lives.
    Vyrn::PresetManager& presets = processor->presetManager;
    juce::File folder = Vyrn::PresetManager::getUserPresetFolder();
};

TEST_F (PresetManagerTest, FactoryListIsTheHostsProgramList)
{
    struct Entry { const char* name; const char* category; };
    // The order is the program order: INIT, then ten each of Bass, Pad and Lead, then the embedded
    // file preset, 32 in all.
    const Entry expected[] = {
        { "INIT", "Init" },
        { "TORVAL_PANIC", "Bass" }, { "NULL_BYTE", "Bass" }, { "ROOT_ACCESS", "Bass" }, { "SEGFAULT", "Bass" },
        { "ICE_CUTTER", "Bass" }, { "DARKNET", "Bass" }, { "STACK_OVERFLOW", "Bass" }, { "ROACH_MOTEL", "Bass" },
        { "PHREAK", "Bass" }, { "DEAD_DROP", "Bass" },
        { "NETHERSCAPE", "Pad" }, { "GHOST_PROTOCOL", "Pad" }, { "NEON_FOG", "Pad" }, { "SIGNAL_LOSS", "Pad" },
        { "SUBNET_DRIFT", "Pad" }, { "PHANTOM_LATTICE", "Pad" }, { "CHROME_RAIN", "Pad" }, { "COLD_BOOT", "Pad" },
        { "EVENT_HORIZON", "Pad" }, { "STATIC_BLOOM", "Pad" },
        { "HACK_SIGIL", "Lead" }, { "GLITCH_BLADE", "Lead" }, { "DATA_GHOST", "Lead" }, { "RUNNER", "Lead" },
        { "CYBER_SCREAM", "Lead" }, { "ANALOG_REBEL", "Lead" }, { "NIGHT_PROTOCOL", "Lead" },
        { "NEURO_SPIKE", "Lead" }, { "ICE_PICK", "Lead" }, { "STREET_SAMURAI", "Lead" },
        { "mean", "File" },
    };

    ASSERT_EQ (presets.getNumFactoryPresets(), 32);
    ASSERT_EQ (processor->getNumPrograms(), 32);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (presets.getFactoryPresetName (i), expected[i].name) << i;
        EXPECT_EQ (presets.getFactoryPresetCategory (i), expected[i].category) << i;
        EXPECT_EQ (processor->getProgramName (i), expected[i].name) << i;
    }

    // Indexes on both sides of the list, including one just past the end, must yield empty strings
    // rather than fail.
    for (int outside : { -1, 32, 1000 })
    {
        EXPECT_EQ (processor->getProgramName (outside), "") << outside;
        EXPECT_EQ (presets.getFactoryPresetName (outside), "") << outside;
        EXPECT_EQ (presets.getFactoryPresetCategory (outside), "") << outside;
    }

    // A fresh processor starts on program 0, INIT.
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (presets.getCurrentPresetName(), "INIT");
}

TEST_F (PresetManagerTest, NextAndPreviousWrapAroundTheFactoryList)
{
    // From 30 the next preset is 31, the last one; one more wraps to 0, and previous from 0 wraps
    // back to 31.
    processor->setCurrentProgram (30);
    presets.loadNextPreset();
    EXPECT_EQ (processor->getCurrentProgram(), 31);
    EXPECT_EQ (presets.getCurrentPresetName(), "mean");

    presets.loadNextPreset();
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (presets.getCurrentPresetName(), "INIT");

    presets.loadPreviousPreset();
    EXPECT_EQ (processor->getCurrentProgram(), 31);
    presets.loadPreviousPreset();
    EXPECT_EQ (processor->getCurrentProgram(), 30);
    EXPECT_EQ (presets.getCurrentPresetName(), "STREET_SAMURAI");
}

TEST_F (PresetManagerTest, AnIndexOutsideTheListChangesNothing)
{
    // Loading a user file after factory program 12 renames the current preset but keeps the
    // factory index at 12, which the checks at the end rely on.
    presets.loadFactoryPreset (12);
    ASSERT_EQ (presets.loadUserPresetFile (writeText (folder.getChildFile ("Kept.vyrpreset"), presetText ({ { "osc1_level", "0.2" } }))),
               LoadFailure::none);
    const auto before = rawValues (*processor);

    // Both the manager's call and the host's program call must ignore -1 and 32.
    for (int outside : { -1, 32 })
    {
        presets.loadFactoryPreset (outside);
        processor->setCurrentProgram (outside);
    }

    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_EQ (presets.getCurrentFactoryIndex(), 12);
    EXPECT_EQ (presets.getCurrentPresetName(), "Kept");
}

TEST_F (PresetManagerTest, InitReturnsEveryParameterToItsDefault)
{
    presets.loadFactoryPreset (25);
    vyrn::test::setParameter (*processor, "master_pan", 0.7f);
    // Something.vyrpreset was never written, so this load finds no file; INIT must still restore
    // every default afterwards.
    presets.loadUserPresetFile (folder.getChildFile ("Something.vyrpreset"));

    presets.loadFactoryPreset (0);

    // The tolerance scales with the default, so any parameter whose default is zero must come back
    // as exactly zero.
    for (const auto& spec : Vyrn::parameterSpecs())
        EXPECT_NEAR (value (spec.id), spec.defaultValue, std::abs (spec.defaultValue) * 1e-5f) << spec.id;
    // The unison count is stepped, so it is also checked for the exact whole value.
    EXPECT_EQ (value ("osc1_unison_voices"), 7.0f);
    EXPECT_EQ (presets.getCurrentFactoryIndex(), 0);
    EXPECT_EQ (presets.getCurrentPresetName(), "INIT");
}

TEST_F (PresetManagerTest, MeanAppliesTheEmbeddedFileWithoutAReset)
{
    int size = 0;
    // The last program's file is an embedded resource; the test parses the same bytes to learn
    // each id and value the load should apply.
    const auto* data = EmbeddedResources::findResource ("mean_vyrpreset", size);
    ASSERT_NE (data, nullptr);
    const auto document = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (document, nullptr);

    // Parameters the embedded file leaves alone; after the load each must keep whatever the
    // previous sound set.
    const juce::StringArray unlisted { "osc1_wt_table", "osc1_wt_position", "osc1_wt_warp_mode", "osc1_wt_warp_amount",
                                       "osc2_wt_table", "osc2_wt_position", "osc2_wt_warp_mode", "osc2_wt_warp_amount",
                                       "drive_bypass", "drive_output", "chorus_bypass", "chorus_spread",
                                       "delay_bypass", "reverb_bypass" };

    // After a sound that switched the drive on and set wavetable values, those stay.
    presets.loadFactoryPreset (14);
    // The drive is switched on and its output raised so that a reset ahead of the file would show
    // as a change back.
    vyrn::test::setParameter (*processor, "drive_bypass", 0.0f);
    vyrn::test::setParameter (*processor, "drive_output", 1.5f);
    const auto before = rawValues (*processor);

    vyrn::test::ParameterChangeRecorder recorder (*processor);
    presets.loadFactoryPreset (31);

    // The count is pinned at 130 notifications, and the load must send them without begin or end
    // gestures.
    EXPECT_EQ (recorder.changedIds.size(), 130u) << "no reset before the file";
    EXPECT_EQ (recorder.gestures, 0);
    EXPECT_EQ (presets.getCurrentPresetName(), "mean");

    for (auto* entry : document->getChildIterator())
    {
        const auto id = entry->getStringAttribute ("id");
        const auto expected = (float) entry->getDoubleAttribute ("value");
        // The tolerance is relative, so entries whose value is zero must match exactly.
        EXPECT_NEAR (value (id), expected, std::abs (expected) * 1e-4f) << id;
    }

    const auto& specs = Vyrn::parameterSpecs();
    // before is in spec order, the same order rawValues walks, so specs[i] and before[i] name the
    // same parameter.
    for (size_t i = 0; i < specs.size(); ++i)
        if (unlisted.contains (specs[i].id))
            EXPECT_EQ (value (specs[i].id), before[i]) << specs[i].id;

    EXPECT_EQ (value ("drive_bypass"), 0.0f);
    // 40 is the wavetable position program 14 left behind, since the file does not list it.
    EXPECT_EQ (value ("osc1_wt_position"), 40.0f);

    // After INIT every effect stays bypassed.
    presets.loadFactoryPreset (0);
    // Loading mean straight after INIT shows that the file leaves the effect bypass switches where
    // INIT put them.
    presets.loadFactoryPreset (31);
    for (auto* id : { "drive_bypass", "chorus_bypass", "delay_bypass", "reverb_bypass" })
        EXPECT_EQ (value (id), 1.0f) << id;
}

TEST_F (PresetManagerTest, SetParameterValueGoesThroughTheParametersRange)
{
    struct Case { const char* id; float in; float expected; };
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Values are clamped to the range and stepped kinds are rounded: voice_mode 2.6 rounds to 3
    // and then clamps to 2, while 0.4 and 0.6 fall to 0 and 1. Infinities land on the range ends,
    // and NaN lands on 20 for the cutoff but on 0 for the fine tune.
    const Case cases[] = {
        { "osc1_level", 5.0f, 1.0f },   { "osc1_level", -3.0f, 0.0f },
        { "filter_cutoff", 50000.0f, 20000.0f },
        { "voice_mode", 0.4f, 0.0f },   { "voice_mode", 0.6f, 1.0f },  { "voice_mode", 2.6f, 2.0f },
        { "voice_mode", 7.0f, 2.0f },   { "sub_octave", 0.5f, 0.0f },  { "ring_enabled", 0.7f, 1.0f },
        { "filter_cutoff", std::nanf (""), 20.0f },
        { "osc1_fine", std::nanf (""), 0.0f },
        { "osc1_fine", inf, 100.0f },    { "osc1_fine", -inf, -100.0f },
        { "osc1_unison_voices", inf, 8.0f }, { "osc1_unison_voices", -inf, 1.0f },
    };

    for (const auto& c : cases)
    {
        vyrn::test::ParameterChangeRecorder recorder (*processor);
        // Each set must notify the host once, for that id alone, and must open no gesture.
        presets.setParameterValue (c.id, c.in);
        EXPECT_EQ (value (c.id), c.expected) << c.id << " set to " << c.in;
        EXPECT_EQ (recorder.changedIds, std::vector<juce::String> { c.id });
        EXPECT_EQ (recorder.gestures, 0);
    }

    const auto before = rawValues (*processor);
    // None of these names is a parameter, the empty string included, so every raw value must stay
    // as it was.
    for (auto* id : { "no_such_parameter", "filterenv_attack", "modslot9_source", "modslot0_dest", "" })
        presets.setParameterValue (id, 0.5f);
    EXPECT_EQ (rawValues (*processor), before);
}

TEST_F (PresetManagerTest, SteppedParametersHoldWholeNumbersAfterAFileLoad)
{
    // Stepped values in a file are rounded to whole numbers: -11.4 becomes -11 and 3.5 goes up to
    // 4.
    const auto file = writeText (folder.getChildFile ("Steps.vyrpreset"),
                                 presetText ({ { "pitch_bend_range", "8" }, { "modslot4_dest", "7" },
                                               { "osc2_semi", "-11.4" }, { "chorus_voices", "3.5" } }));
    presets.loadPresetFromFile (file);
    EXPECT_EQ (value ("pitch_bend_range"), 8.0f);
    EXPECT_EQ (value ("modslot4_dest"), 7.0f);
    EXPECT_EQ (value ("osc2_semi"), -11.0f);
    EXPECT_EQ (value ("chorus_voices"), 4.0f);

    // Rewriting the same path with larger values shows that a second load reads the new contents.
    writeText (file, presetText ({ { "pitch_bend_range", "15" }, { "modslot4_dest", "14" } }));
    presets.loadPresetFromFile (file);
    EXPECT_EQ (value ("pitch_bend_range"), 15.0f);
    EXPECT_EQ (value ("modslot4_dest"), 14.0f);

    // Every whole value of every int, choice and bool parameter arrives exactly through
    // the tree that a file becomes.
    for (const auto& spec : Vyrn::parameterSpecs())
    {
        if (spec.kind == Vyrn::ParamKind::Float)
            continue;

        // Walks every whole value from minimum to maximum; adding 1.0f to small whole floats is
        // exact, so no step drifts or is skipped.
        for (float step = spec.minimum; step <= spec.maximum; step += 1.0f)
        {
            // A VYRN root with a single PARAM child whose value is written as text, as a file
            // would hold it.
            juce::ValueTree tree ("VYRN");
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", spec.id }, { "value", juce::String (step) } }), nullptr);
            presets.applyState (tree);
            EXPECT_EQ (value (spec.id), step) << spec.id;
        }
    }
}

TEST_F (PresetManagerTest, UserFolderListsPresetFilesSortedIgnoringCase)
{
    // With no folder yet, a rescan must yield an empty list.
    presets.rescanUserPresets();
    EXPECT_TRUE (presets.getUserPresets().empty());
    EXPECT_FALSE (folder.exists()) << "a scan never creates the folder";

    // The extension is matched ignoring case and only the last one is stripped, so a.b.vyrpreset
    // lists as a.b. A text file, a .bak ending, a file in a subfolder and a directory with the
    // preset extension are all left out, while a file named only .vyrpreset keeps its whole name.
    for (auto* name : { "beta.vyrpreset", "Alpha.VYRPRESET", "gamma.VyrPreset", "a.b.vyrpreset", ".vyrpreset",
                        "Bass 01.vyrpreset", "notes.txt", "old.vyrpreset.bak", "sub/inner.vyrpreset" })
        writeText (folder.getChildFile (name), presetText ({}));
    folder.getChildFile ("folder.vyrpreset").createDirectory();

    presets.rescanUserPresets();

    juce::StringArray names;
    for (const auto& preset : presets.getUserPresets())
    {
        names.add (preset.name);
        EXPECT_EQ (preset.file.getParentDirectory(), folder);
    }
    // Sorting ignores case, so Alpha sits between a.b and Bass 01.
    EXPECT_EQ (names, juce::StringArray ({ ".vyrpreset", "a.b", "Alpha", "Bass 01", "beta", "gamma" }));
}

TEST_F (PresetManagerTest, UserPresetLoadsOverTheCurrentSoundAndBecomesCurrent)
{
    writeText (folder.getChildFile ("Loud.vyrpreset"), presetText ({ { "master_volume", "4.5" } }));
    presets.rescanUserPresets();
    ASSERT_EQ (presets.getUserPresets().size(), 1u);

    presets.loadFactoryPreset (13);
    vyrn::test::setParameter (*processor, "osc1_level", 0.33f);
    auto expected = rawValues (*processor);
    // The file holds only master_volume, so the expected state is the current one with that single
    // value set to 4.5.
    expected[(size_t) Vyrn::ParamIndex::master_volume] = 4.5f;

    // With one user preset in the list, -1 and 1 are both out of range and must leave the name on
    // NEON_FOG, program 13.
    for (int outside : { -1, 1 })
        presets.loadUserPreset (outside);
    EXPECT_EQ (presets.getCurrentPresetName(), "NEON_FOG");

    presets.loadUserPreset (0);
    EXPECT_EQ (rawValues (*processor), expected) << "only the master volume changes";
    EXPECT_EQ (presets.getCurrentPresetName(), "Loud");
    EXPECT_EQ (processor->getCurrentProgram(), 13);

    // A user load keeps the host program at 13, so the next preset is 14, SIGNAL_LOSS, rather than
    // a step through the user list.
    presets.loadNextPreset();
    EXPECT_EQ (presets.getCurrentPresetName(), "SIGNAL_LOSS");
}

TEST_F (PresetManagerTest, AUserFileThatCannotBeLoadedChangesNothingNotEvenTheName)
{
    presets.loadFactoryPreset (7);
    ASSERT_EQ (presets.loadUserPresetFile (writeText (folder.getChildFile ("Current.vyrpreset"),
                                                      presetText ({ { "osc1_level", "0.2" } }))),
               LoadFailure::none);

    // Scanned while it exists and then deleted, so the list keeps an entry whose file is gone.
    const auto gone = writeText (folder.getChildFile ("Gone.vyrpreset"), presetText ({ { "osc1_level", "0.1" } }));
    presets.rescanUserPresets();
    gone.deleteFile();

    struct Case { const char* what; juce::File file; juce::String reason; };
    // Each case fails for a different reason, checked through describe. A folder reports missing
    // just as an absent path does, a named pipe reports unreadable, and a VYRN root whose entries
    // name no known parameter counts as not a preset. The large file is a valid document padded
    // with one mebibyte of spaces.
    const Case cases[] = {
        { "missing", folder.getChildFile ("Missing.vyrpreset"), "The file is missing." },
        { "too large", writeText (folder.getChildFile ("Huge.vyrpreset"),
                                  presetText ({ { "osc1_level", "0.3" } }) + juce::String::repeatedString (" ", 1 << 20)),
          "The file is too large." },
        { "not XML", writeText (folder.getChildFile ("Broken.vyrpreset"), "<VYRN><PARAM id="), "The file is not well-formed XML." },
        { "a folder", folder.getChildFile ("Folder.vyrpreset"), "The file is missing." },
        { "not a regular file", folder.getChildFile ("Pipe.vyrpreset"), "The file is not readable." },
        { "another root", writeText (folder.getChildFile ("Aaa.vyrpreset"), "<html><body><p>Hello</p></body></html>"),
          "The file is not a VYRN preset." },
        { "the root, without a known parameter",
          writeText (folder.getChildFile ("Empty.vyrpreset"), presetText ({ { "no_such_parameter", "1" }, { "", "0.5" } })),
          "The file is not a VYRN preset." },
    };
    // The table holds only paths, so the directory and the pipe can be made after it; mkfifo needs
    // a POSIX system and must succeed for the pipe case to test anything.
    folder.getChildFile ("Folder.vyrpreset").createDirectory();
    ASSERT_EQ (mkfifo (folder.getChildFile ("Pipe.vyrpreset").getFullPathName().toRawUTF8(), 0600), 0);

    const auto before = rawValues (*processor);
    for (const auto& c : cases)
    {
        EXPECT_EQ (Vyrn::PresetFile::describe (presets.loadUserPresetFile (c.file)), c.reason) << c.what;
        EXPECT_EQ (rawValues (*processor), before) << c.what;
        EXPECT_EQ (presets.getCurrentPresetName(), "Current") << c.what;
        EXPECT_EQ (presets.getCurrentFactoryIndex(), 7) << c.what;
    }

    // The list entry whose file vanished after the scan.
    ASSERT_EQ (presets.getUserPresets()[1].name, "Gone");
    // The list was sorted as Current, Gone, so index 1 is the vanished file; the load must return
    // false and change nothing.
    EXPECT_FALSE (presets.loadUserPreset (1));
    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_EQ (presets.getCurrentPresetName(), "Current");
}

TEST_F (PresetManagerTest, SavingWritesThePresetAndMakesItCurrent)
{
    presets.loadFactoryPreset (21);
    vyrn::test::setParameter (*processor, "master_volume", -3.0f);
    const auto saved = rawValues (*processor);

    // The longest name a file may have, 255 bytes with the extension.
    const auto longest = juce::String::repeatedString ("z", 245);
    const auto longestFile = longest + ".vyrpreset";

    struct Case { const char* chosen; const char* written; const char* name; };
    // An unknown ending such as .old is replaced, the preset extension is kept whatever its case,
    // and a name with a dot inside, such as Pad v1.2, gets the extension added after it. The
    // listed name always drops the extension.
    const Case cases[] = {
        { "Lead.old", "Lead.vyrpreset", "Lead" },
        { "Pad", "Pad.vyrpreset", "Pad" },
        { "Bass.VYRPRESET", "Bass.VYRPRESET", "Bass" },
        { "Pad v1.2", "Pad v1.2.vyrpreset", "Pad v1.2" },
        { "Pad v1.3", "Pad v1.3.vyrpreset", "Pad v1.3" },
        { longest.toRawUTF8(), longestFile.toRawUTF8(), longest.toRawUTF8() },
    };

    for (const auto& c : cases)
    {
        const auto result = presets.savePresetTo (folder.getChildFile (c.chosen));
        EXPECT_TRUE (result.wasOk()) << c.chosen << ": " << result.getErrorMessage();
        EXPECT_TRUE (folder.getChildFile (c.written).existsAsFile()) << c.chosen;
        EXPECT_EQ (presets.getCurrentPresetName(), c.name);
        // Saving renames the current preset but keeps the factory index at 21.
        EXPECT_EQ (presets.getCurrentFactoryIndex(), 21);
    }
    EXPECT_EQ (presets.getUserPresets().size(), 6u) << "the folder is rescanned after each save";
    // Counting with and without hidden files gives the same six, so no hidden temporary file
    // remains either.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 6)
        << "no temporary file is left beside the presets";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 6);

    presets.loadFactoryPreset (0);
    // Sorted, the six names run Bass, Lead, Pad, Pad v1.2, Pad v1.3 and then the long name, so
    // index 2 is Pad and reloads the state saved from program 21.
    presets.loadUserPreset (2);
    EXPECT_EQ (presets.getCurrentPresetName(), "Pad");
    EXPECT_EQ (rawValues (*processor), saved);
}

TEST_F (PresetManagerTest, AFailedSaveChangesNothing)
{
    // Saving without an extension writes Kept.vyrpreset; its bytes are kept to show that the
    // failed saves below leave it untouched.
    ASSERT_TRUE (presets.savePresetTo (folder.getChildFile ("Kept")));
    presets.loadFactoryPreset (4);
    presets.rescanUserPresets();
    juce::MemoryBlock keptBytes;
    ASSERT_TRUE (folder.getChildFile ("Kept.vyrpreset").loadFileAsData (keptBytes));

    // Tests may run as root, where permissions stop nothing: a folder that is a plain file
    // and a target that is a folder fail for everyone.
    const auto plainFile = writeText (home.folder().getChildFile ("plain file"), "x");
    // A non-empty directory with a preset's name, so writing over it has to fail.
    folder.getChildFile ("Taken.vyrpreset").getChildFile ("inside").createDirectory();
    // The first target's parent is a plain file, and the second target is that directory.
    const juce::File targets[] = { plainFile.getChildFile ("Lost"), folder.getChildFile ("Taken.vyrpreset") };

    for (const auto& target : targets)
    {
        EXPECT_FALSE (presets.savePresetTo (target)) << target.getFullPathName();
        EXPECT_EQ (presets.getCurrentPresetName(), "SEGFAULT");
        EXPECT_EQ (presets.getCurrentFactoryIndex(), 4);
    }

    EXPECT_EQ (plainFile.loadFileAsString(), "x");
    EXPECT_TRUE (folder.getChildFile ("Taken.vyrpreset").getChildFile ("inside").isDirectory());
    // Only Kept.vyrpreset and the Taken.vyrpreset directory may remain.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "no temporary file is left";
    juce::MemoryBlock after;
    ASSERT_TRUE (folder.getChildFile ("Kept.vyrpreset").loadFileAsData (after));
    EXPECT_EQ (after, keptBytes);
}
}
