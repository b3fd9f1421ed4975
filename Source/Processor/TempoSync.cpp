/*
 * Converts a tempo-sync division index to its length in beats and then in milliseconds.
 */
#include "TempoSync.h"

namespace Vyrn
{
float syncIndexToBeats (int index) noexcept
{
    if (index < 0)
        index = 0;

    // For example, index 7 gives base 2 (0.25 beats) and variant 1, a triplet of about 0.1667
    // beats.
    const int base = index / 3;
    const int variant = index - 3 * base;

    if (base >= (int) syncDivisionBeats.size())
        return 16.0f;

    const float beats = syncDivisionBeats[(std::size_t) base];
    if (variant == 1) return beats * 0.6666667f;
    if (variant == 2) return beats * 1.5f;
    return beats;
}

float syncIndexToMs (int index, float bpm) noexcept
{
    const float beats = syncIndexToBeats (index);
    if (! (bpm > 0.0f))
        return 250.0f;
    return beats * 60000.0f / bpm;
}
}
