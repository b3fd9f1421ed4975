#pragma once

#include "ArtStyle.h"

namespace Vyrn::Artwork
{
// The application icon: the wordmark's V over its red bar, and a sine, on a dark rounded square.
class IconPainter
{
public:
    static juce::Image paint (const ArtStyle& style, int size);
};
}
