/*
 * Builds the preset load and save file choosers and the message boxes that go with them. Long
 * names and paths are fitted to the alert message font. pathInLines breaks a path at its
 * separators into lines no wider than maxMessageLineWidth, and shortenedInTheMiddle cuts any piece
 * still too wide. saveTargetFor decides whether the replace question applies to a chosen file.
 */
#include "PresetFileDialogs.h"

#include "Presets/PresetFile.h"
#include "Presets/PresetManager.h"

namespace Vyrn
{
namespace
{
juce::Font alertMessageFont()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont();
}

bool fitsOnALine (const juce::String& text)
{
    return alertMessageFont().getStringWidthFloat (text) <= PresetFileDialogs::maxMessageLineWidth;
}

// The text with characters taken from its middle until it fits in width.
juce::String shortenedInTheMiddle (const juce::String& text, float width)
{
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    const auto font = alertMessageFont();
    if (font.getStringWidthFloat (text) <= width)
        return text;

    // Tries fewer and fewer kept characters, the odd one going to the front. Example: for
    // "abcdefgh" the first try keeps 7, "abcd" and "fgh" around the ellipsis, then 6, "abc" and
    // "fgh".
    for (int kept = text.length() - 1; kept > 0; --kept)
    {
        const auto shortened = text.substring (0, (kept + 1) / 2) + ellipsis + text.substring (text.length() - kept / 2);
        if (font.getStringWidthFloat (shortened) <= width)
            return shortened;
    }
    // Reached when even one kept character is too wide; the ellipsis alone is returned, whether it
    // fits or not.
    return ellipsis;
}

// The reason as a sentence of the message.
juce::String sentence (const juce::String& reason)
{
    return reason.endsWithChar ('.') ? reason : reason + ".";
}
}

std::unique_ptr<juce::FileChooser> PresetFileDialogs::createLoadChooser()
{
    const auto folder = PresetManager::getUserPresetFolder();
    folder.createDirectory();
    return std::make_unique<juce::FileChooser> (loadTitle, folder, filePattern, true);
}

std::unique_ptr<juce::FileChooser> PresetFileDialogs::createSaveChooser (const juce::String& currentPresetName)
{
    PresetManager::getUserPresetFolder().createDirectory();
    return std::make_unique<juce::FileChooser> (saveTitle, saveStartFile (currentPresetName), filePattern, true);
}

juce::File PresetFileDialogs::saveStartFile (const juce::String& currentPresetName)
{
    const auto folder = PresetManager::getUserPresetFolder();
    // createLegalFileName strips characters a file name may not hold; a name left empty makes the
    // chooser start at the folder itself.
    const auto name = juce::File::createLegalFileName (currentPresetName);
    return name.isEmpty() ? folder : folder.getChildFile (name + PresetFile::extension);
}

PresetFileDialogs::SaveTarget PresetFileDialogs::saveTargetFor (const juce::File& chosen)
{
    // The flag is set only when adding the extension changed the file and the resulting file
    // exists. A chosen file that already had the extension gives false even when it exists.
    // Example: choosing "Lead" where "Lead" plus the extension exists gives true.
    const auto target = PresetFile::withPresetExtension (chosen);
    return { target, target != chosen && target.exists() };
}

juce::String PresetFileDialogs::pathInLines (const juce::File& file)
{
    const auto path = file.getFullPathName();
    juce::StringArray lines;
    juce::String line;

    // Each piece is a name with the separator after it.
    for (int start = 0; start < path.length();)
    {
        // Each piece runs up to and including a separator, and the last piece is the rest of the
        // path. A path that starts with a separator gives that separator alone as its first piece.
        const int separator = path.indexOfChar (start, juce::File::getSeparatorChar());
        const int end = separator < 0 ? path.length() : separator + 1;
        const auto piece = path.substring (start, end);
        start = end;

        if (fitsOnALine (line + piece))
        {
            line += piece;
            continue;
        }

        // The current line is flushed and the piece starts a new one, shortened in the middle if
        // it is too wide on its own. A first piece that does not fit leaves no empty line behind.
        if (line.isNotEmpty())
            lines.add (line);
        line = shortenedInTheMiddle (piece, maxMessageLineWidth);
    }

    // The last line is always added, so an empty path gives one empty line.
    lines.add (line);
    return lines.joinIntoString ("\n");
}

juce::MessageBoxOptions PresetFileDialogs::replaceQuestion (const juce::File& target)
{
    const juce::String afterName ("\" already exists in the folder");
    // The name gets only the width left beside the opening quote and the text after it, so the
    // whole first message line fits.
    const auto name = shortenedInTheMiddle (target.getFileName(),
                                            maxMessageLineWidth - alertMessageFont().getStringWidthFloat ("\"" + afterName));
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::QuestionIcon)
        .withTitle ("Replace preset?")
        .withMessage ("\"" + name + afterName + "\n" + pathInLines (target.getParentDirectory()) + "\nDo you want to replace it?")
        .withButton ("OK")
        .withButton ("Cancel");
}

juce::MessageBoxOptions PresetFileDialogs::saveFailedAlert (const juce::File& target, const juce::String& reason)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle ("Preset not saved")
        .withMessage ("The preset could not be written to\n" + pathInLines (target) + "\n" + sentence (reason))
        .withButton ("OK");
}

juce::MessageBoxOptions PresetFileDialogs::loadFailedAlert (const juce::File& file, PresetFile::LoadFailure failure)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle ("Preset not loaded")
        .withMessage ("The preset file could not be loaded:\n" + pathInLines (file) + "\n" + PresetFile::describe (failure))
        .withButton ("OK");
}
}
