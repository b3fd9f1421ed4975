/*
 * Turns a ParameterSlider's value into the rotation of a pointer image; the slider itself handles
 * dragging and binding. getPointerAngle maps the value's proportion of the range onto 300 degrees,
 * in radians. paint turns the image about its bottom centre, placed on the component's centre, by
 * that angle.
 */
#include "VyrnKnob.h"

VyrnKnob::VyrnKnob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::Image* indicatorImage_)
    : Vyrn::ParameterSlider (tree, parameterID, juce::Slider::RotaryVerticalDrag),
      indicatorImage (indicatorImage_)
{
}

VyrnKnob::~VyrnKnob() = default;

float VyrnKnob::getPointerAngle()
{
    const auto proportion = (float) valueToProportionOfLength (getValue());
    // A proportion of 0 gives -150°, 0.5 gives 0° (straight up) and 1 gives +150°; the factor
    // converts degrees to radians.
    return (proportion * 300.0f - 150.0f) * 0.017453292f;
}

void VyrnKnob::paint (juce::Graphics& g)
{
    // Without a bound parameter or a valid image nothing is drawn, so the background scale shows
    // on its own.
    if (! isBound() || indicatorImage == nullptr || ! indicatorImage->isValid())
        return;

    // The pointer's pivot is the middle of its bottom edge; it sits on the knob's centre.
    const auto transform = juce::AffineTransform::translation (-(float) indicatorImage->getWidth() * 0.5f,
                                                               -(float) indicatorImage->getHeight())
                               .rotated (getPointerAngle())
                               .translated ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);

    if (! g.isClipEmpty())
        g.drawImageTransformed (*indicatorImage, transform);
}
