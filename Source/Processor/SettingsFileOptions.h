#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Vyrn
{
// Options of the program's settings file ("VYRN.settings"). Every reader and
// writer opens the file with these, for one operation at a time.
juce::PropertiesFile::Options getSettingsFileOptions();
}
