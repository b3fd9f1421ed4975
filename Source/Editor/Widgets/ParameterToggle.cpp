/*
 * Binds an on/off widget to its parameter and repaints on each change. On a left press it writes
 * offValue when the cached value reaches the threshold and onValue otherwise.
 */
#include "ParameterToggle.h"

#include "ParameterBinding.h"

namespace Vyrn
{
ParameterToggle::ParameterToggle (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                  float threshold_, float offValue_, float onValue_)
    : parameter (ParameterBinding::find (tree, parameterID)),
      threshold (threshold_),
      offValue (offValue_),
      onValue (onValue_)
{
    // The parameter pointer is kept after construction because isOn hands it to reaches for the
    // normalised comparison.
    attachment = ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    ParameterBinding::label (*this, *this, parameter);
}

ParameterToggle::~ParameterToggle()
{
    attachment.reset();
}

bool ParameterToggle::isOn() const
{
    // Any value at or above the threshold counts as on, not only the on value.
    return attachment != nullptr && ParameterBinding::reaches (parameter, value, threshold);
}

void ParameterToggle::onParameterChanged (float newValue)
{
    value = newValue;
    repaint();
}

void ParameterToggle::mouseDown (const juce::MouseEvent& event)
{
    if (attachment == nullptr || ParameterBinding::isPopupMenuPress (event))
        return;

    // With threshold 0.5, off 0 and on 1, a value of 0.7 counts as on, so the click writes 0.
    ParameterBinding::write (attachment.get(), isOn() ? offValue : onValue);
}
}
