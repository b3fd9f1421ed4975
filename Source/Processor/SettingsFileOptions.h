#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Vyrn
{
// Options of the program's settings file ("VYRN.settings"). Every reader and
// writer opens the file with these, for one operation at a time.
juce::PropertiesFile::Options getSettingsFileOptions();

// Stores one value in the settings file and saves it at once. A file that exists but could
// not be read is never written over: it still holds the user's MIDI-learn bindings, which a
// small repair can recover. The change then lasts for this session only and false is returned.
// An empty file, or one of only white space, holds nothing and is written like a missing one.
bool saveSetting (const juce::String& key, const juce::var& value);
}
