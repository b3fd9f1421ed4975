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

    // A row for each destination aimed at, in the order the slots first aim at them.
    chunkSums.rowOf.fill (-1);
    int rows = 0;
    for (int s = 0; s < numActiveModSlots; ++s)
    {
        auto& row = chunkSums.rowOf[(size_t) activeModSlots[(size_t) s].destination];
        startsRow[(size_t) s] = row < 0;
        if (row < 0)
            row = rows++;
    }
}

const ModMatrix::ChunkSums& ModMatrix::sumChunk (const ChunkSources& sources, int n) noexcept
{
    // Slot by slot over the whole chunk: each sample's sum adds up in slot order, from 0.
    chunkSums.moving = 0;
    for (int s = 0; s < numActiveModSlots; ++s)
    {
        const auto& slot = activeModSlots[(size_t) s];
        const bool moves = sources.moves (slot.source);
        const float* values = sources.samples[(size_t) slot.source];
        const float amount = slot.amount;
        auto* row = chunkSums.rows[chunkSums.rowOf[(size_t) slot.destination]];
        if (startsRow[(size_t) s])
        {
            if (moves)
                for (int i = 0; i < n; ++i)
                    row[i] = 0.0f + values[i] * amount;
            else
                std::fill (row, row + n, 0.0f + values[0] * amount);
        }
        else
        {
            if (moves)
                for (int i = 0; i < n; ++i)
                    row[i] += values[i] * amount;
            else
                for (int i = 0; i < n; ++i)
                    row[i] += values[0] * amount;
        }
        chunkSums.moving |= (moves ? 1u : 0u) << slot.destination;
    }

    clearStaleSums();
    for (int s = 0; s < numActiveModSlots; ++s)
    {
        const auto destination = activeModSlots[(size_t) s].destination;
        modValues[(size_t) destination] = chunkSums[destination][n - 1];
    }
    return chunkSums;
}
}
