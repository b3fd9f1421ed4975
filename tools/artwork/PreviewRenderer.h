#pragma once

#include "ArtStyle.h"

#include <map>

namespace Vyrn::Artwork
{
// A picture of the whole editor without the editor class: a background with the small pictures
// placed at the layout's bounds as the widgets draw them, and stand-ins for the widgets' own
// marks (red values, outlines, meter bars, the amount bar in its key-colour mask). For looking
// at the art, not for the program.
class PreviewRenderer
{
public:
    // Pictures by file name ("background_main.png", ...).
    using Pictures = std::map<juce::String, juce::Image>;

    PreviewRenderer (const ArtStyle& style, const Pictures& pictures);

    juce::Image render (bool fxPage, bool osc1Wavetable, bool osc2Wavetable) const;

private:
    const ArtStyle& style;
    const Pictures& pictures;

    const juce::Image& picture (const char* fileName) const;
};
}
