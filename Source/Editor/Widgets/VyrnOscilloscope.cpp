/*
 * Draws a ring buffer of samples as a green trace, read through two callbacks: one for the write
 * index and one for the sample at a slot. The timer only repaints; each paint reads the whole
 * buffer afresh, oldest sample at the left.
 */
#include "VyrnOscilloscope.h"

#include <cmath>

VyrnOscilloscope::VyrnOscilloscope (std::function<int()> writeIndexSourceToUse, std::function<float (int)> sampleSourceToUse)
    : writeIndexSource (std::move (writeIndexSourceToUse)),
      sampleSource (std::move (sampleSourceToUse))
{
    // About 30 repaints a second.
    startTimer (33);
}

VyrnOscilloscope::~VyrnOscilloscope()
{
    stopTimer();
}

void VyrnOscilloscope::timerCallback()
{
    repaint();
}

void VyrnOscilloscope::paint (juce::Graphics& g)
{
    const float innerWidth = juce::jmax ((float) getWidth() - 2.0f * margin, 0.0f);
    const float innerHeight = juce::jmax ((float) getHeight() - 2.0f * margin, 0.0f);
    if (innerWidth <= 0.0f || innerHeight <= 0.0f || scopeSize < 2)
        return;

    const int size = scopeSize;
    const int writeIndex = writeIndexSource ? writeIndexSource() : 0;
    // The oldest sample, at the write index, goes to the left.
    const int start = ((writeIndex % size) + size) % size;
    const float halfHeight = innerHeight * 0.5f;
    const float centreY = halfHeight + (float) margin;

    juce::Path trace;
    // Reserves path space for all the segments at once, so the per-sample appends do not keep
    // growing it.
    trace.preallocateSpace (3 * size + 3);
    for (int i = 0; i < size; ++i)
    {
        float s = sampleSource ? sampleSource ((start + i) % size) : 0.0f;
        // A broken sample must not put a non-finite point into the path.
        if (! std::isfinite (s))
            s = 0.0f;
        // Sample 0 lands on the left margin and sample size - 1 on the right edge of the inner
        // area.
        const float x = (float) i / (float) (size - 1) * innerWidth + (float) margin;
        // Samples are scaled by 1.5 before clipping, so 0.5 reaches three quarters of the half
        // height and anything beyond about ±0.67 is flat at the edge.
        const float y = centreY - halfHeight * juce::jlimit (-1.0f, 1.0f, s * 1.5f);
        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }

    g.setColour (juce::Colour (0xff17e906));
    g.strokePath (trace, juce::PathStrokeType (1.5f));
}
