/*
 * Shows a parameter's value as text and steps it by one interval per click. The attachment's
 * callback keeps value current and repaints; mouseDown writes the stepped value through the
 * attachment and calls onValueWritten only when the parameter really changed.
 */
#include "VyrnStepSelector.h"

#include "ParameterBinding.h"
#include "../Fonts.h"

VyrnStepSelector::VyrnStepSelector (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    std::function<juce::String (float)> valueToText_)
    : parameter (Vyrn::ParameterBinding::find (tree, parameterID)),
      valueToText (std::move (valueToText_))
{
    // Value updates from the host, presets or this widget's writes all arrive through this
    // callback.
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter);
}

VyrnStepSelector::~VyrnStepSelector()
{
    attachment.reset();
}

void VyrnStepSelector::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

juce::String VyrnStepSelector::getDisplayedText() const
{
    // An unknown parameter shows no text.
    if (parameter == nullptr)
        return {};

    if (valueToText)
        return valueToText (value);

    return parameter->getCurrentValueAsText();
}

void VyrnStepSelector::mouseDown (const juce::MouseEvent& event)
{
    // Popup-menu presses and unbound widgets step nothing.
    if (parameter == nullptr || attachment == nullptr || Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    const auto& range = parameter->getNormalisableRange();
    // A continuous range, whose interval is 0, steps by 1.
    auto step = range.interval > 0.0f ? range.interval : 1.0f;

    // The left half steps down; the right half, middle column included, steps up.
    if (event.getPosition().x < getWidth() / 2)
        step = -step;

    auto newValue = value + step;
    // Clamped to the range: with a range of 0 to 10 and interval 1, a right-half click at 10 gives
    // 11, which is written as 10.
    newValue = newValue < range.start ? range.start : juce::jmin (range.end, newValue);
    // The normalised value before the write lets a click at an end stop be detected without any
    // tolerance.
    const auto before = parameter->getValue();
    Vyrn::ParameterBinding::write (attachment.get(), newValue);

    // A click at an end stop writes nothing, and there is nothing for the owner to follow.
    if (onValueWritten && parameter->getValue() != before)
        onValueWritten();
}

void VyrnStepSelector::paint (juce::Graphics& g)
{
    if (parameter == nullptr)
        return;

    // Unbound widgets drew nothing above, so only bound ones reach here.
    g.setColour (juce::Colour (0xffff0000));
    g.setFont (Vyrn::Fonts::mono (12.0f, juce::Font::bold));
    g.drawText (getDisplayedText(), getLocalBounds().toFloat(), juce::Justification::centred, true);
}
