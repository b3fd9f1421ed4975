/*
 * Installs the default popup behaviour: each function forwards to the framework's asynchronous
 * call and passes the caller's callback on unchanged, so the result arrives later on that
 * callback.
 */
#include "AsyncPopups.h"

namespace Vyrn
{
AsyncPopups::AsyncPopups()
    : showMenu ([] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
                {
                    // Shows a copy, which leaves the caller's const menu untouched.
                    juce::PopupMenu (menu).showMenuAsync (options, std::move (onResult));
                }),
      launchFileChooser ([] (juce::FileChooser& chooser, int flags, std::function<void (const juce::FileChooser&)> onChosen)
                         {
                             chooser.launchAsync (flags, std::move (onChosen));
                         }),
      showMessageBox ([] (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
                      {
                          juce::AlertWindow::showAsync (options, std::move (onResult));
                      })
{
}
}
