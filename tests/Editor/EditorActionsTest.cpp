/*
 * Tests the editor's user actions without showing any window. PopupRecorder takes over the
 * editor's popup hooks and stores each menu, file chooser and message box with its callback; a
 * test then calls that callback with an item id, chosen file or button index to act as the user.
 * Each test gets a fresh processor, editor and EditorTestAccess. SetUp and TearDown clear the user
 * preset folder, the MIDI learn bindings and the tooltip setting, because these live outside the
 * fixture. The tests cover MIDI learn menus, preset loading and stepping, saving with its replace
 * question and failures, A/B snapshots, the FX page and the settings menu.
 */
#include "EditorTestAccess.h"
#include "EditorTestHelpers.h"
#include "MenuTestHelpers.h"
#include "Presets/PresetTestHelpers.h"

#include "Editor/AboutBox.h"
#include "Editor/PresetFileDialogs.h"
#include "Processor/SettingsFileOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
using vyrn::test::describeMenu;
using vyrn::test::mouseEventAt;
using vyrn::test::rawValues;
using vyrn::test::sendController;

// Takes the editor's menus, dialogs and message boxes instead of showing them.
struct PopupRecorder
{
    // One showMenu call: a copy of the menu, the component it is anchored to, its minimum width
    // and the callback that takes the chosen item id, with 0 meaning dismissed.
    struct Menu
    {
        juce::PopupMenu menu;
        // Null when the options named no target component.
        juce::Component* target = nullptr;
        int minimumWidth = 0;
        std::function<void (int)> onResult;
    };

    // One launchFileChooser call; the chooser is held by pointer, so tests can compare it with the
    // editor's own chooser.
    struct Dialog
    {
        juce::FileChooser* chooser = nullptr;
        int flags = 0;
        std::function<void (const juce::FileChooser&)> onChosen;
    };

    // One showMessageBox call; the options are copied, so title, message and button count can be
    // checked later.
    struct Box
    {
        juce::MessageBoxOptions options;
        std::function<void (int)> onResult;
    };

    // Each hook stores its call instead of running anything, so no callback fires until a test
    // calls it, possibly after the editor is gone. The lambdas capture this, so the recorder must
    // still exist whenever the editor uses a hook.
    explicit PopupRecorder (Vyrn::AsyncPopups& popups)
    {
        popups.showMenu = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
        {
            menus.push_back ({ menu, options.getTargetComponent(), options.getMinimumWidth(), std::move (onResult) });
        };
        popups.launchFileChooser = [this] (juce::FileChooser& chooser, int flags, std::function<void (const juce::FileChooser&)> onChosen)
        {
            dialogs.push_back ({ &chooser, flags, std::move (onChosen) });
        };
        popups.showMessageBox = [this] (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
        {
            boxes.push_back ({ options, std::move (onResult) });
        };
    }

    // Lets a test assert that an action opened no menu, dialog or box of any kind.
    bool nothingShown() const { return menus.empty() && dialogs.empty() && boxes.empty(); }

    // Kept in call order, so menus[1] is the second menu shown since the last clear.
    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
    std::vector<Box> boxes;
};

// Builds a new PropertiesFile from the plugin's settings options, so it reads what was written to
// the settings file rather than any copy the editor holds. An absent key gives the string
// "missing".
juce::var storedSetting (const juce::String& key)
{
    juce::PropertiesFile settings (Vyrn::getSettingsFileOptions());
    return settings.getValue (key, "missing");
}

class EditorActionsTest : public ::testing::Test
{
protected:
    // The editor is already built at this point, because member initializers run before SetUp.
    // Deleting the user preset folder keeps files from earlier tests out of the preset menu.
    // Clearing MIDI learn with an empty tree drops any bindings. The processor is then set to 0
    // inputs, 2 outputs, 48 kHz and 64-sample blocks.
    void SetUp() override
    {
        folder.deleteRecursively();
        processor->midiLearn.fromValueTree ({});
        processor->setPlayConfigDetails (0, 2, 48000.0, 64);
        processor->prepareToPlay (48000.0, 64);
    }

