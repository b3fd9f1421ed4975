#include "SettingsFileOptions.h"

#include <algorithm>

namespace Vyrn
{
namespace
{
constexpr const char* settingsSubFolder = "TORVAL Audio/VYRN";

// JUCE puts a Linux settings file straight under the home folder, at
// ~/<folderName>; the folder is therefore given in full, inside the user's
// configuration folder ($XDG_CONFIG_HOME, or ~/.config when that is unset or
// not an absolute path). The all-users fallback that JUCE opens beside it then
// names the same file, which it only reads.
juce::String settingsFolderName()
{
   #if JUCE_LINUX || JUCE_BSD
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto base = configHome.startsWithChar ('/')
                          ? juce::File (configHome)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return base.getChildFile (settingsSubFolder).getFullPathName();
   #else
    return settingsSubFolder;
   #endif
}

// No bytes but white space, which the framework cannot read either. A file that cannot be
// opened may hold anything.
bool holdsNothing (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file.getSize() > 0 && ! file.loadFileAsData (bytes))
        return false;

    const auto* begin = static_cast<const char*> (bytes.getData());
    return std::all_of (begin, begin + bytes.getSize(), [] (char c) { return juce::CharacterFunctions::isWhitespace (c); });
}
}

juce::PropertiesFile::Options getSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VYRN";
    options.filenameSuffix = "settings";
    options.folderName = settingsFolderName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

bool saveSetting (const juce::String& key, const juce::var& value)
{
    juce::PropertiesFile settings (getSettingsFileOptions());
    if (! settings.isValidFile() && ! holdsNothing (settings.getFile()))
        return false;

    settings.setValue (key, value);
    return settings.saveIfNeeded();
}
}
