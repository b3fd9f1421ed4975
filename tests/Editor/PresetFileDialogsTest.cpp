#include "Editor/PresetFileDialogs.h"
#include "Presets/PresetManager.h"

#include <gtest/gtest.h>

namespace
{
class PresetFileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.deleteRecursively(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = Vyrn::PresetManager::getUserPresetFolder();
};

TEST_F (PresetFileDialogsTest, DialogSettings)
{
    EXPECT_EQ (Vyrn::PresetFileDialogs::loadFlags, 5);
    EXPECT_EQ (Vyrn::PresetFileDialogs::saveFlags, 134);

    ASSERT_FALSE (folder.exists());
    EXPECT_NE (Vyrn::PresetFileDialogs::createLoadChooser(), nullptr);
    EXPECT_TRUE (folder.isDirectory()) << "the load dialog opens in the preset folder, made if missing";

    folder.deleteRecursively();
    EXPECT_NE (Vyrn::PresetFileDialogs::createSaveChooser ("INIT"), nullptr);
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (PresetFileDialogsTest, SaveDialogStartsAtTheCurrentPresetsFile)
{
    struct Case { const char* currentName; juce::File expected; };
    const Case cases[] = {
        { "INIT", folder.getChildFile ("INIT.vyrpreset") },
        { "Pad v1.2", folder.getChildFile ("Pad v1.2.vyrpreset") },
        { "mean", folder.getChildFile ("mean.vyrpreset") },
        { "", folder },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Vyrn::PresetFileDialogs::saveStartFile (c.currentName), c.expected) << c.currentName;
}

TEST_F (PresetFileDialogsTest, SaveTargetAndWhenToAskBeforeReplacing)
{
    folder.createDirectory();
    for (auto* existing : { "Bass.vyrpreset", "Lead.vyrpreset", "Pad v1.vyrpreset", "Keys.VYRPRESET" })
        folder.getChildFile (existing).replaceWithText ("x");

    struct Case { const char* chosen; const char* target; bool ask; };
    const Case cases[] = {
        { "Bass", "Bass.vyrpreset", true },               // no extension, the fixed-up file exists
        { "Lead.xml", "Lead.vyrpreset", true },           // another extension replaced
        { "Bass.vyrpreset", "Bass.vyrpreset", false },    // the dialog itself warned about this one
        { "Keys.VYRPRESET", "Keys.VYRPRESET", false },    // upper case, written as typed
        { "Keys", "Keys.vyrpreset", false },              // names differ in case: another file
        { "New", "New.vyrpreset", false },                // nothing there yet
        { "Pad v1.2", "Pad v1.2.vyrpreset", false },      // not "Pad v1.vyrpreset"
    };

    for (const auto& c : cases)
    {
        const auto target = Vyrn::PresetFileDialogs::saveTargetFor (folder.getChildFile (c.chosen));
        EXPECT_EQ (target.file, folder.getChildFile (c.target)) << c.chosen;
        EXPECT_EQ (target.askBeforeReplacing, c.ask) << c.chosen;
    }
}

TEST_F (PresetFileDialogsTest, QuestionAndAlertsNameTheFile)
{
    const auto file = folder.getChildFile ("Bass.vyrpreset");

    const auto question = Vyrn::PresetFileDialogs::replaceQuestion (file);
    ASSERT_EQ (question.getNumButtons(), 2);
    EXPECT_EQ (question.getButtonText (0), "OK");
    EXPECT_EQ (question.getButtonText (1), "Cancel");
    EXPECT_TRUE (question.getMessage().contains ("\"Bass.vyrpreset\""));

    const auto notAPreset = Vyrn::PresetFileDialogs::loadFailedAlert (file, Vyrn::PresetFile::LoadFailure::notAPreset);
    for (const auto& alert : { Vyrn::PresetFileDialogs::saveFailedAlert (file), notAPreset })
    {
        EXPECT_EQ (alert.getIconType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alert.getNumButtons(), 1);
        EXPECT_TRUE (alert.getMessage().contains (file.getFullPathName()));
    }
    EXPECT_EQ (notAPreset.getTitle(), "Preset not loaded");
    EXPECT_EQ (notAPreset.getMessage(), "The preset file could not be loaded:\n" + file.getFullPathName()
                                            + "\nThe file is not a VYRN preset.");
}
}
