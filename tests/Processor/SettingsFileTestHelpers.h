#pragma once

#include "Processor/SettingsFileOptions.h"

namespace vyrn::test
{
// The program settings file below the current HOME.
inline juce::File settingsFile()
{
    return Vyrn::getSettingsFileOptions().getDefaultFile();
}

// The bindings that writeDamagedSettingsFile stores, in the settings file's own text.
inline constexpr const char* damagedFileBindings =
    "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"74\"/><Map param=\"master_volume\" cc=\"7\"/></MIDI_LEARN>";

// A settings file holding two MIDI-learn bindings and "show_tooltips" = false that the
// framework cannot read: one stray byte stands before its XML. Returns the bytes written.
inline juce::MemoryBlock writeDamagedSettingsFile()
{
    const auto file = settingsFile();
    file.deleteFile();
    {
        juce::PropertiesFile settings (Vyrn::getSettingsFileOptions());
        settings.setValue ("midi_learn_mappings", damagedFileBindings);
        settings.setValue ("show_tooltips", false);
        settings.save();
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    bytes.insert ("x", 1, 0);
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return bytes;
}

// The file as it is now, to compare with what writeDamagedSettingsFile wrote.
inline juce::MemoryBlock settingsFileBytes()
{
    juce::MemoryBlock bytes;
    settingsFile().loadFileAsData (bytes);
    return bytes;
}

// Takes the stray byte away again, as a user repairing the file would.
inline void repairDamagedSettingsFile()
{
    auto bytes = settingsFileBytes();
    bytes.removeSection (0, 1);
    settingsFile().replaceWithData (bytes.getData(), bytes.getSize());
}
}
