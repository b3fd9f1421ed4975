/*
 * Tests the preset menu built from a processor's PresetManager: factory presets under category
 * headers with IDs from 1, user presets from the preset folder under a User header from 10000, a
 * browse entry at 99999, the tick marking the current preset, and choiceFor, which maps a result
 * ID back to the entry as it stood when the menu was built. User presets are real files in the
 * shared preset folder, written by writePreset and removed around each test.
 */
#include "EditorTestHelpers.h"
#include "MenuTestHelpers.h"

#include "Editor/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
using Choice = Vyrn::PresetMenu::Choice;
using Lines = std::vector<std::string>;

class PresetMenuTest : public ::testing::Test
{
protected:
    // The run shares one home folder: every test starts and ends with no user presets.
    void SetUp() override { folder.deleteRecursively(); }
    void TearDown() override { folder.deleteRecursively(); }

    // Writes a minimal VYRN XML document around the given inner elements, creating the folder
    // first because SetUp removed it; an empty body gives a preset with no PARAM elements.
    juce::File writePreset (const juce::String& fileName, const juce::String& body = {})
    {
        const auto file = folder.getChildFile (fileName);
        folder.createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRN>" + body + "</VYRN>\r\n");
        return file;
    }

    // Builds a new menu on each call, so the ticks follow the manager's state at that moment.
    std::vector<int> ticked() { return vyrn::test::tickedItems (Vyrn::PresetMenu (presets).getMenu()); }

    juce::File folder = Vyrn::PresetManager::getUserPresetFolder();
    vyrn::test::ProcessorFixture fixture;
    Vyrn::PresetManager& presets = fixture.processor->presetManager;
};

TEST_F (PresetMenuTest, FactoryEntriesUnderOneHeaderPerCategoryThenBrowse)
{
    const auto lines = vyrn::test::describeMenu (Vyrn::PresetMenu (presets).getMenu());

    Lines headers;
    int separators = 0;
    for (const auto& line : lines)
    {
        if (line.rfind ("header ", 0) == 0)
            headers.push_back (line);
        separators += line == "separator" ? 1 : 0;
    }
    EXPECT_EQ (headers, (Lines { "header INIT", "header BASS", "header PAD", "header LEAD", "header FILE" }));
    EXPECT_EQ (separators, 1) << "no user section without user presets";

    // 32 factory entries, 5 category headers, one separator and the browse entry.
    ASSERT_EQ (lines.size(), 32u + 5u + 2u);
    EXPECT_EQ (lines[0], "header INIT");
    EXPECT_EQ (lines[1], "1 INIT (ticked)");
    EXPECT_EQ (lines[2], "header BASS");
    EXPECT_EQ (lines[3], "2 TORVAL_PANIC");
    EXPECT_EQ (lines[lines.size() - 4], "header FILE");
    // Factory IDs are the index plus one, so the last factory entry, index 31, has ID 32.
    EXPECT_EQ (lines[lines.size() - 3], "32 mean");
    EXPECT_EQ (lines[lines.size() - 2], "separator");
    EXPECT_EQ (lines[lines.size() - 1], "99999 Browse for preset...");
}

TEST_F (PresetMenuTest, UserPresetsFollowUnderUserFrom10000)
{
    writePreset ("beta.vyrpreset");
    writePreset ("Alpha.vyrpreset");

    const auto lines = vyrn::test::describeMenu (Vyrn::PresetMenu (presets).getMenu());
    ASSERT_GE (lines.size(), 7u);
    // User entries sort by name ignoring case, so Alpha comes before beta even though lower-case
    // letters come after upper-case ones in plain character order.
    EXPECT_EQ (Lines (lines.end() - 7, lines.end()),
               (Lines { "32 mean", "separator", "header User", "10000 Alpha", "10001 beta", "separator",
                        "99999 Browse for preset..." }));
}

TEST_F (PresetMenuTest, TickFollowsTheCurrentPreset)
{
    const juce::String entry ("<PARAM id=\"master_volume\" value=\"-6\"/>");
    writePreset ("Warm.vyrpreset", entry);
    writePreset ("NEON_FOG.vyrpreset", entry);

    struct Step { const char* action; std::function<void()> run; std::vector<int> expected; };
    // The steps run in order on one manager, each expecting the ticked IDs after it: a user preset
    // clears the tick, but one named like a factory entry ticks that entry, so NEON_FOG, loaded or
    // saved, ticks ID 14, factory index 13.
    const Step steps[] = {
        { "fresh", [] {}, { 1 } },
        { "factory preset 5", [&] { presets.loadFactoryPreset (5); }, { 6 } },
        { "next", [&] { presets.loadNextPreset(); }, { 7 } },
        { "user preset", [&] { presets.loadUserPresetFile (folder.getChildFile ("Warm.vyrpreset")); }, {} },
        { "factory 13, then a user preset of its name",
          [&] { presets.loadFactoryPreset (13); presets.loadUserPresetFile (folder.getChildFile ("NEON_FOG.vyrpreset")); }, { 14 } },
        { "saved under a new name", [&] { presets.savePresetTo (folder.getChildFile ("Saved")); }, {} },
        { "saved under the factory entry's name", [&] { presets.savePresetTo (folder.getChildFile ("NEON_FOG")); }, { 14 } },
        { "a failed user load keeps the tick", [&] { presets.loadUserPresetFile (folder.getChildFile ("Missing.vyrpreset")); }, { 14 } },
        { "init", [&] { presets.resetToInit(); }, { 1 } },
    };

    for (const auto& step : steps)
    {
        step.run();
        EXPECT_EQ (ticked(), step.expected) << step.action;
    }
}

TEST_F (PresetMenuTest, ResultsNameTheEntriesAsTheyWereWhenTheMenuWasBuilt)
{
    const auto alpha = writePreset ("Alpha.vyrpreset");
    const auto beta = writePreset ("beta.vyrpreset");
    const Vyrn::PresetMenu menu (presets);

    // Between opening and choosing: a file that sorts first appears and another vanishes.
    writePreset ("Aardvark.vyrpreset");
    beta.deleteFile();
    // The manager's list now holds Aardvark and Alpha, yet 10000 and 10001 must still resolve to
    // Alpha and beta from the list captured when the menu was built; 10002 was never in the menu,
    // so it resolves to nothing.
    presets.rescanUserPresets();

    struct Case { int result; Choice::Kind kind; int factoryIndex; juce::File file; };
    const Case cases[] = {
        { 0, Choice::Kind::nothing, -1, {} },
        { -1, Choice::Kind::nothing, -1, {} },
        { 1, Choice::Kind::factoryPreset, 0, {} },
        { 6, Choice::Kind::factoryPreset, 5, {} },
        { 32, Choice::Kind::factoryPreset, 31, {} },
        { 10000, Choice::Kind::userPreset, -1, alpha },
        { 10001, Choice::Kind::userPreset, -1, beta },
        { 10002, Choice::Kind::nothing, -1, {} },
        { 99999, Choice::Kind::browse, -1, {} },
    };

    for (const auto& c : cases)
    {
        const auto choice = menu.choiceFor (c.result);
        EXPECT_EQ (choice.kind, c.kind) << c.result;
        EXPECT_EQ (choice.factoryIndex, c.factoryIndex) << c.result;
        EXPECT_EQ (choice.file, c.file) << c.result;
    }

    EXPECT_EQ (presets.getUserPresets()[0].file.getFileName(), "Aardvark.vyrpreset") << "the list itself moved on";
}
}