    // The run shares one home folder: leave no presets, bindings or tooltip choice behind.
    void TearDown() override
    {
        // Clears the in-memory bindings and then saves them, so the stored midi_learn_mappings
        // holds none. Removing show_tooltips gives the next test's editor the default choice.
        folder.deleteRecursively();
        if (processor != nullptr)
        {
            processor->midiLearn.fromValueTree ({});
            processor->midiLearn.saveToSettings();
        }
        juce::PropertiesFile settings (Vyrn::getSettingsFileOptions());
        settings.removeValue ("show_tooltips");
        settings.saveIfNeeded();
    }

    // The name is the editor's member as written in code, indexed ones included, such as
    // "modSources[0]". It is resolved through EditorTestAccess.
    juce::Component& widget (const juce::String& memberName)
    {
        auto* component = access->widget (memberName);
        jassert (component != nullptr);
        return *component;
    }

    // Delivers a left press at (2, 2) straight to the widget itself, not through the editor's
    // listener path.
    void click (const juce::String& memberName)
    {
        auto& component = widget (memberName);
        component.mouseDown (mouseEventAt (component, 2.0f, 2.0f));
    }

    // The editor hears a press on one of its children as the child's listener.
    void pressOn (juce::Component& child, bool rightButton)
    {
        // The event names the child as its component, so the editor's own mouseDown must tell
        // widgets apart by that component.
        editor->mouseDown (mouseEventAt (child, 2.0f, 2.0f, rightButton));
    }

    juce::File writePreset (const juce::String& fileName, const juce::String& body)
    {
        // Wraps body in an XML declaration and a VYRN root, with CRLF line ends. An empty body
        // writes an empty VYRN element, which the tests treat as a readable preset.
        return vyrn::test::writeText (folder.getChildFile (fileName), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRN>"
                                                                          + body + "</VYRN>\r\n");
    }

    juce::String presetName() { return processor->presetManager.getCurrentPresetName(); }

