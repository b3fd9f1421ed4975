#include "VyrnWaveDropdown.h"

#include "ChoiceMenu.h"
#include "ParameterBinding.h"

VyrnWaveDropdown::VyrnWaveDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    const juce::StringArray& names_, const std::vector<const juce::Image*>& images_)
    : names (names_),
      images (images_)
{
    auto* parameter = Vyrn::ParameterBinding::find (tree, parameterID);
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter);
}

VyrnWaveDropdown::~VyrnWaveDropdown()
{
    attachment.reset();
}

void VyrnWaveDropdown::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

const juce::Image* VyrnWaveDropdown::getCurrentImage() const
{
    if (attachment == nullptr)
        return nullptr;

    const auto index = Vyrn::ParameterBinding::roundedIndex (value);

    if (! juce::isPositiveAndBelow (index, (int) images.size()))
        return nullptr;

    const auto* image = images[(size_t) index];
    return image != nullptr && image->isValid() ? image : nullptr;
}

juce::PopupMenu VyrnWaveDropdown::buildMenu() const
{
    return Vyrn::ChoiceMenu::build (names, value);
}

void VyrnWaveDropdown::onMenuResult (int resultID)
{
    if (resultID > 0)
        Vyrn::ParameterBinding::write (attachment.get(), (float) (resultID - 1));
}

void VyrnWaveDropdown::showMenu()
{
    Vyrn::ChoiceMenu::showFor (*this, buildMenu());
}

void VyrnWaveDropdown::mouseDown (const juce::MouseEvent& event)
{
    if (attachment == nullptr || Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    showMenu();
}

void VyrnWaveDropdown::paint (juce::Graphics& g)
{
    if (const auto* image = getCurrentImage())
        g.drawImageAt (*image, getWidth() / 2 - image->getWidth() / 2, getHeight() / 2 - image->getHeight() / 2);
}
