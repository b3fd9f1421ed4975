/*
 * Loads the four bundled font files into typefaces when constructed, then builds fonts of a
 * requested height and weight from them. Each file that cannot be read or parsed adds one line to
 * error, so isValid stays false and getError lists every failed file.
 */
#include "ArtStyle.h"

namespace Vyrn::Artwork
{
ArtStyle::ArtStyle (const juce::File& fontFolder)
{
    sansRegular = load (fontFolder.getChildFile ("DejaVuSans.ttf"));
    sansBold = load (fontFolder.getChildFile ("DejaVuSans-Bold.ttf"));
    monoRegular = load (fontFolder.getChildFile ("DejaVuSansMono.ttf"));
    monoBold = load (fontFolder.getChildFile ("DejaVuSansMono-Bold.ttf"));
}

juce::Typeface::Ptr ArtStyle::load (const juce::File& file)
{
    juce::MemoryBlock data;
    // An empty file is treated like an unreadable one, so it is never handed to the typeface
    // parser.
    if (! file.loadFileAsData (data) || data.getSize() == 0)
    {
        error << "cannot read typeface " << file.getFullPathName() << "\n";
        return {};
    }

    // The typeface is built from the bytes in memory; a null result means the data could not be
    // parsed as a font.
    auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    if (typeface == nullptr)
        error << "cannot load typeface " << file.getFullPathName() << "\n";
    return typeface;
}

juce::Font ArtStyle::sans (float height, bool bold) const
{
    // The bold flag picks which loaded typeface the font uses; the height is applied on top of it.
    return juce::Font (bold ? sansBold : sansRegular).withHeight (height);
}

juce::Font ArtStyle::mono (float height, bool bold) const
{
    return juce::Font (bold ? monoBold : monoRegular).withHeight (height);
}
}
