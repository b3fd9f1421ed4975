#include "VyrnActionButton.h"

VyrnActionButton::VyrnActionButton (std::function<void()> onClick_)
    : onClick (std::move (onClick_))
{
}

VyrnActionButton::~VyrnActionButton() = default;

void VyrnActionButton::mouseDown (const juce::MouseEvent& event)
{
    // Only a plain left press acts: a right-click (for the editor's menus) must never, say,
    // throw away the patch through the initialise button.
    if (! event.mods.isLeftButtonDown() || event.mods.isPopupMenu())
        return;

    if (onClick)
        onClick();
}

void VyrnActionButton::paint (juce::Graphics&)
{
}
