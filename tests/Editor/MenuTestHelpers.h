#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace vyrn::test
{
// A menu's entries, top to bottom, one text each: "header INIT", "separator",
// "1 Learn MIDI CC", with " (disabled)" and " (ticked)" where they apply.
inline std::vector<std::string> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            lines.push_back ("header " + item.text.toStdString());
        else if (item.isSeparator)
            lines.push_back ("separator");
        else
            lines.push_back (std::to_string (item.itemID) + " " + item.text.toStdString()
                             + (item.isEnabled ? "" : " (disabled)") + (item.isTicked ? " (ticked)" : ""));
    }
    return lines;
}

// The IDs of the ticked items.
inline std::vector<int> tickedItems (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            ids.push_back (it.getItem().itemID);
    return ids;
}

// Every entry that is neither a header nor a separator carries an ID other than 0.
inline bool everyItemHasAnID (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSectionHeader && ! item.isSeparator && item.itemID == 0)
            return false;
    }
    return true;
}
}
