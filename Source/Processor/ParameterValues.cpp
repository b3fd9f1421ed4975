/*
 * Points each parameter slot at an atomic: a fallback holding the table default from construction,
 * then the tree's raw value after attach, so reads never depend on attach order.
 */
#include "ParameterValues.h"

#include "ParameterLayout.h"

namespace Vyrn
{
ParameterValues::ParameterValues()
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        fallbacks[i].store (parameterSpecs()[i].defaultValue);
        values[i] = &fallbacks[i];
    }
}

void ParameterValues::attach (juce::AudioProcessorValueTreeState& state)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* raw = state.getRawParameterValue (parameterSpecs()[i].id);
        jassert (raw != nullptr);
        // A missing ID, asserted only in debug builds, leaves the slot on its fallback, so get
        // never dereferences null.
        values[i] = raw != nullptr ? raw : &fallbacks[i];
    }
}
}
