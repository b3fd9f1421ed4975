/*
 * Builds the preset browser's popup menu and turns a chosen item identifier back into what it
 * names: a factory index, a user file or the browse action. Factory items take identifiers from 1
 * upward, user files start at firstUserItemId and browse has its own identifier, so choiceFor
 * tells them apart by range alone.
 */
#include "PresetMenu.h"

namespace Vyrn
{
PresetMenu::PresetMenu (PresetManager& presets)
{
    // Rescanning first makes the user list current before it is copied into userFiles.
    presets.rescanUserPresets();

    const auto currentName = presets.getCurrentPresetName();
    const int currentIndex = presets.getCurrentFactoryIndex();
    juce::String lastCategory;

    for (int i = 0; i < presets.getNumFactoryPresets(); ++i)
    {
        const auto& category = presets.getFactoryPresetCategory (i);
        if (category != lastCategory)
        {
            menu.addSectionHeader (category.toUpperCase());
            lastCategory = category;
        }

        // A user preset that happens to share the factory entry's name keeps it ticked.
        const auto& name = presets.getFactoryPresetName (i);
        // The identifier is the index plus 1 because a popup result of 0 means the menu was
        // dismissed; choiceFor subtracts the 1 again.
        menu.addItem (i + 1, name, true, i == currentIndex && currentName == name);
    }

    const auto& userPresets = presets.getUserPresets();
    if (! userPresets.empty())
    {
        menu.addSeparator();
        menu.addSectionHeader ("User");

        // Past this many files the identifiers would run into "Browse for preset...".
        const size_t listed = juce::jmin (userPresets.size(), (size_t) (browseItemId - firstUserItemId));
        for (size_t i = 0; i < listed; ++i)
        {
            menu.addItem (firstUserItemId + (int) i, userPresets[i].name);
            userFiles.push_back (userPresets[i].file);
        }
    }

    menu.addSeparator();
    menu.addItem (browseItemId, "Browse for preset...");
}

PresetMenu::Choice PresetMenu::choiceFor (int result) const
{
    if (result <= 0)
        return {};

    if (result == browseItemId)
        return { Choice::Kind::browse, -1, {} };

    // Any result below firstUserItemId that is not 0 or less is read as a factory item.
    if (result < firstUserItemId)
        return { Choice::Kind::factoryPreset, result - 1, {} };

    const int userIndex = result - firstUserItemId;
    if (userIndex < (int) userFiles.size())
        return { Choice::Kind::userPreset, -1, userFiles[(size_t) userIndex] };

    // A user identifier beyond the stored files names nothing.
    return {};
}
}
