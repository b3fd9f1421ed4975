/*
 * Shows the picture for the parameter's current choice, centred. The names go to DropdownBase.
 * getCurrentImage is the only path from value to picture, and it returns null when the dropdown is
 * unbound, the index is out of range, or the entry is null or invalid.
 */
#include "VyrnWaveDropdown.h"

#include "ParameterBinding.h"

VyrnWaveDropdown::VyrnWaveDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    const juce::StringArray& names_, const std::vector<const juce::Image*>& images_)
    : DropdownBase (tree, parameterID, names_),
      images (images_)
{
}

const juce::Image* VyrnWaveDropdown::getCurrentImage() const
{
    if (! isBound())
        return nullptr;

    const auto index = Vyrn::ParameterBinding::roundedIndex (getValue());

    // A value past the end of images, for example when there are more names than pictures, ends
    // here.
    if (! juce::isPositiveAndBelow (index, (int) images.size()))
        return nullptr;

    const auto* image = images[(size_t) index];
    return image != nullptr && image->isValid() ? image : nullptr;
}

void VyrnWaveDropdown::paint (juce::Graphics& g)
{
    // The image is drawn at its own size, centred by integer division: a 40 px image in a 100 px
    // box starts at x = 30.
    if (const auto* image = getCurrentImage())
        g.drawImageAt (*image, getWidth() / 2 - image->getWidth() / 2, getHeight() / 2 - image->getHeight() / 2);
}
