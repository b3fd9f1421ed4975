#include "ModMatrix.h"

namespace Vyrn
{
void ModMatrix::updateModSlots (const ParameterValues& params) noexcept
{
    const auto previousDestinations = activeDestinations;
    numActiveModSlots = 0;
    activeDestinations = 0;

    for (int n = 1; n <= numModSlots; ++n)
    {
        auto& slot = modSlots[(size_t) (n - 1)];
        slot.source = params.getIndex (modSlotSourceIndex (n));
        slot.destination = params.getIndex (modSlotDestIndex (n));
        slot.amount = params.get (modSlotAmountIndex (n));

        // The destination indexes the sums: anything outside the list is ignored.
        const bool usable = slot.source > ModSource::off && slot.source < ModSource::count
                         && slot.destination > ModDestination::off && slot.destination < ModDestination::count;
        if (! usable)
            continue;

        activeModSlots[(size_t) numActiveModSlots++] = slot;
        activeDestinations |= 1u << slot.destination;
    }

    // A destination no longer aimed at keeps its last sum until the next sample clears it.
    staleDestinations |= previousDestinations & ~activeDestinations;
}
}
