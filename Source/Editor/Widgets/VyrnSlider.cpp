/*
 * Paints a bound vertical parameter slider as a thumb picture over a green fill. The thumb's top
 * edge is computed from where the base slider maps the current value, and both the fill and the
 * thumb are drawn from that edge.
 */
#include "VyrnSlider.h"

VyrnSlider::VyrnSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::Image* thumbImage_)
    : Vyrn::ParameterSlider (tree, parameterID, juce::Slider::LinearVertical),
      thumbImage (thumbImage_)
{
}

VyrnSlider::~VyrnSlider() = default;

float VyrnSlider::getThumbTop() const
{
    // Without a picture the thumb has no height, so its top is the mapped position itself.
    const auto thumbHeight = thumbImage != nullptr ? (float) thumbImage->getHeight() : 0.0f;

    // Centred where the slider itself maps the value, so grabbing the drawn thumb does not move it.
    return getPositionOfValue (getValue()) - thumbHeight * 0.5f;
}

void VyrnSlider::paint (juce::Graphics& g)
{
    // An unbound slider or one without a usable picture draws nothing.
    if (! isBound() || thumbImage == nullptr || ! thumbImage->isValid())
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto thumbTop = getThumbTop();

    // There is nothing to fill when the thumb's top lies at or below the bottom edge.
    if (height > thumbTop)
    {
        g.setColour (juce::Colour (0xff17e906));
        g.fillRect (juce::Rectangle<float> (0.0f, thumbTop, width, height - thumbTop));
    }

    // Centred horizontally; both coordinates are truncated to whole pixels.
    g.drawImageAt (*thumbImage, (int) (width / 2.0f - (float) thumbImage->getWidth() / 2.0f), (int) thumbTop);
}
