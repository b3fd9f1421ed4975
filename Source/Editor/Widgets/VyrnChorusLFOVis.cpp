/*
 * Draws a white sine of three cycles across the component from the tree's raw chorus rate and
 * depth. A 33 ms timer adds rate/30 to the phase each tick and repaints, so the wave scrolls.
 * paint reads the depth afresh each time and scales the height from it. The rate falls back to 0.5
 * and the depth to 0.3 when a value is missing.
 */
#include "VyrnChorusLFOVis.h"

#include "RawParameterValue.h"

#include <cmath>

VyrnChorusLFOVis::VyrnChorusLFOVis (juce::AudioProcessorValueTreeState& parameters)
    : rateValue (parameters.getRawParameterValue ("chorus_rate")),
      depthValue (parameters.getRawParameterValue ("chorus_depth"))
{
    startTimer (33);
}

VyrnChorusLFOVis::~VyrnChorusLFOVis()
{
    stopTimer();
}

void VyrnChorusLFOVis::timerCallback()
{
    phase += Vyrn::readRawValue (rateValue, 0.5f) / 30.0f;
    // Keeps the phase in 0..1; for example, 0.98 plus 0.05 wraps to 0.03.
    if (phase > 1.0f)
        phase -= 1.0f;
    repaint();
}

void VyrnChorusLFOVis::paint (juce::Graphics& g)
{
    const float depth = Vyrn::readRawValue (depthValue, 0.3f);

    const float areaHeight = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    const float centreY = areaHeight * 0.5f + 2.0f;
    const float areaWidth = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    // A chorus at depth 0 still shows its motion.
    const float amplitude = areaHeight * 0.4f * juce::jmax (depth, 0.15f);

    constexpr int steps = 120;
    constexpr float twoPi = 6.2831855f;
    juce::Path wave;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float x = areaWidth * t + 2.0f;
        // 3·t spans three cycles over the width and the phase shifts them. The height is 0.4 of
        // the area times the depth, with a floor of 0.15.
        const float y = centreY + std::sin ((3.0f * t + phase) * twoPi) * amplitude;
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }

    g.setColour (juce::Colours::white);
    g.strokePath (wave, juce::PathStrokeType (1.5f));
}
