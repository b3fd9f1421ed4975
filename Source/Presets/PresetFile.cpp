#include "PresetFile.h"

#include "Processor/SafeFileAccess.h"
#include "Processor/UntrustedXml.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Vyrn::PresetFile
{
namespace
{
constexpr const char* shortWriteReason = "Only part of the preset reached the disk";
}

bool hasPresetExtension (const juce::File& file)
{
    return file.hasFileExtension (extension);
}

juce::File withPresetExtension (const juce::File& file)
{
    if (hasPresetExtension (file))
        return file;

    // A dot that starts the name begins a hidden name, not an extension.
    const auto name = file.getFileName();
    const int lastDot = name.lastIndexOfChar ('.');
    const auto afterDot = name.substring (lastDot + 1);
    const bool looksLikeExtension = lastDot > 0 && afterDot.isNotEmpty()
                                    && afterDot.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

    return file.getSiblingFile ((looksLikeExtension ? name.substring (0, lastDot) : name) + extension);
}

juce::File fileForName (const juce::File& folder, const juce::String& typedName)
{
    if (folder == juce::File() || typedName.isEmpty() || typedName == "." || typedName.contains ("..")
        || typedName.containsAnyOf ("/\\") || typedName.startsWithChar ('~'))
        return {};

    return withPresetExtension (folder.getChildFile (typedName));
}

juce::String describe (LoadFailure failure)
{
    switch (failure)
    {
        case LoadFailure::missing:       return "The file is missing.";
        case LoadFailure::tooLarge:      return "The file is too large.";
        case LoadFailure::unreadable:    return "The file is not readable.";
        case LoadFailure::notWellFormed: return "The file is not well-formed XML.";
        case LoadFailure::notAPreset:    return "The file is not a VYRN preset.";
        case LoadFailure::none:          break;
    }
    return {};
}

std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes)
{
    return parseUntrustedXml (utf8, numBytes, maxNestingDepth);
}

Document read (const juce::File& file)
{
    using Failure = RegularFileContents::Failure;
    const auto contents = readRegularFile (file, maxFileSize);
    switch (contents.failure)
    {
        case Failure::none:       break;
        case Failure::missing:
        case Failure::folder:     return { nullptr, LoadFailure::missing };
        case Failure::tooLarge:   return { nullptr, LoadFailure::tooLarge };
        case Failure::notRegular:
        case Failure::unreadable: return { nullptr, LoadFailure::unreadable };
    }

    const auto& bytes = contents.bytes;
    auto xml = parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto failure = xml != nullptr ? LoadFailure::none : LoadFailure::notWellFormed;
    return { std::move (xml), failure };
}

juce::Result write (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();
    if (xml == nullptr)
        return juce::Result::fail ("The preset holds no parameters");
    if (file == juce::File())
        return juce::Result::fail ("No file was named");

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    const auto folder = file.getParentDirectory();
    const auto madeFolder = folder.createDirectory();

    // Named to end in ".part", so that a rescan never lists a leftover.
    const auto temporaryName = temporaryFileBeside (file);
    if (temporaryName == juce::File())
    {
        // Where nothing stands in the folder's place, the folder's own failure says why;
        // where something does (a plain file), the creation says it better than "File exists".
        const int error = errno;
        const auto reason = juce::Result::fail (juce::String (std::strerror (error)));
        return madeFolder.failed() && ! folder.exists() ? madeFolder : reason;
    }

    const juce::TemporaryFile temporary (file, temporaryName);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return out.getStatus();

        if (! out.write (text.getData(), text.getDataSize()))
            return out.getStatus().failed() ? out.getStatus() : juce::Result::fail (shortWriteReason);

        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    // A short write (a full disk) can pass unnoticed by the stream: count the bytes.
    if (temporary.getFile().getSize() != (juce::int64) text.getDataSize())
        return juce::Result::fail (shortWriteReason);

    // rename() itself, for its errno: the target is replaced at once or not at all, and a
    // folder of the target's name stays (the framework's move would remove an empty one).
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail (juce::String (std::strerror (errno)));

    return juce::Result::ok();
}
}
