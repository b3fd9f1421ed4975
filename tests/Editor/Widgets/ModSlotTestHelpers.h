#pragma once

#include "Editor/EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vyrn::test
{
// Replaces a mod-slot widget's menu presenter, which needs a display, with one that counts the
// menus shown and keeps the last result handler.
template <typename Widget>
void recordPresentedMenus (Widget& widget, int& menusShown, std::function<void (int)>& lastHandler)
{
    widget.presentMenu = [&menusShown, &lastHandler] (juce::PopupMenu, std::function<void (int)> handler)
    {
        ++menusShown;
        lastHandler = std::move (handler);
    };
}

// A mod slot's pick menu: a header with the title, then the first count names with IDs 1..count,
// only the current one ticked.
inline void expectTitledChoiceMenu (const juce::PopupMenu& menu, const juce::String& title,
                                    const juce::StringArray& names, int count, int current)
{
    struct MenuItem { int id; juce::String text; bool ticked; bool header; };
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader });
    }

    ASSERT_EQ (items.size(), (size_t) count + 1);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, title);

    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ (items[(size_t) i + 1].id, i + 1);
        EXPECT_EQ (items[(size_t) i + 1].text, names[i]);
        EXPECT_EQ (items[(size_t) i + 1].ticked, i == current) << current << " " << i;
    }
}
}
