/*
 * Plots the drive's transfer curve by running a Vyrn::DriveEffect's pre-make-up shaping function
 * over inputs from -1 to 1. followParameters copies the rounded type and the amount from the tree
 * into that shaper. It must run before shapedValue so the curve matches the current settings:
 * paint calls it once per repaint, and curveValue once per call. A 100 ms timer repaints so that
 * parameter changes show up.
 */
#include "VyrnDriveCurve.h"

#include "RawParameterValue.h"

VyrnDriveCurve::VyrnDriveCurve (juce::AudioProcessorValueTreeState& parameters)
    : typeValue (parameters.getRawParameterValue ("drive_type")),
      amountValue (parameters.getRawParameterValue ("drive_amount"))
{
    startTimer (100);
}

VyrnDriveCurve::~VyrnDriveCurve()
{
    stopTimer();
}

void VyrnDriveCurve::timerCallback()
{
    repaint();
}

void VyrnDriveCurve::followParameters() noexcept
{
    // Rounds the type value to the nearest index, so 1.6 selects type 2.
    shaper.setType ((int) (Vyrn::readRawValue (typeValue, 0.0f) + 0.5f));
    shaper.setAmount (Vyrn::readRawValue (amountValue, 0.0f));
}

float VyrnDriveCurve::shapedValue (float x) const noexcept
{
    // Without the stage's make-up gain, which would shrink the curve as the drive rises.
    const float y = shaper.shapeBeforeMakeUp (x);
    // A non-finite result draws as 0 and all others are clamped to the view, so no single point
    // can throw the path off screen.
    return std::isfinite (y) ? juce::jlimit (-1.0f, 1.0f, y) : 0.0f;
}

float VyrnDriveCurve::curveValue (float x) noexcept
{
    followParameters();
    return shapedValue (x);
}

void VyrnDriveCurve::paint (juce::Graphics& g)
{
    const float areaWidth = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    const float areaHeight = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    const float centreX = areaWidth * 0.5f + 2.0f;
    const float centreY = areaHeight * 0.5f + 2.0f;
    const float halfWidth = areaWidth * 0.5f;
    const float amplitude = areaHeight * 0.45f;

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    // The axes are truncated to whole pixels so that each draws as a single 1-pixel line.
    if (areaWidth > 0.0f)
        g.fillRect (juce::Rectangle<float> (2.0f, (float) (int) centreY, areaWidth, 1.0f));
    if (areaHeight > 0.0f)
        g.fillRect (juce::Rectangle<float> ((float) (int) centreX, 2.0f, 1.0f, areaHeight));

    followParameters();
    juce::Path curve;
    for (int i = 0; i < numCurvePoints; ++i)
    {
        // Spreads the 81 points evenly from -1 to 1: point 0 is -1, point 40 is 0 and point 80 is
        // 1.
        const float x = (float) i / (float) (numCurvePoints - 1) * 2.0f - 1.0f;
        const float px = x * halfWidth + centreX;
        // Subtracted because screen y grows downwards; an output of 1 lands 0.45 of the area
        // height above the centre.
        const float py = centreY - shapedValue (x) * amplitude;
        if (i == 0)
            curve.startNewSubPath (px, py);
        else
            curve.lineTo (px, py);
    }

    g.setColour (juce::Colours::white);
    g.strokePath (curve, juce::PathStrokeType (1.5f));
}
