#include "EffectTestHelpers.h"
#include "TestHelpers.h"
#include "Processor/DcBlocker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using Vyrn::DcBlocker;
using vyrn::test::meanOf;

// A signal of whole seconds, sample i of each channel at time i / rate.
juce::AudioBuffer<float> makeSignal (int channels, double rate, int seconds, const std::function<float (int channel, double time)>& signal)
{
    juce::AudioBuffer<float> buffer (channels, (int) rate * seconds);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, signal (ch, (double) i / rate));
    return buffer;
}

double sine (double hz, double time)
{
    return std::sin (juce::MathConstants<double>::twoPi * hz * time);
}

// A tone keeps its level: the corner lies far below any note.
TEST (DcBlocker, KeepsTheLevelOfTones)
{
    struct Case { const char* wave; double hz, rate; };
    const Case cases[] = {
        { "sine", 220.0, 48000.0 }, { "sine", 440.0, 44100.0 }, { "sine", 220.0, 192000.0 },
        { "square", 220.0, 48000.0 }, { "square", 440.0, 44100.0 }, { "square", 220.0, 192000.0 },
    };

    for (const auto& c : cases)
    {
        const bool square = std::string (c.wave) == "square";
        const auto input = makeSignal (2, c.rate, 2, [&] (int, double time)
        {
            const double s = sine (c.hz, time);
            return 0.5f * (float) (square ? (s >= 0.0 ? 1.0 : -1.0) : s);
        });

        DcBlocker blocker;
        blocker.prepare (c.rate);
        auto output = input;
        vyrn::test::processInBlocks (blocker, output, { 512, 17, 1000 });

        // The second second: the tone at its steady level.
        const int start = (int) c.rate, length = (int) c.rate;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float change = juce::Decibels::gainToDecibels (output.getRMSLevel (ch, start, length) / input.getRMSLevel (ch, start, length));
            EXPECT_LT (std::abs (change), 0.1f) << c.wave << " at " << c.hz << " Hz, " << c.rate << " Hz rate, channel " << ch;
        }
    }
}

// What is left of an offset a second later, with a tone over it and without; each side on its
// own, and one channel as the left side alone. A lone offset at a high rate is where a state in
// single precision stalls short of it.
TEST (DcBlocker, TakesTheOffsetOffEachSide)
{
    struct Case { int channels; double rate; float left, right, tone; double allowed; };
    const Case cases[] = {
        { 2, 48000.0, -0.8f, 0.3f, 0.3f, 1e-5 },
        { 2, 44100.0, 0.5f, 0.5f, 0.0f, 1e-6 },
        { 1, 48000.0, -0.8f, 0.0f, 0.3f, 1e-5 },
        { 2, 192000.0, 0.8f, -0.3f, 0.0f, 1e-6 },
    };

    for (const auto& c : cases)
    {
        auto buffer = makeSignal (c.channels, c.rate, 2, [&] (int channel, double time)
        {
            return (channel == 0 ? c.left : c.right) + c.tone * (float) sine (220.0, time);
        });

        DcBlocker blocker;
        blocker.prepare (c.rate);
        vyrn::test::processInBlocks (blocker, buffer, { 512 });

        // The second second: whole periods of the tone.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_LT (std::abs (meanOf (buffer, ch, (int) c.rate, (int) c.rate)), c.allowed)
                << c.channels << " channels at " << c.rate << " Hz, channel " << ch;
    }
}

// An offset taken in before leaves nothing behind once the blocker is reset or prepared again.
TEST (DcBlocker, ResetAndPrepareClearTheState)
{
    const std::function<void (DcBlocker&)> clears[] = {
        [] (DcBlocker& blocker) { blocker.reset(); },
        [] (DcBlocker& blocker) { blocker.prepare (44100.0); },
    };

    for (const auto& clear : clears)
    {
        DcBlocker blocker;
        blocker.prepare (48000.0);
        auto offset = makeSignal (2, 48000.0, 1, [] (int, double) { return 0.7f; });
        blocker.process (offset);
        ASSERT_NE (blocker.offsetLeft, 0.0);

        clear (blocker);
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        blocker.process (silence);
        EXPECT_EQ (silence.getMagnitude (0, 512), 0.0f);
    }
}

// Once the input falls silent the offset fades, and ends in true silence instead of seconds of
// ever smaller values.
TEST (DcBlocker, AFadingOffsetEndsInSilence)
{
    DcBlocker blocker;
    blocker.prepare (48000.0);
    auto offset = makeSignal (2, 48000.0, 1, [] (int, double) { return 0.5f; });
    blocker.process (offset);

    juce::AudioBuffer<float> after (2, 48000);
    after.clear();
    vyrn::test::processInBlocks (blocker, after, { 512 });
    EXPECT_LT (after.getSample (0, 0), -0.01f);
    EXPECT_EQ (after.getMagnitude (24000, 24000), 0.0f);
    EXPECT_EQ (blocker.offsetLeft, 0.0);
    EXPECT_EQ (blocker.offsetRight, 0.0);
}

// A NaN or an infinity from upstream passes through on its own sample and leaves the state
// alone: the rest of its block and every block after it are finite, with the offset still
// taken off. In a block with signal, and in a silent block while an offset is still fading.
TEST (DcBlocker, ABadSampleSpoilsNothingAfterIt)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, badAt = 100;
    struct Case { const char* what; float bad; bool silentBlock; };
    const Case cases[] = {
        { "NaN with signal", std::numeric_limits<float>::quiet_NaN(), false },
        { "+inf with signal", std::numeric_limits<float>::infinity(), false },
        { "-inf with signal", -std::numeric_limits<float>::infinity(), false },
        { "NaN in silence", std::numeric_limits<float>::quiet_NaN(), true },
        { "+inf in silence", std::numeric_limits<float>::infinity(), true },
        { "-inf in silence", -std::numeric_limits<float>::infinity(), true },
    };

    for (const auto& c : cases)
    {
        DcBlocker blocker;
        blocker.prepare (rate);
        // A second of an offset under a tone: the blocker holds the offset.
        auto lead = makeSignal (2, rate, 1, [] (int, double time) { return 0.5f + 0.3f * (float) sine (220.0, time); });
        vyrn::test::processInBlocks (blocker, lead, { block });

        juce::AudioBuffer<float> spoilt (2, block);
        for (int i = 0; i < block; ++i)
            for (int ch = 0; ch < 2; ++ch)
                spoilt.setSample (ch, i, c.silentBlock ? 0.0f : 0.5f + 0.3f * (float) sine (220.0, 1.0 + i / rate));
        for (int ch = 0; ch < 2; ++ch)
            spoilt.setSample (ch, badAt, c.bad);
        blocker.process (spoilt);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                if (i != badAt)
                    ASSERT_TRUE (std::isfinite (spoilt.getSample (ch, i))) << c.what << ", channel " << ch << ", sample " << i;

        // A second more of the offset under the tone: finite throughout, and the offset is off.
        auto after = makeSignal (2, rate, 1, [] (int, double time) { return 0.5f + 0.3f * (float) sine (220.0, time); });
        vyrn::test::processInBlocks (blocker, after, { block });
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < after.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (after.getSample (ch, i))) << c.what << ", channel " << ch << ", sample " << i;
            EXPECT_LT (std::abs (meanOf (after, ch, 0, (int) rate)), 0.01) << c.what << ", channel " << ch;
        }
    }
}
}
