/*
 * Resolves each family name once against the installed typefaces, then builds fonts and one-line
 * fitted text from those names.
 */
#include "Fonts.h"

namespace Vyrn
{
juce::String Fonts::pickInstalled (const juce::StringArray& preferred, const juce::String& fallback)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    // Tries the preferred names in order, matching without regard to case. The first installed one
    // wins; otherwise the framework's default face of that kind is used.
    for (const auto& name : preferred)
        if (installed.contains (name, true))
            return name;
    return fallback;
}

juce::String Fonts::monoFamily()
{
    // Held in a function-local static, so the font scan runs only once, on the first call.
    static const juce::String family = pickInstalled ({ "Consolas", "DejaVu Sans Mono", "Liberation Mono" },
                                                     juce::Font::getDefaultMonospacedFontName());
    return family;
}

juce::String Fonts::sansFamily()
{
    static const juce::String family = pickInstalled ({ "Segoe UI", "DejaVu Sans", "Liberation Sans" },
                                                     juce::Font::getDefaultSansSerifFontName());
    return family;
}

juce::Font Fonts::mono (float height, int styleFlags)
{
    return juce::Font (monoFamily(), height, styleFlags);
}

juce::Font Fonts::sans (float height, int styleFlags)
{
    return juce::Font (sansFamily(), height, styleFlags);
}

void Fonts::drawFittedName (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                            juce::Justification justification)
{
    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}
}
