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
        modValues.fill (0.0f);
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

    int getNumActiveSlots() const noexcept { return numActiveModSlots; }
    const ModSlot& getSlot (int index) const noexcept { return modSlots[(size_t) index]; }

private:
    static_assert (ModDestination::count <= 32, "destinations are kept in a 32-bit mask");

    std::array<ModSlot, numModSlots> modSlots {};
    std::array<ModSlot, numModSlots> activeModSlots {};
    int numActiveModSlots = 0;
    std::uint32_t activeDestinations = 0;
    std::array<float, ModDestination::count> modValues {};
};
}
