#pragma once

#include "ArtStyle.h"

namespace Vyrn::Artwork
{
// The application icon: the wordmark's red bar and a sine over a dark rounded square.
class IconPainter
{
public:
    static juce::Image paint (const ArtStyle& style, int size);
};
}