    // A fixed folder under the user's home, shared by every test in the run.
    juce::File folder = Vyrn::PresetManager::getUserPresetFolder();
    // Declaration order matters: processor refers into fixture, editor is built from *processor,
    // access wraps *editor, and popups hooks into access->popups(). Moving any of these above the
    // one it uses would read an unbuilt member. Destruction runs in reverse order, from popups
    // down to fixture.
    vyrn::test::ProcessorFixture fixture;
    std::unique_ptr<VYRNAudioProcessor>& processor = fixture.processor;
    std::unique_ptr<VYRNAudioProcessorEditor> editor = std::make_unique<VYRNAudioProcessorEditor> (*processor);
    std::unique_ptr<EditorTestAccess> access = std::make_unique<EditorTestAccess> (EditorTestAccess { *editor });
    PopupRecorder popups { access->popups() };
};

//==============================================================================
TEST_F (EditorActionsTest, OnlyARightClickOnAParameterWidgetOpensTheMidiLearnMenu)
{
    // Parameter widgets (knob, toggle, slider, dropdown) open the menu on a right press only.
    // Modulation slots, buttons, the name display and the oscilloscope open nothing on either
    // button.
    struct Case { const char* member; bool rightButton; bool opens; };
    const Case cases[] = {
        { "filterCutoffKnob", true, true },
        { "voiceModeToggle", true, true },
        { "ampAttackSlider", true, true },
        { "filterTypeDropdown", true, true },
        { "filterCutoffKnob", false, false },
        { "voiceModeToggle", false, false },
        { "modSources[0]", true, false },
        { "modDests[3]", true, false },
        { "initButton", true, false },
        { "nextPresetButton", true, false },
        { "settingsButton", true, false },
        { "presetNameDisplay", true, false },
        { "oscilloscope", true, false },
    };

    for (const auto& c : cases)
    {
        // Cleared on every pass, so the size check counts only this press.
        popups.menus.clear();
        auto& child = widget (c.member);
        pressOn (child, c.rightButton);

        // ASSERT ends the test on a mismatch, so menus[0] below is only read when a menu was
        // recorded.
        ASSERT_EQ (popups.menus.size(), c.opens ? 1u : 0u) << c.member << (c.rightButton ? " right" : " left");
        if (c.opens)
        {
            EXPECT_EQ (popups.menus[0].target, &child) << "the menu opens beside the widget";
            // The header is the parameter's name cut to 64 characters. The parameter is found by
            // the widget's component ID, so that ID must be the parameter id.
            EXPECT_EQ (describeMenu (popups.menus[0].menu)[0],
                       "header " + processor->apvts.getParameter (child.getComponentID())->getName (64).toStdString());
        }
    }

    // The background: the editor itself as the event's component.
    popups.menus.clear();
    // A right press far from any child, with the editor itself as the event's component.
    editor->mouseDown (mouseEventAt (*editor, 600.0f, 500.0f, true));
    EXPECT_TRUE (popups.nothingShown());
}

TEST_F (EditorActionsTest, MidiLearnMenuArmsLearningAndClearsAMapping)
{
    auto& knob = widget ("filterCutoffKnob");
    pressOn (knob, true);
    ASSERT_EQ (popups.menus.size(), 1u);
    // Before any binding, the menu has only item 1, which arms learning.
    EXPECT_EQ (describeMenu (popups.menus[0].menu), (Lines { "header Filter Cutoff", "1 Learn MIDI CC" }));

    // Result 0 is a dismissed menu, so learning stays off.
    popups.menus[0].onResult (0);
    EXPECT_FALSE (processor->midiLearn.isLearning()) << "dismissing changes nothing";

    popups.menus[0].onResult (1);
    EXPECT_TRUE (processor->midiLearn.isLearning());
    // While learning, any value on CC 74 binds it, even 0. The binding completes on the message
    // loop, so the test runs the loop until it appears.
    sendController (*processor, 74, 0);
    EXPECT_TRUE (vyrn::test::runMessageLoopUntilBound (processor->midiLearn, "filter_cutoff", 74));
    EXPECT_EQ (processor->midiLearn.getParameterToCc(), (std::map<juce::String, int> { { "filter_cutoff", 74 } }));
    // Once bound, CC value 127 drives the cutoff to the top of its range, 20000 Hz.
    sendController (*processor, 74, 127);
    EXPECT_FLOAT_EQ (fixture.realValue ("filter_cutoff"), 20000.0f);

    pressOn (knob, true);
    ASSERT_EQ (popups.menus.size(), 2u);
    // Once a mapping exists, item 3 shows the CC and is disabled, item 1 relearns and item 2
    // clears.
    EXPECT_EQ (describeMenu (popups.menus[1].menu),
               (Lines { "header Filter Cutoff", "3 Mapped to CC 74 (disabled)", "separator", "1 Re-Learn MIDI CC",
                        "2 Clear MIDI Mapping" }));

    popups.menus[1].onResult (2);
    EXPECT_TRUE (processor->midiLearn.getParameterToCc().empty());
    // Clearing also writes the settings file at once.
    EXPECT_FALSE (storedSetting ("midi_learn_mappings").toString().contains ("filter_cutoff")) << "cleared and saved";
}

TEST_F (EditorActionsTest, CallbacksThatOutliveTheEditorDoNothing)
{
    // An existing Bass.vyrpreset, so that saving to "Bass" below raises the replace question.
    const auto existing = writePreset ("Bass.vyrpreset", "");
    const auto existingText = existing.loadFileAsString();

    // This records, in order, the MIDI learn menu (menus[0]), the preset menu (menus[1]), the
    // settings menu (menus[2]), the save dialog and the replace question box.
    pressOn (widget ("filterCutoffKnob"), true);
    click ("presetNameDisplay");
    click ("settingsButton");
    click ("saveButton");
    access->saveChosenPresetFile (folder.getChildFile ("Bass"));
    ASSERT_EQ (popups.menus.size(), 3u);
    ASSERT_EQ (popups.dialogs.size(), 1u);
    ASSERT_EQ (popups.boxes.size(), 1u);
    const auto before = rawValues (*processor);

    // access holds a reference to the editor, so it is dropped first.
    access.reset();
    editor.reset();

    // Each answer would act if the editor were alive: learn, load the sixth factory entry, reset
    // to init, take the dialog's result, and confirm the replace.
    popups.menus[0].onResult (1);
    popups.menus[1].onResult (6);
    popups.menus[2].onResult (3);
    // A chooser that never ran has no result to hand over.
    juce::FileChooser unused ("x");
    popups.dialogs[0].onChosen (unused);
    popups.boxes[0].onResult (1);

    EXPECT_FALSE (processor->midiLearn.isLearning());
    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_EQ (presetName(), "INIT");
    EXPECT_EQ (existing.loadFileAsString(), existingText);
}

//==============================================================================
TEST_F (EditorActionsTest, PresetMenuOpensAtTheNameDisplayAndLoadsTheChosenEntry)
{
    // A left press on the name display opens the preset menu.
    click ("presetNameDisplay");
    ASSERT_EQ (popups.menus.size(), 1u);
    auto& display = widget ("presetNameDisplay");
    EXPECT_EQ (popups.menus[0].target, &display);
    // The menu is at least as wide as the display it drops from.
    EXPECT_EQ (popups.menus[0].minimumWidth, display.getWidth());
    // Factory entry ids are index plus one, so INIT at index 0 is ticked as item 1.
    EXPECT_EQ (vyrn::test::tickedItems (popups.menus[0].menu), std::vector<int> { 1 });

    // Item 6 is factory index 5, which is ICE_CUTTER; the display text follows the load.
    popups.menus[0].onResult (6);
    EXPECT_EQ (presetName(), "ICE_CUTTER");
    EXPECT_EQ (access->presetNameText(), "ICE_CUTTER");

    click ("presetNameDisplay");
    EXPECT_EQ (vyrn::test::tickedItems (popups.menus[1].menu), std::vector<int> { 6 });
    popups.menus[1].onResult (0);
    EXPECT_EQ (presetName(), "ICE_CUTTER") << "dismissed";

    // The same menu can still be answered again: its browse item opens the load dialog.
    popups.menus[1].onResult (Vyrn::PresetMenu::browseItemId);
    ASSERT_EQ (popups.dialogs.size(), 1u);
    EXPECT_EQ (popups.dialogs[0].flags, Vyrn::PresetFileDialogs::loadFlags);
    EXPECT_EQ (popups.dialogs[0].chooser, access->fileChooser());
    // Opening the dialog creates the user folder that SetUp deleted.
    EXPECT_TRUE (folder.isDirectory());

    // A cancelled dialog gives no file and changes nothing.
    popups.dialogs[0].onChosen (*popups.dialogs[0].chooser);
    // The cancelled dialog left the preset unchanged and raised no error box.
    EXPECT_EQ (presetName(), "ICE_CUTTER");
    EXPECT_TRUE (popups.boxes.empty());
}

TEST_F (EditorActionsTest, PresetMenuLoadsTheFileThatWasClickedOrSaysWhyNot)
{
    writePreset ("Alpha.vyrpreset", "<PARAM id=\"master_volume\" value=\"-7\"/>");
    const auto beta = writePreset ("Beta.vyrpreset", "<PARAM id=\"master_volume\" value=\"-9\"/>");
    // Loads a factory preset first, so that the user entries in the menu are not already the
    // current preset.
    processor->presetManager.loadFactoryPreset (3);

    click ("presetNameDisplay");
    ASSERT_EQ (popups.menus.size(), 1u);

    // Between opening and choosing, a file that sorts first appears and Beta vanishes.
    writePreset ("Aardvark.vyrpreset", "<PARAM id=\"master_volume\" value=\"-1\"/>");
    beta.deleteFile();
    // Rescanning the user folder brings the change into the manager's list.
    processor->presetManager.rescanUserPresets();

    popups.menus[0].onResult (Vyrn::PresetMenu::firstUserItemId);
    EXPECT_EQ (presetName(), "Alpha");
    EXPECT_FLOAT_EQ (fixture.realValue ("master_volume"), -7.0f);
    EXPECT_TRUE (popups.boxes.empty());

    const auto before = rawValues (*processor);
    // The second entry is Beta, now deleted. The load fails, the parameters and name stay as they
    // were, and the box names the file's path and gives the reason on its last line.
    popups.menus[0].onResult (Vyrn::PresetMenu::firstUserItemId + 1);
    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_EQ (presetName(), "Alpha") << "a file that cannot be loaded does not become the current preset";
    ASSERT_EQ (popups.boxes.size(), 1u);
    EXPECT_EQ (popups.boxes[0].options.getTitle(), "Preset not loaded");
    EXPECT_TRUE (popups.boxes[0].options.getMessage().contains (Vyrn::PresetFileDialogs::pathInLines (beta)));
    EXPECT_TRUE (popups.boxes[0].options.getMessage().endsWith ("\nThe file is missing.")) << "and says why";

    // The menu listed two user files, so a third id matches nothing and raises no box.
    popups.menus[0].onResult (Vyrn::PresetMenu::firstUserItemId + 2);
    EXPECT_EQ (presetName(), "Alpha") << "no third entry was listed";
    EXPECT_EQ (popups.boxes.size(), 1u);
}

TEST_F (EditorActionsTest, PreviousNextAndInitButtons)
{
    // Prev from INIT lands on index 31, and next from 31 returns to 0, so the factory list has 32
    // entries and wraps both ways. Init always returns to index 0.
    struct Step { const char* button; int index; const char* name; };
    const Step steps[] = {
        { "prevPresetButton", 31, "mean" },
        { "nextPresetButton", 0, "INIT" },
        { "nextPresetButton", 1, "TORVAL_PANIC" },
        { "nextPresetButton", 2, "NULL_BYTE" },
        { "initButton", 0, "INIT" },
        { "nextPresetButton", 1, "TORVAL_PANIC" },
    };

    for (const auto& step : steps)
    {
        click (step.button);
        EXPECT_EQ (processor->presetManager.getCurrentFactoryIndex(), step.index) << step.button;
        EXPECT_EQ (presetName(), step.name) << step.button;
    }

    // Right-clicks on the buttons act on nothing.
    for (auto* button : { "prevPresetButton", "nextPresetButton", "initButton" })
    {
        auto& component = widget (button);
        component.mouseDown (mouseEventAt (component, 2.0f, 2.0f, true));
    }
    EXPECT_EQ (presetName(), "TORVAL_PANIC");
    EXPECT_TRUE (popups.nothingShown());
}

//==============================================================================
TEST_F (EditorActionsTest, SaveDialogStartsAtTheCurrentPresetsFile)
{
    // Factory index 12 is GHOST_PROTOCOL.
    processor->presetManager.loadFactoryPreset (12);
    click ("saveButton");
    ASSERT_EQ (popups.dialogs.size(), 1u);
    EXPECT_EQ (popups.dialogs[0].flags, Vyrn::PresetFileDialogs::saveFlags);
    EXPECT_EQ (popups.dialogs[0].chooser, access->fileChooser());
    EXPECT_TRUE (folder.isDirectory());
    // The dialog starts at the current preset name plus the preset extension, inside the user
    // folder.
    EXPECT_EQ (Vyrn::PresetFileDialogs::saveStartFile (presetName()), folder.getChildFile ("GHOST_PROTOCOL.vyrpreset"));

    // Cancelled: nothing is written.
    popups.dialogs[0].onChosen (*popups.dialogs[0].chooser);
    // A cancelled save writes nothing, so the folder exists but stays empty.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (presetName(), "GHOST_PROTOCOL");
}

TEST_F (EditorActionsTest, SavedFilesTakeTheFixedNameAndReadBackEqual)
{
    processor->presetManager.loadFactoryPreset (22);
    vyrn::test::setParameter (*processor, "filter_cutoff", 1234.5f);
    const auto saved = rawValues (*processor);

    // A name without the extension gets ".vyrpreset" appended. ".xml" is replaced. An extension
    // that already matches, in any letter case, is kept as written. Dots within a name such as
    // "Pad v1.2" are not taken as an extension. The preset name is the file name without the
    // extension.
    struct Case { const char* chosen; const char* written; const char* name; };
    const Case cases[] = {
        { "Bass", "Bass.vyrpreset", "Bass" },
        { "Lead.xml", "Lead.vyrpreset", "Lead" },
        { "Keys.VYRPRESET", "Keys.VYRPRESET", "Keys" },
        { "Pad v1.2", "Pad v1.2.vyrpreset", "Pad v1.2" },
        { "Pad v1.3", "Pad v1.3.vyrpreset", "Pad v1.3" },
    };

    for (const auto& c : cases)
    {
        access->saveChosenPresetFile (folder.getChildFile (c.chosen));
        EXPECT_TRUE (folder.getChildFile (c.written).existsAsFile()) << c.chosen;
        EXPECT_EQ (presetName(), c.name) << c.chosen;
        // Saving names the preset after the file but leaves the factory index at 22.
        EXPECT_EQ (processor->presetManager.getCurrentFactoryIndex(), 22) << c.chosen;
    }
    EXPECT_TRUE (popups.nothingShown());
    // Five distinct files were written and all are now listed as user presets.
    EXPECT_EQ (processor->presetManager.getUserPresets().size(), 5u);

    for (const auto& c : cases)
    {
        // A separate processor reads each file back and must reach the same raw values as the
        // saved state.
        auto other = vyrn::test::makeProcessor();
        ASSERT_EQ (other->presetManager.loadUserPresetFile (folder.getChildFile (c.written)), Vyrn::PresetFile::LoadFailure::none)
            << c.chosen;
        EXPECT_EQ (rawValues (*other), saved) << c.chosen;
    }
}

TEST_F (EditorActionsTest, ReplacingAFileTheDialogDidNotWarnAboutIsAskedFirst)
{
    // Factory index 9, loaded below, is PHREAK.
    const auto bass = writePreset ("Bass.vyrpreset", "<PARAM id=\"osc1_level\" value=\"0.1\"/>");
    const auto original = bass.loadFileAsString();
    processor->presetManager.loadFactoryPreset (9);

    struct Case { const char* what; int answer; bool replaced; };
    const Case cases[] = { { "cancel", 0, false }, { "OK", 1, true } };

    for (const auto& c : cases)
    {
        popups.boxes.clear();
        // "Bass" gains the extension only after the dialog has closed, so the dialog never saw
        // that Bass.vyrpreset exists; the editor asks itself with a two-button box.
        access->saveChosenPresetFile (folder.getChildFile ("Bass"));

        ASSERT_EQ (popups.boxes.size(), 1u) << c.what;
        EXPECT_EQ (popups.boxes[0].options.getNumButtons(), 2) << c.what;
        EXPECT_TRUE (popups.boxes[0].options.getMessage().contains ("Bass.vyrpreset")) << c.what;
        EXPECT_EQ (bass.loadFileAsString(), original) << "nothing is written before the answer";
        EXPECT_EQ (presetName(), "PHREAK");

        // Answer 0 cancels and leaves file and name as they were. Answer 1 writes the file and
        // takes its name. The second pass starts from the state the first left behind.
        popups.boxes[0].onResult (c.answer);
        EXPECT_EQ (bass.loadFileAsString() != original, c.replaced) << c.what;
        EXPECT_EQ (presetName(), c.replaced ? "Bass" : "PHREAK") << c.what;
    }

    // The headless way in: the handler takes the answer.
    writePreset ("Lead.vyrpreset", "");
    // Answering the question directly, without a box: false writes nothing, true saves and renames
    // the preset to Lead.
    access->answerReplaceQuestion (folder.getChildFile ("Lead.vyrpreset"), false);
    EXPECT_EQ (presetName(), "Bass");
    access->answerReplaceQuestion (folder.getChildFile ("Lead.vyrpreset"), true);
    EXPECT_EQ (presetName(), "Lead");

    // Chosen as it is, the file was the dialog's own to warn about: no second question.
    popups.boxes.clear();
    // The chosen file already has the extension, so it is the file the dialog itself was asked
    // about, and no box follows.
    access->saveChosenPresetFile (folder.getChildFile ("Lead.vyrpreset"));
    EXPECT_TRUE (popups.boxes.empty());
}

TEST_F (EditorActionsTest, AFailedWriteChangesNothingAndSaysWhy)
{
    writePreset ("Kept.vyrpreset", "");
    processor->presetManager.loadFactoryPreset (17);
    // The rescan lists Kept.vyrpreset, so exactly one user preset exists before the failures.
    processor->presetManager.rescanUserPresets();

    // Tests may run as root, where permission bits stop nothing: these fail for everyone.
    const auto plainFile = vyrn::test::writeText (folder.getSiblingFile ("plain file"), "x");
    // Taken.vyrpreset is made a folder with a child, so a save to it cannot simply take its place.
    const auto inside = folder.getChildFile ("Taken.vyrpreset").getChildFile ("inside");
    inside.createDirectory();

    struct Case
    {
        const char* what;
        juce::File chosen;
        juce::StringArray reasons; // any one of them, as the system words it
    };
    const Case cases[] = {
        { "a 250-character name", folder.getChildFile (juce::String::repeatedString ("n", 250)), { "File name too long" } },
        { "a plain file where the folder should be", plainFile.getChildFile ("Lost"), { "Not a directory" } },
        { "a folder where the file should be", folder.getChildFile ("Taken.vyrpreset"), { "Is a directory" } },
        // The kernel's own folder takes no files, from root either (read-only in a container).
        { "a folder that takes no files", juce::File ("/sys/Lost"), { "Permission denied", "Read-only file system" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        popups.boxes.clear();
        // The chosen file is passed exactly as listed; the extension is added inside the save.
        access->saveChosenPresetFile (c.chosen);

        // After any failure, factory index 17 (CHROME_RAIN) stays current and the user list does
        // not grow.
        EXPECT_EQ (presetName(), "CHROME_RAIN");
        EXPECT_EQ (processor->presetManager.getUserPresets().size(), 1u);
        ASSERT_EQ (popups.boxes.size(), 1u);
        const auto& alert = popups.boxes[0].options;
        EXPECT_EQ (alert.getTitle(), "Preset not saved");
        const auto target = Vyrn::PresetFile::withPresetExtension (c.chosen);
        EXPECT_TRUE (alert.getMessage().contains (Vyrn::PresetFileDialogs::pathInLines (target))) << alert.getMessage();

        // The reason is the message's last line without its final character, to be matched against
        // the system's wording.
        const auto reason = alert.getMessage().fromLastOccurrenceOf ("\n", false, false);
        EXPECT_TRUE (c.reasons.contains (reason.dropLastCharacters (1))) << reason;
    }

    EXPECT_EQ (plainFile.loadFileAsString(), "x");
    EXPECT_TRUE (inside.isDirectory());
    // The two entries are Kept.vyrpreset and the Taken.vyrpreset folder, so a failed save leaves
    // nothing else behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "no temporary file is left";
    plainFile.deleteFile();
}

//==============================================================================
TEST_F (EditorActionsTest, SnapshotSwaps)
{
    processor->presetManager.loadFactoryPreset (5);
    // The editor is rebuilt after the load, so it takes this state as its opening state.
    const auto atOpening = rawValues (*processor); // the editor opened before the load
    editor.reset();
    access.reset();
    editor = std::make_unique<VYRNAudioProcessorEditor> (*processor);
    access = std::make_unique<EditorTestAccess> (EditorTestAccess { *editor });

    vyrn::test::setParameter (*processor, "filter_cutoff", 500.0f);
    vyrn::test::setParameter (*processor, "osc1_level", 0.25f);
    const auto edited = rawValues (*processor);
    ASSERT_NE (edited, atOpening);

    // First swap: the edit goes to A, B still holds the opening state.
    click ("abButton");
    EXPECT_FALSE (access->snapshotAActive());
    EXPECT_EQ (rawValues (*processor), atOpening);
    EXPECT_EQ (presetName(), "ICE_CUTTER") << "the name stays";

    vyrn::test::setParameter (*processor, "filter_resonance", 0.9f);
    const auto onB = rawValues (*processor);

    // Second swap: back to the edit; B now holds the state between the swaps.
    click ("abButton");
    EXPECT_TRUE (access->snapshotAActive());
    EXPECT_EQ (rawValues (*processor), edited);
    EXPECT_EQ (presetName(), "ICE_CUTTER");

    click ("abButton");
    EXPECT_EQ (rawValues (*processor), onB);

    // Two swaps without a change in between leave every parameter where it was.
    click ("abButton");
    click ("abButton");
    EXPECT_EQ (rawValues (*processor), onB);
    EXPECT_FALSE (access->snapshotAActive());
}

TEST_F (EditorActionsTest, TheFirstSwapsSnapshotsHoldTheirStates)
{
    const auto atOpening = rawValues (*processor);
    vyrn::test::setParameter (*processor, "master_volume", -7.0f);

    // The swap here is called directly; before any swap, B holds the state at opening, where
    // master_volume is 0.
    access->swapSnapshots();
    // A snapshot is a tree of children, each with an id property and a value property.
    EXPECT_FLOAT_EQ ((float) access->snapshotA().getChildWithProperty ("id", "master_volume")["value"], -7.0f);
    EXPECT_FLOAT_EQ ((float) access->snapshotB().getChildWithProperty ("id", "master_volume")["value"], 0.0f);
    EXPECT_EQ (rawValues (*processor), atOpening);
}

TEST_F (EditorActionsTest, FxPageSwitchChangesNoParameter)
{
    processor->presetManager.loadFactoryPreset (26);
    const auto before = rawValues (*processor);

    // The FX button switches the panel on and off and touches no parameter.
    click ("fxButton");
    EXPECT_TRUE (access->fxPanelVisible());
    EXPECT_EQ (rawValues (*processor), before);
    click ("fxButton");
    EXPECT_FALSE (access->fxPanelVisible());
    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_TRUE (popups.nothingShown());
}

//==============================================================================
TEST_F (EditorActionsTest, SettingsMenuAtItsButton)
{
    click ("settingsButton");
    ASSERT_EQ (popups.menus.size(), 1u);
    EXPECT_EQ (popups.menus[0].target, &widget ("settingsButton"));
    // Tooltips are ticked here because TearDown removed the stored choice and they are shown by
    // default. Ids follow the values given, not menu order: Reset to Init is 3 and Show Tooltips
    // is 4.
    EXPECT_EQ (describeMenu (popups.menus[0].menu),
               (Lines { "1 About VYRN", "2 MIDI Learn (coming soon) (disabled)", "separator", "4 Show Tooltips (ticked)",
                        "separator", "3 Reset to Init" }));

    // About: the information box, nothing else.
    const auto before = rawValues (*processor);
    // Item 1 shows the About box with the same title and message that AboutBox provides.
    popups.menus[0].onResult (1);
    ASSERT_EQ (popups.boxes.size(), 1u);
    EXPECT_EQ (popups.boxes[0].options.getTitle(), Vyrn::AboutBox::options().getTitle());
    EXPECT_EQ (popups.boxes[0].options.getMessage(), Vyrn::AboutBox::message());

    // A dismissal (0), the disabled item (2) and an id the menu does not have (5) each do nothing.
    for (int nothing : { 0, 2, 5 })
        popups.menus[0].onResult (nothing);
    EXPECT_EQ (popups.boxes.size(), 1u);
    EXPECT_EQ (rawValues (*processor), before);
    EXPECT_TRUE (access->showTooltips());
}

TEST_F (EditorActionsTest, ResetToInitDoesWhatTheInitButtonDoes)
{
    std::vector<float> afterButton;
    // The first pass, with the button, records the resulting values; the second pass, with the
    // menu, must reach the same values from the same starting point.
    for (const bool fromMenu : { false, true })
    {
        processor->presetManager.loadFactoryPreset (19);
        vyrn::test::setParameter (*processor, "master_pan", 0.4f);

        if (fromMenu)
            access->chooseSettingsItem (3);
        else
            click ("initButton");

        EXPECT_EQ (presetName(), "INIT");
        EXPECT_EQ (processor->presetManager.getCurrentFactoryIndex(), 0);
        if (fromMenu)
            EXPECT_EQ (rawValues (*processor), afterButton);
        else
            afterButton = rawValues (*processor);
    }
}

TEST_F (EditorActionsTest, ShowTooltipsIsSavedAndTheNextEditorReadsItBack)
{
    ASSERT_NE (access->tooltipWindow(), nullptr);

    struct Step { bool shownAfter; };
    for (const auto& step : { Step { false }, Step { true }, Step { false } })
    {
        click ("settingsButton");
        // The tooltip item is the only one that can be ticked, so one ticked item means tooltips
        // were on before this toggle.
        EXPECT_EQ (vyrn::test::tickedItems (popups.menus.back().menu).size(), step.shownAfter ? 0u : 1u);
        popups.menus.back().onResult (4);

        EXPECT_EQ (access->showTooltips(), step.shownAfter);
        EXPECT_EQ (access->tooltipWindow() != nullptr, step.shownAfter);
        // The choice is written to the settings file immediately, not only when the editor closes.
        EXPECT_EQ ((bool) storedSetting ("show_tooltips"), step.shownAfter) << "saved at once";

        // A second editor built now must read the saved choice back and create or skip its tooltip
        // window to match.
        auto next = std::make_unique<VYRNAudioProcessorEditor> (*processor);
        EditorTestAccess nextAccess { *next };
        EXPECT_EQ (nextAccess.showTooltips(), step.shownAfter);
        EXPECT_EQ (nextAccess.tooltipWindow() != nullptr, step.shownAfter);
    }
}
}
