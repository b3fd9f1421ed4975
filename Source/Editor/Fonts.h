#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Vyrn
{
// The editor's two typefaces. The designs name "Consolas" for values and "Segoe UI" for
// text; where those are not installed (Linux), an installed face of the same kind stands in:
// a monospaced one for Consolas, a sans-serif one for Segoe UI.
class Fonts
{
public:
    // The family names actually used, resolved once against the installed fonts.
    static juce::String monoFamily();
    static juce::String sansFamily();

    static juce::Font mono (float height, int styleFlags = juce::Font::plain);
    static juce::Font sans (float height, int styleFlags = juce::Font::plain);

    // How far a fitted name may be squeezed sideways before it is shortened with an ellipsis.
    static constexpr float minimumHorizontalScale = 0.8f;

    // Draws a name that can be long (preset and wavetable names) on one line inside area:
    // squeezed slightly where it would not fit, shortened only past that.
    static void drawFittedName (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                juce::Justification justification);

private:
    static juce::String pickInstalled (const juce::StringArray& preferred, const juce::String& fallback);
};
}
