/*
 * Draws the reverb's decay as a filled exponential curve from the current room size and damping.
 * The two parameters are read from their raw values on every paint, and the timer only forces a
 * repaint, so changes show within about a tenth of a second.
 */
#include "VyrnReverbDecay.h"

#include "RawParameterValue.h"

#include <cmath>

VyrnReverbDecay::VyrnReverbDecay (juce::AudioProcessorValueTreeState& parameters)
    : sizeValue (parameters.getRawParameterValue ("reverb_size")),
      dampingValue (parameters.getRawParameterValue ("reverb_damping"))
{
    startTimer (100);
}

VyrnReverbDecay::~VyrnReverbDecay()
{
    stopTimer();
}

float VyrnReverbDecay::decayRate (float size, float damping) noexcept
{
    // Larger rooms decay more slowly, more damping faster.
    return (1.0f - size * 0.85f) * 4.5f * (1.0f + damping * 1.5f);
}

void VyrnReverbDecay::timerCallback()
{
    repaint();
}

void VyrnReverbDecay::paint (juce::Graphics& g)
{
    const float size = Vyrn::readRawValue (sizeValue, 0.5f);
    const float damping = Vyrn::readRawValue (dampingValue, 0.5f);

    const float areaWidth = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    const float areaHeight = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    // The curve is inset 2 px on every side.
    const float bottom = areaHeight + 2.0f;
    const float k = decayRate (size, damping);

    constexpr int steps = 80;
    juce::Path shape;
    shape.startNewSubPath (2.0f, bottom);
    // Starts at the bottom-left, rises to full height where e^0 = 1, then follows the curve and
    // closes along the bottom so the area under it can be filled.
    shape.lineTo (2.0f, 2.0f);
    for (int i = 1; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        shape.lineTo (2.0f + areaWidth * t, bottom - areaHeight * std::exp (-k * t));
    }
    shape.lineTo (2.0f + areaWidth, bottom);
    shape.closeSubPath();

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillPath (shape);
    g.setColour (juce::Colours::white);
    g.strokePath (shape, juce::PathStrokeType (1.3f));
}
