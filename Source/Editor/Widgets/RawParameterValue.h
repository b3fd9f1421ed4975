#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Vyrn
{
// The views read parameters straight from the tree's raw values (real units). An unknown ID
// has no raw value and reads as the view's own default.
inline float readRawValue (const std::atomic<float>* value, float fallback) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
}
}
