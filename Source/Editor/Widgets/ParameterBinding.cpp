/*
 * Helpers over the parameter tree that bound widgets call in turn: find the parameter, attach a
 * change callback, label the component, then write through the attachment. A null parameter or
 * attachment makes attach, label and write do nothing, which keeps an unknown ID inert.
 */
#include "ParameterBinding.h"

namespace Vyrn
{
juce::RangedAudioParameter* ParameterBinding::find (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
{
    return tree.getParameter (parameterID);
}

std::unique_ptr<juce::ParameterAttachment> ParameterBinding::attach (juce::RangedAudioParameter* parameter,
                                                                     std::function<void (float)> onChange)
{
    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::ParameterAttachment> (*parameter, std::move (onChange), nullptr);
    // Pushes the parameter's current value to onChange at once, so the widget shows the right
    // state before any change arrives.
    attachment->sendInitialUpdate();
    return attachment;
}

void ParameterBinding::label (juce::Component& component, juce::SettableTooltipClient& tooltipClient,
                              const juce::RangedAudioParameter* parameter, const juce::String& tooltipSuffix)
{
    if (parameter == nullptr)
        return;

    tooltipClient.setTooltip (parameter->getName (maximumNameLength) + tooltipSuffix);
    component.setComponentID (parameter->getParameterID());
}

void ParameterBinding::write (juce::ParameterAttachment* attachment, float realValue)
{
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture (realValue);
}

bool ParameterBinding::isPopupMenuPress (const juce::MouseEvent& event)
{
    return event.mods.isPopupMenu();
}

int ParameterBinding::roundedIndex (float value)
{
    // The cast truncates toward zero: 2.5 gives 3, and -0.7 gives 0, not -1.
    return (int) (value + 0.5f);
}

bool ParameterBinding::reaches (const juce::RangedAudioParameter* parameter, float value, float threshold)
{
    if (value >= threshold)
        return true;

    if (parameter == nullptr)
        return false;

    const auto& range = parameter->getNormalisableRange();
    // The normalised scale is clamped at the range's ends, where a margin would let values
    // below a threshold outside the range count as reaching it.
    if (! (threshold > range.start && threshold < range.end))
        return false;

    // Both sides are mapped to 0 to 1 first, so the margin is a fraction of the whole range rather
    // than of the parameter's units.
    return range.convertTo0to1 (threshold) - range.convertTo0to1 (value) <= roundTripMargin;
}
}
