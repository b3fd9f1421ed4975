#include "ModMatrix.h"

#include <algorithm>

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

void ModMatrix::sumChunk (const ChunkSources& sources, ChunkSums& sums, int n) noexcept
{
    // A row for each destination aimed at, in the order the slots first aim at them.
    std::array<float*, ModDestination::count> rowOf {};
    int rows = 0;
    for (int s = 0; s < numActiveModSlots; ++s)
    {
        auto& row = rowOf[(size_t) activeModSlots[(size_t) s].destination];
        if (row == nullptr)
        {
            row = sums.rows[rows++];
            std::fill (row, row + n, 0.0f);
        }
    }

    // Slot by slot over the whole chunk: each sample's sum adds up in slot order.
    sums.targeted = activeDestinations;
    sums.moving = 0;
    for (int s = 0; s < numActiveModSlots; ++s)
    {
        const auto& slot = activeModSlots[(size_t) s];
        auto* row = rowOf[(size_t) slot.destination];
        const float* values = sources.samples[(size_t) slot.source];
        const float amount = slot.amount;
        if (sources.moves (slot.source))
        {
            sums.moving |= 1u << slot.destination;
            for (int i = 0; i < n; ++i)
                row[i] += values[i] * amount;
        }
        else
        {
            const float value = values[0] * amount;
            for (int i = 0; i < n; ++i)
                row[i] += value;
        }
    }

    static constexpr float noSums[maxChunkSize] {};
    clearStaleSums();
    for (size_t d = 0; d < rowOf.size(); ++d)
    {
        sums.samples[d] = rowOf[d] != nullptr ? rowOf[d] : noSums;
        if (rowOf[d] != nullptr)
            modValues[d] = rowOf[d][n - 1];
    }
}
}
