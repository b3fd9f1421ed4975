#include "PresetFileDialogs.h"

#include "Presets/PresetFile.h"
#include "Presets/PresetManager.h"

namespace Vyrn
{
std::unique_ptr<juce::FileChooser> PresetFileDialogs::createLoadChooser()
{
    const auto folder = PresetManager::getUserPresetFolder();
    folder.createDirectory();
    return std::make_unique<juce::FileChooser> (loadTitle, folder, filePattern, true);
}

std::unique_ptr<juce::FileChooser> PresetFileDialogs::createSaveChooser (const juce::String& currentPresetName)
{
    PresetManager::getUserPresetFolder().createDirectory();
    return std::make_unique<juce::FileChooser> (saveTitle, saveStartFile (currentPresetName), filePattern, true);
}

juce::File PresetFileDialogs::saveStartFile (const juce::String& currentPresetName)
{
    const auto folder = PresetManager::getUserPresetFolder();
    const auto name = juce::File::createLegalFileName (currentPresetName);
    return name.isEmpty() ? folder : folder.getChildFile (name + PresetFile::extension);
}

PresetFileDialogs::SaveTarget PresetFileDialogs::saveTargetFor (const juce::File& chosen)
{
    const auto target = PresetFile::withPresetExtension (chosen);
    return { target, target != chosen && target.exists() };
}

juce::MessageBoxOptions PresetFileDialogs::replaceQuestion (const juce::File& target)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::QuestionIcon)
        .withTitle ("Replace preset?")
        .withMessage ("\"" + target.getFileName() + "\" already exists in " + target.getParentDirectory().getFullPathName()
                      + ".\nDo you want to replace it?")
        .withButton ("OK")
        .withButton ("Cancel");
}

juce::MessageBoxOptions PresetFileDialogs::saveFailedAlert (const juce::File& target)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle ("Preset not saved")
        .withMessage ("The preset could not be written to\n" + target.getFullPathName())
        .withButton ("OK");
}

juce::MessageBoxOptions PresetFileDialogs::loadFailedAlert (const juce::File& file, PresetFile::LoadFailure failure)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle ("Preset not loaded")
        .withMessage ("The preset file could not be loaded:\n" + file.getFullPathName() + "\n" + PresetFile::describe (failure))
        .withButton ("OK");
}
}
