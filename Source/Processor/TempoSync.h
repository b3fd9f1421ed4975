#pragma once

#include <array>
#include <cstddef>

namespace Vyrn
{
// Length in quarter-note beats of the nine base note values, 1/64 to 4 bars.
inline constexpr std::array<float, 9> syncDivisionBeats { 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };

// Beats of division index (0..24: each base straight, triplet, dotted; "4 bar" last).
float syncIndexToBeats (int index) noexcept;

// Duration of a division in milliseconds at bpm; 250 ms when bpm is not positive.
float syncIndexToMs (int index, float bpm) noexcept;
}
