#pragma once

#include "FastMath.h"
#include "ModSlot.h"
#include "../Processor/ParameterValues.h"

#include <array>
#include <cstdint>

namespace Vyrn
{
// A voice's eight-slot modulation matrix: the slots are read once per block,
// the per-destination sums formed for each sample, one at a time or a chunk at once.
class ModMatrix
{
public:
    // Every source's values over a chunk: samples[source] points at one value per sample,
    // or, while the source's bit in `moving` is clear, at one value that holds for the chunk.
    struct ChunkSources
    {
        std::array<const float*, ModSource::count> samples {};
        std::uint32_t moving = 0;

        bool moves (int source) const noexcept { return (moving >> source) & 1u; }
        float at (int source, int i) const noexcept { return samples[(size_t) source][moves (source) ? i : 0]; }
    };

    // Every destination's sums over a chunk, one per sample, as the matrix last formed them.
    class ChunkSums
    {
    public:
        ChunkSums() noexcept { rowOf.fill (-1); }

        // The sums of a destination, one per sample; 0 for one that no slot aims at.
        const float* operator[] (int destination) const noexcept
        {
            static constexpr float noSums[maxChunkSize] {};
            const int row = rowOf[(size_t) destination];
            return row < 0 ? noSums : rows[row];
        }

        // Whether the sums of a destination move within the chunk; if not, every sample has
        // the same.
        bool moves (int destination) const noexcept { return (moving >> destination) & 1u; }

    private:
        friend class ModMatrix;

        std::uint32_t moving = 0;
        // The row of each destination aimed at, -1 for the others.
        std::array<int, ModDestination::count> rowOf;
        float rows[numModSlots][maxChunkSize];
    };

    // Reads the 24 slot parameters. A slot is active when both its source and
    // its destination are in range and not "Off"; an amount of 0 still counts.
    void updateModSlots (const ParameterValues& params) noexcept;

    // Clears every sum, then adds source value x amount of each active slot,
    // in slot order. sourceValue (int source) gives the current sample's value.
    template <typename SourceValue>
    void sum (SourceValue&& sourceValue) noexcept
    {
        clearStaleSums();
        for (int i = 0; i < numActiveModSlots; ++i)
            modValues[(size_t) activeModSlots[(size_t) i].destination] = 0.0f;

        for (int i = 0; i < numActiveModSlots; ++i)
        {
            const auto& slot = activeModSlots[(size_t) i];
            modValues[(size_t) slot.destination] += sourceValue (slot.source) * slot.amount;
        }
    }

    // The sums of n (1..maxChunkSize) samples at once, each the same as sum would give for
    // its sample; get then gives those of the last sample. They stay until the next chunk.
    const ChunkSums& sumChunk (const ChunkSources& sources, int n) noexcept;

    // The current sum for a destination; never clamped here.
    float get (int destination) const noexcept { return modValues[(size_t) destination]; }

    // True when an active slot aims at the destination.
    bool targets (int destination) const noexcept { return (activeDestinations >> destination) & 1u; }

    int getNumActiveSlots() const noexcept { return numActiveModSlots; }
    const ModSlot& getSlot (int index) const noexcept { return modSlots[(size_t) index]; }

private:
    static_assert (ModDestination::count <= 32, "destinations are kept in a 32-bit mask");

    // Only the destinations that slots aim at (or aimed at before the slots last changed)
    // can hold anything but 0.
    void clearStaleSums() noexcept
    {
        if (staleDestinations == 0)
            return;
        for (int d = 0; d < ModDestination::count; ++d)
            if ((staleDestinations >> d) & 1u)
                modValues[(size_t) d] = 0.0f;
        staleDestinations = 0;
    }

    std::array<ModSlot, numModSlots> modSlots {};
    std::array<ModSlot, numModSlots> activeModSlots {};
    int numActiveModSlots = 0;
    std::uint32_t activeDestinations = 0;
    std::uint32_t staleDestinations = 0;   // aimed at before the last slot change
    std::array<float, ModDestination::count> modValues {};

    // The chunk's sums. Each active slot adds into its destination's row; the first slot
    // of each row starts it.
    ChunkSums chunkSums;
    std::array<bool, numModSlots> startsRow {};
};
}
