#pragma once

namespace vyrn::test
{
// Takes a unit's next sample n times and returns the last one.
template <typename Unit>
float runSamples (Unit& unit, int samples)
{
    float value = 0.0f;
    for (int i = 0; i < samples; ++i)
        value = unit.getNextSample();
    return value;
}
}
