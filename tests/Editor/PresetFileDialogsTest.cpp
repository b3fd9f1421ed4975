#include "Editor/PresetFileDialogs.h"
#include "Presets/PresetManager.h"

#include <gtest/gtest.h>

namespace
{
// The message with its line breaks taken out: the path it broke into lines, whole again.
juce::String unbroken (const juce::String& message)
{
    return message.removeCharacters ("\n");
}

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
    const auto notSaved = Vyrn::PresetFileDialogs::saveFailedAlert (file, "Permission denied");
    for (const auto& alert : { notSaved, notAPreset })
    {
        EXPECT_EQ (alert.getIconType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alert.getNumButtons(), 1);
        EXPECT_TRUE (unbroken (alert.getMessage()).contains (file.getFullPathName()));
    }
    EXPECT_EQ (notAPreset.getTitle(), "Preset not loaded");
    EXPECT_EQ (notAPreset.getMessage(), "The preset file could not be loaded:\n" + Vyrn::PresetFileDialogs::pathInLines (file)
                                            + "\nThe file is not a VYRN preset.");
    EXPECT_EQ (notSaved.getTitle(), "Preset not saved");
    EXPECT_EQ (notSaved.getMessage(), "The preset could not be written to\n" + Vyrn::PresetFileDialogs::pathInLines (file)
                                          + "\nPermission denied.");
}

// How wide a line of its message JUCE 7.0.5's alert window shows on a screen of the given
// width (AlertWindow::updateLayout with LookAndFeel_V4): the window is at most 70% of the
// screen, and the text, which starts after the 80-pixel icon, is given the window's width
// less the icon and four 10-pixel edge gaps.
float alertLineWidth (int screenWidth)
{
    return (float) ((int) ((float) screenWidth * 0.7f) - 80 - 4 * 10);
}

TEST_F (PresetFileDialogsTest, EveryLineOfTheMessagesFitsTheAlert)
{
    // The alert breaks lines only at spaces: a path, or a name, without spaces would run on.
    const auto longName = "Start" + juce::String::repeatedString ("n", 240) + "Finish";
    juce::File deep = folder;
    for (int depth = 0; depth < 30; ++depth)
        deep = deep.getChildFile ("sound-design-" + juce::String (depth));

    struct Case { const char* what; juce::File file; };
    const Case cases[] = {
        { "a 250-character name", folder.getChildFile (longName + ".vyrpreset") },
        { "a deep path", deep.getChildFile ("Bass.vyrpreset") },
        { "a long name in a deep path", deep.getChildFile (longName + ".vyrpreset") },
    };

    const auto font = juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont();
    const auto width = alertLineWidth (800);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::MessageBoxOptions messages[] = {
            Vyrn::PresetFileDialogs::saveFailedAlert (c.file, "File name too long"),
            Vyrn::PresetFileDialogs::loadFailedAlert (c.file, Vyrn::PresetFile::LoadFailure::unreadable),
            Vyrn::PresetFileDialogs::replaceQuestion (c.file),
        };

        for (const auto& message : messages)
        {
            SCOPED_TRACE (message.getTitle().toStdString());
            for (const auto& line : juce::StringArray::fromLines (message.getMessage()))
                EXPECT_LE (font.getStringWidthFloat (line), width) << line;

            // The folders are all there; a name too long for a line keeps its start and end.
            EXPECT_TRUE (unbroken (message.getMessage()).contains (c.file.getParentDirectory().getFullPathName()));
            EXPECT_TRUE (message.getMessage().contains (c.file.getFileName().substring (0, 5)));
            EXPECT_TRUE (message.getMessage().contains (c.file.getFileName().getLastCharacters (5)));
        }

        EXPECT_TRUE (Vyrn::PresetFileDialogs::saveFailedAlert (c.file, "File name too long").getMessage().endsWith ("\nFile name too long."));
    }
}
}
