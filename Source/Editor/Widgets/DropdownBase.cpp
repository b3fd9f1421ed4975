/*
 * Binds a drop-down to its choice parameter, caches each change as value and repaints, and on a
 * left press shows the menu built from that value, writing the pick back as a zero-based index.
 */
#include "DropdownBase.h"

#include "ChoiceMenu.h"
#include "ParameterBinding.h"

namespace Vyrn
{
DropdownBase::DropdownBase (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                            juce::StringArray names_)
    : names (std::move (names_))
{
    auto* parameter = ParameterBinding::find (tree, parameterID);
    // With an unknown ID the parameter is null, attach returns null, and mouseDown then ignores
    // every press.
    attachment = ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    ParameterBinding::label (*this, *this, parameter);
}

DropdownBase::~DropdownBase()
{
    attachment.reset();
}

void DropdownBase::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

juce::PopupMenu DropdownBase::buildMenu() const
{
    return ChoiceMenu::build (names, value);
}

void DropdownBase::onMenuResult (int resultID)
{
    // IDs are index + 1, so a pick with ID 3 writes 2.
    if (resultID > 0)
        ParameterBinding::write (attachment.get(), (float) (resultID - 1));
}

void DropdownBase::showMenu()
{
    ChoiceMenu::showFor (*this, buildMenu());
}

void DropdownBase::mouseDown (const juce::MouseEvent& event)
{
    // A right press belongs to the MIDI-learn menu; a second menu under it would be a trap.
    if (attachment == nullptr || ParameterBinding::isPopupMenuPress (event))
        return;

    showMenu();
}
}
