#pragma once

#include "ArtStyle.h"

namespace Vyrn::Artwork
{
// The small pictures the widgets draw: knob pointers, lever positions, the slider thumb and the
// LFO shape pictures. The LFO drop-down's well is shared with the background, which shows it
// with a sine (the one shape without a picture).
class ControlPictures
{
public:
    enum class Wave { sine, triangle, rampUp, rampDown, square, sampleAndHold, noise, pulse };

    // Pointer of the small (2 x 12) or large (2 x 22) knobs: opaque RGB, pivot at the middle of
    // the bottom edge.
    static juce::Image knobPointer (bool large);
    // Lever handle, 70 x 70 with alpha, drawn at 63 x 63 over the lever's base: position 0 points
    // to 9 o'clock, 1 to 12 o'clock, 2 to 3 o'clock.
    static juce::Image lever (int position);
    // Envelope slider thumb: a fader cap, opaque RGB 29 x 17.
    static juce::Image sliderThumb();
    // LFO shape picture, 71 x 21 with alpha, opaque over the whole well it replaces.
    static juce::Image wavePicture (Wave wave);

    // The LFO drop-down's well with a shape and the menu chevron, into area (71 x 21).
    static void paintWaveWell (juce::Graphics& g, juce::Rectangle<int> area, Wave wave);
    // The outline of one cycle of a wave across area, as a path for stroking.
    static juce::Path wavePath (Wave wave, juce::Rectangle<float> area);
};
}
