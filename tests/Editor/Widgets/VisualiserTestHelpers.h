#pragma once

#include "Editor/EditorTestHelpers.h"
#include "StubProcessor.h"

namespace vyrn::test
{
// A processor with an empty parameter tree: every ID a view looks up is unknown.
using ProcessorWithoutParameters = StubProcessor;

inline bool isLit (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 0;
}

inline int countLitPixels (const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += isLit (image, x, y) ? 1 : 0;
    return lit;
}

// The first row from the top with a drawn pixel in column x, or -1.
inline int topmostLitRow (const juce::Image& image, int x)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (isLit (image, x, y))
            return y;
    return -1;
}

// How many separate runs of drawn pixels row y holds.
inline int countLitRuns (const juce::Image& image, int y)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const bool lit = isLit (image, x, y);
        if (lit && ! inRun)
            ++runs;
        inRun = lit;
    }
    return runs;
}
}
