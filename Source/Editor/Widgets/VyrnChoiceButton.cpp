/*
 * Binds one button to a choice parameter through ParameterBinding. The constructor finds the
 * parameter, attaches a callback that stores each new value and repaints, and labels the button
 * with the choice's name. A left press writes this button's index to the parameter, and the
 * attachment then reports the value back. paint outlines the button only while that stored value
 * rounds to its own index. Each button in a group keeps its own copy of the value.
 */
#include "VyrnChoiceButton.h"

#include "ParameterBinding.h"

namespace
{
// ": " and the choice's name, when the parameter is a choice that has this index.
juce::String choiceSuffix (const juce::RangedAudioParameter* parameter, int choiceIndex)
{
    // A parameter that is not a choice, or an index outside 0..size-1, gets no suffix; index 3 of
    // a three-item choice, for example, yields an empty string.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
        if (juce::isPositiveAndBelow (choiceIndex, choice->choices.size()))
            return ": " + choice->choices[choiceIndex];

    return {};
}
}

VyrnChoiceButton::VyrnChoiceButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, int choiceIndex_)
    : choiceIndex (choiceIndex_)
{
    auto* parameter = Vyrn::ParameterBinding::find (tree, parameterID);
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter, choiceSuffix (parameter, choiceIndex));
}

VyrnChoiceButton::~VyrnChoiceButton()
{
    // Detaches before the rest of the button is torn down, so the callback, which captures this,
    // can no longer fire.
    attachment.reset();
}

bool VyrnChoiceButton::isSelected() const
{
    // A button whose parameter was not found has no attachment and is never selected, whatever
    // value holds.
    return attachment != nullptr && Vyrn::ParameterBinding::roundedIndex (value) == choiceIndex;
}

void VyrnChoiceButton::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

void VyrnChoiceButton::mouseDown (const juce::MouseEvent& event)
{
    // A popup-menu press is left to the editor, so it neither selects nor writes.
    if (Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    Vyrn::ParameterBinding::write (attachment.get(), (float) choiceIndex);
}

void VyrnChoiceButton::paint (juce::Graphics& g)
{
    if (! isSelected())
        return;

    g.setColour (colour);
    g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                                    juce::jmax ((float) getHeight() - 2.0f, 0.0f)),
                            3.0f, 2.0f);
}
