#pragma once

#include "Presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Vyrn
{
// The preset browser's menu: the factory list under a header per run of one category, the
// user preset files under "User", then "Browse for preset...". It keeps the user files as
// they were when it was built, so that its result names the file the user saw, whatever a
// rescan finds in between.
class PresetMenu
{
public:
    static constexpr int firstUserItemId = 10000;
    static constexpr int browseItemId = 99999;

    // Rescans the user folder, then builds the menu from the manager's lists.
    explicit PresetMenu (PresetManager& presets);

    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    struct Choice
    {
        enum class Kind { nothing, factoryPreset, userPreset, browse };

        Kind kind = Kind::nothing;
        int factoryIndex = -1; // for a factory preset
        juce::File file;       // for a user preset
    };

    // What a result of this menu names.
    Choice choiceFor (int result) const;

private:
    juce::PopupMenu menu;
    std::vector<juce::File> userFiles;
};
}
