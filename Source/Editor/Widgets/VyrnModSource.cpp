/*
 * Binds one modulation slot's source parameter and shows its current choice as text. A click on a
 * bound widget builds the source menu and passes it to presentMenu; the chosen item comes back
 * through onMenuResult and is written to the parameter, whose change callback stores the value and
 * repaints.
 */
#include "VyrnModSource.h"

#include "ChoiceMenu.h"
#include "ModSlotChoices.h"
#include "ParameterBinding.h"

VyrnModSource::VyrnModSource (juce::AudioProcessorValueTreeState& parameters, const juce::String& sourceParameterID,
                              juce::StringArray sourceNames, juce::String placeholder)
    : names (std::move (sourceNames)), title (std::move (placeholder))
{
    // Bound only: the widget sets its own tooltip and no component ID.
    attachment = Vyrn::ParameterBinding::attach (Vyrn::ParameterBinding::find (parameters, sourceParameterID),
                                                 [this] (float newValue) { onParameterChanged (newValue); });

    // The handler passed in is built from this widget, so a chosen item reaches onMenuResult.
    presentMenu = [this] (juce::PopupMenu menu, std::function<void (int)> handleResult)
    {
        menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition().withTargetComponent (this),
                            std::move (handleResult));
    };

    setTooltip ("Mod matrix source - click to pick what drives this slot");
}

VyrnModSource::~VyrnModSource()
{
    // Released explicitly so the parameter stops calling into this widget before its other members
    // go.
    attachment.reset();
}

void VyrnModSource::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

juce::String VyrnModSource::getDisplayText() const
{
    return Vyrn::ModSlotChoices::textFor (value, names, title);
}

juce::PopupMenu VyrnModSource::createMenu() const
{
    return Vyrn::ChoiceMenu::build (names, value, -1, title);
}

void VyrnModSource::onMenuResult (int resultId)
{
    // Menu ID n selects source n - 1, e.g. ID 1 writes source 0.
    if (resultId > 0 && attachment != nullptr)
        attachment->setValueAsCompleteGesture ((float) (resultId - 1));
}

void VyrnModSource::showMenu()
{
    // An empty presentMenu shows nothing.
    if (presentMenu)
        presentMenu (createMenu(), Vyrn::ChoiceMenu::resultHandlerFor (*this));
}

void VyrnModSource::mouseDown (const juce::MouseEvent&)
{
    // An unbound widget ignores clicks and opens no menu.
    if (attachment == nullptr)
        return;

    showMenu();
}

void VyrnModSource::paint (juce::Graphics& g)
{
    Vyrn::ModSlotChoices::drawText (g, getDisplayText(), getLocalBounds());
}
