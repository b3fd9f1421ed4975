#pragma once

#include "Presets/PresetFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Vyrn
{
// The load and save dialogs of the preset browser, the question before the save replaces
// a file the dialog did not warn about, and the messages of a failed load or save.
class PresetFileDialogs
{
public:
    static constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    static constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                   | juce::FileBrowserComponent::warnAboutOverwriting;

    static constexpr const char* loadTitle = "Load VYRN preset";
    static constexpr const char* saveTitle = "Save VYRN preset";
    static constexpr const char* filePattern = "*.vyrpreset";

    // Both create the user preset folder first, so that the dialog can open in it.
    static std::unique_ptr<juce::FileChooser> createLoadChooser();
    static std::unique_ptr<juce::FileChooser> createSaveChooser (const juce::String& currentPresetName);

    // <preset folder>/<current preset name>.vyrpreset: given only the folder, the dialog on
    // Linux would propose the folder's own name as the file name.
    static juce::File saveStartFile (const juce::String& currentPresetName);

    struct SaveTarget
    {
        juce::File file;
        bool askBeforeReplacing = false;
    };

    // The file a chosen name is saved to (its extension fixed). The dialog warned only
    // about the file it was given: when the fixed-up file is another one that exists, the
    // user is asked before it is replaced.
    static SaveTarget saveTargetFor (const juce::File& chosen);

    // OK (result 1) replaces the file, Cancel (0) keeps it.
    static juce::MessageBoxOptions replaceQuestion (const juce::File& target);
    static juce::MessageBoxOptions saveFailedAlert (const juce::File& target);
    static juce::MessageBoxOptions loadFailedAlert (const juce::File& file, PresetFile::LoadFailure failure);
};
}
