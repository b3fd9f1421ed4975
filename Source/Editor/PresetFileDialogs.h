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

    // The reason is the system's, as the failed write gave it.
    static juce::MessageBoxOptions saveFailedAlert (const juce::File& target, const juce::String& reason);
    static juce::MessageBoxOptions loadFailedAlert (const juce::File& file, PresetFile::LoadFailure failure);

    // The widest line of these messages, in the alert's message font. An alert window takes
    // at most 70% of the screen's width and keeps 120 pixels of that for its icon and edges;
    // it wraps only at spaces, so a path would run past its edge. Lines this wide fit on
    // screens from 800 pixels across.
    static constexpr float maxMessageLineWidth = 440.0f;

    // The path in lines of at most maxMessageLineWidth, broken after its separators; a single
    // name wider than a line keeps its start and end around an ellipsis.
    static juce::String pathInLines (const juce::File& file);
};
}
