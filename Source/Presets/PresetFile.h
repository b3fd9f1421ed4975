#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace Vyrn
{
// The ".vyrpreset" file: the parameter tree as an XML document in UTF-8, one PARAM
// element per parameter with its value in real units. Preset files come from outside
// and are read defensively.
namespace PresetFile
{
inline constexpr const char* extension = ".vyrpreset";

// Larger files are not presets; reading them whole would only cost memory.
inline constexpr size_t maxFileSize = 1 << 20;

// The parser recurses once per element level; a preset needs two.
inline constexpr int maxNestingDepth = 8;

bool hasPresetExtension (const juce::File& file);

// The file the writer saves for a chosen name: a name ending in ".vyrpreset" in any letter
// case stays as it is; a name whose text after the last dot looks like an extension (letters
// only, as in "Bass.xml") has it replaced; any other name, such as "Pad v1.2", gets
// ".vyrpreset" appended, so that two versions never land on one file.
juce::File withPresetExtension (const juce::File& file);

// The preset file for a name the user typed, in folder; an invalid File for names that
// could reach outside the folder (separators, "..", a leading '~') or name no file.
juce::File fileForName (const juce::File& folder, const juce::String& typedName);

// Why a preset file was not loaded; none when it was.
enum class LoadFailure
{
    none,
    missing,       // no file of that name, or a folder
    tooLarge,      // over maxFileSize bytes
    unreadable,    // cannot be opened or read, or is no regular file
    notWellFormed, // not XML that parse accepts
    notAPreset     // XML that names no parameter
};

// The reason as a short sentence for the user; empty for none.
juce::String describe (LoadFailure failure);

// The document in UTF-8 bytes; null for text that is not valid UTF-8, not well-formed,
// nested deeper than maxNestingDepth or carrying a document type declaration.
std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes);

struct Document
{
    std::unique_ptr<juce::XmlElement> xml; // null when the file could not be read
    LoadFailure failure = LoadFailure::none;
};

// The document in a regular file of at most maxFileSize bytes, or why there is none.
Document read (const juce::File& file);

// Writes the tree in the framework's default XML text format, creating the parent folder.
// The text goes to a temporary file beside the target, which replaces the target only once
// every byte is written: on failure the target is as it was, and the result tells why in the
// system's words ("File name too long", "Permission denied", ...).
juce::Result write (const juce::ValueTree& state, const juce::File& file);
}
}
