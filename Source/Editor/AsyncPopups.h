#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Vyrn
{
// How the editor shows its menus, file dialogs and message boxes: all asynchronously, with
// the result arriving later in a callback. Each way is a function that the owner may
// replace, so that the editor's actions can run where nothing can be shown (tests without
// a display take the request and answer it themselves).
class AsyncPopups
{
public:
    AsyncPopups();

    std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)> showMenu;
    std::function<void (juce::FileChooser&, int flags, std::function<void (const juce::FileChooser&)>)> launchFileChooser;
    std::function<void (const juce::MessageBoxOptions&, std::function<void (int)>)> showMessageBox;
};
}
