/*
 * Checks the settings file options: their fixed values, where the default file lies, that a save
 * writes only that one file, and that saveSetting writes over a file holding only white space.
 * Each case gets a fresh TemporaryHome, which unsets XDG_CONFIG_HOME. ScopedConfigHome may then
 * set it again for that case.
 */
#include "SettingsFileTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using vyrn::test::TemporaryHome;

// Sets XDG_CONFIG_HOME for its lifetime (null = unset), unsetting it after.
class ScopedConfigHome
{
public:
    explicit ScopedConfigHome (const char* value)
    {
        if (value != nullptr)
            setenv ("XDG_CONFIG_HOME", value, 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
    }

    // The destructor unsets the variable rather than restoring any earlier value.
    ~ScopedConfigHome() { unsetenv ("XDG_CONFIG_HOME"); }
};

TEST (SettingsFileOptions, Values)
{
    const auto options = Vyrn::getSettingsFileOptions();
    EXPECT_EQ (options.applicationName, "VYRN");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    // A change waits 3000 ms before the framework saves it on its own.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
}

TEST (SettingsFileOptions, FileLivesInTheUsersConfigFolder)
{
    struct Case { const char* configHome; const char* expectedFolder; };
    // Unset, empty and relative values all fall back to .config under HOME. Only an absolute path
    // is taken as it stands.
    const Case cases[] = {
        { nullptr, "$HOME/.config" },
        { "", "$HOME/.config" },
        { "relative/config", "$HOME/.config" }, // only an absolute path counts
        { "/var/tmp/vyrn-config", "/var/tmp/vyrn-config" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.configHome != nullptr ? c.configHome : "unset");
        TemporaryHome home;
        // This is declared after home, because TemporaryHome's constructor unsets the variable
        // that it sets.
        ScopedConfigHome configHome (c.configHome);

        // For example, "$HOME/.config" becomes "<temporary home>/.config".
        const auto folder = juce::String (c.expectedFolder).replace ("$HOME", home.folder().getFullPathName());
        EXPECT_EQ (Vyrn::getSettingsFileOptions().getDefaultFile(),
                   juce::File (folder).getChildFile ("TORVAL Audio/VYRN/VYRN.settings"));
    }
}

TEST (SettingsFileOptions, SavingWritesOnlyTheSettingsFile)
{
    TemporaryHome home;
    {
        // The inner scope ends the ApplicationProperties before the folder is searched.
        juce::ApplicationProperties settings;
        settings.setStorageParameters (Vyrn::getSettingsFileOptions());
        settings.getUserSettings()->setValue ("show_tooltips", false);
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    // The search is recursive and does not follow links, so exactly one file anywhere below HOME
    // is allowed.
    const auto written = home.folder().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    ASSERT_EQ (written.size(), 1);
    EXPECT_EQ (written[0], home.folder().getChildFile (".config/TORVAL Audio/VYRN/VYRN.settings"));
    // Nothing may be written directly below HOME outside .config.
    EXPECT_FALSE (home.folder().getChildFile ("TORVAL Audio").exists());

    // The file is read again with the same options to prove the value was really stored.
    juce::PropertiesFile reread (written[0], Vyrn::getSettingsFileOptions());
    EXPECT_FALSE (reread.getBoolValue ("show_tooltips", true));
}

// A file of white space only holds nothing, like an empty one: the framework cannot read it,
// yet it is written over, so that a choice such as the tooltips' lasts.
TEST (SettingsFileOptions, SaveSettingWritesOverAFileOfWhiteSpaceOnly)
{
    struct Case { const char* what; const char* text; };
    const Case cases[] = {
        { "spaces", "   " },
        { "line ends", "\r\n\n" },
        { "spaces, tabs and line ends", " \n\t\r\n  \n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        ASSERT_TRUE (vyrn::test::settingsFile().create());
        // The file is created first so that the white-space text replaces an existing file.
        ASSERT_TRUE (vyrn::test::settingsFile().replaceWithText (c.text));

        EXPECT_TRUE (Vyrn::saveSetting ("show_tooltips", false));
        juce::PropertiesFile reread (Vyrn::getSettingsFileOptions());
        // After the save the framework can parse the file again.
        EXPECT_TRUE (reread.isValidFile());
        EXPECT_FALSE (reread.getBoolValue ("show_tooltips", true));
    }
}
}
