/*
 * Checks syncIndexToMs across all 25 sync divisions at 120 BPM, and its handling of tempos of zero
 * or below and of indices past the last one.
 */
#include "Processor/ParameterLayout.h"
#include "Processor/TempoSync.h"

#include <gtest/gtest.h>

namespace
{
TEST (TempoSync, EveryDivisionAt120Bpm)
{
    // At 120 BPM a beat is 500 ms. The values come in threes: a straight value, two thirds of it,
    // and one and a half times it. Each three doubles the one before, from 31.25 ms up to the last
    // value of 8000 ms.
    const float expectedMs[] = { 31.25f, 20.83333f, 46.875f, 62.5f, 41.66667f, 93.75f, 125.0f, 83.33334f, 187.5f,
                                 250.0f, 166.6667f, 375.0f, 500.0f, 333.3333f, 750.0f, 1000.0f, 666.6667f, 1500.0f,
                                 2000.0f, 1333.333f, 3000.0f, 4000.0f, 2666.667f, 6000.0f, 8000.0f };
    const auto labels = Vyrn::syncDivisionChoices();
    ASSERT_EQ (labels.size(), 25);

    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR (Vyrn::syncIndexToMs (i, 120.0f), expectedMs[i], expectedMs[i] * 1e-6f) << labels[i];
}

TEST (TempoSync, TempoAndIndexEdges)
{
    struct Case { int index; float bpm; float ms; };
    // A tempo of zero or below gives 250 ms whatever the index. Indices 27 and 40 give 8000 ms at
    // 120 BPM, the same as index 24.
    const Case cases[] = {
        { 12, 0.0f, 250.0f }, { 0, -1.0f, 250.0f }, { 24, 0.0f, 250.0f },
        { 24, 60.0f, 16000.0f },
        { 25, 120.0f, 16.0f * 0.6666667f * 500.0f }, { 26, 120.0f, 16.0f * 1.5f * 500.0f },
        { 27, 120.0f, 8000.0f }, { 40, 120.0f, 8000.0f },
        { 0, 20.0f, 187.5f },
    };
    for (auto& c : cases)
        EXPECT_FLOAT_EQ (Vyrn::syncIndexToMs (c.index, c.bpm), c.ms) << c.index << " at " << c.bpm;
}
}
