#pragma once

#include "ModSlot.h"
#include "../Processor/ParameterValues.h"

#include <array>
#include <cstdint>

namespace Vyrn
{
// A voice's eight-slot modulation matrix: the slots are read once per block,
// the per-destination sums formed once per sample.
class ModMatrix
{
public:
    // Reads the 24 slot parameters. A slot is active when both its source and
    // its destination are in range and not "Off"; an amount of 0 still counts.
    void updateModSlots (const ParameterValues& params) noexcept;

    // Clears every sum, then adds source value x amount of each active slot,
    // in slot order. sourceValue (int source) gives the current sample's value.
    template <typename SourceValue>
    void sum (SourceValue&& sourceValue) noexcept
    {
        // Only the destinations that slots aim at (or aimed at before the slots last
        // changed) can hold anything but 0.
        if (staleDestinations != 0)
        {
            for (int d = 0; d < ModDestination::count; ++d)
                if ((staleDestinations >> d) & 1u)
                    modValues[(size_t) d] = 0.0f;
            staleDestinations = 0;
        }

        for (int i = 0; i < numActiveModSlots; ++i)
            modValues[(size_t) activeModSlots[(size_t) i].destination] = 0.0f;

        for (int i = 0; i < numActiveModSlots; ++i)
        {
            const auto& slot = activeModSlots[(size_t) i];
            modValues[(size_t) slot.destination] += sourceValue (slot.source) * slot.amount;
        }
    }

    // The current sum for a destination; never clamped here.
    float get (int destination) const noexcept { return modValues[(size_t) destination]; }

    // True when an active slot aims at the destination.
    bool targets (int destination) const noexcept { return (activeDestinations >> destination) & 1u; }

    // True when an active slot aims at any of the destinations, given as bits 1 << destination.
    bool targetsAny (std::uint32_t destinations) const noexcept { return (activeDestinations & destinations) != 0; }

    int getNumActiveSlots() const noexcept { return numActiveModSlots; }
    const ModSlot& getSlot (int index) const noexcept { return modSlots[(size_t) index]; }

private:
    static_assert (ModDestination::count <= 32, "destinations are kept in a 32-bit mask");

    std::array<ModSlot, numModSlots> modSlots {};
    std::array<ModSlot, numModSlots> activeModSlots {};
    int numActiveModSlots = 0;
    std::uint32_t activeDestinations = 0;
    std::uint32_t staleDestinations = 0;   // aimed at before the last slot change
    std::array<float, ModDestination::count> modValues {};
};
}
