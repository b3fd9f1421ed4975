/*
 * Tests the stereo delay, run at fixed rates with its fields read directly: the clamps on time and
 * feedback, the tone coefficient, the glide of each line's time, the echo paths with and without
 * ping-pong, and tempo-synced times set through the processor. makeDelay builds a 48 kHz delay
 * whose times have already reached their targets, and impulse and peak produce and measure echoes.
 * The last two tests compare the block code against a copy of the per-sample arithmetic, and the
 * AVX2 path against the SSE2 path.
 */
#include "EffectTestHelpers.h"
#include "Processor/DelayEffect.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::DelayEffect;

// A delay at 48 kHz with both sides at `ms`, its smoothers settled.
DelayEffect makeDelay (float ms, float feedback, float mix, bool pingPong = false)
{
    DelayEffect delay;
    delay.prepare (48000.0);
    // At 48 kHz each millisecond is 48 samples, so prepare has to come before the times are set
    // for them to convert at this rate.
    delay.setTimeLeftMs (ms);
    delay.setTimeRightMs (ms);
    delay.setFeedback (feedback);
    delay.setMix (mix);
    delay.setPingPong (pingPong);
    // Without this the times would glide from their 250 ms starting point, as they do in the tests
    // that skip it, and the echoes would land late.
    delay.reset();
    return delay;
}

// A single unit sample at index 0 on one channel; the other channel stays silent.
juce::AudioBuffer<float> impulse (int numSamples, int channel)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    buffer.setSample (channel, 0, 1.0f);
    return buffer;
}

// The range runs from start up to but not including end.
float peak (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    return buffer.getMagnitude (channel, start, end - start);
}

TEST (DelayEffect, WithoutFeedbackAnImpulseEchoesOnce)
{
    // 500 ms is 24000 samples, and mix 1 removes the dry signal, so the only nonzero sample should
    // be the echo at 24000.
    auto delay = makeDelay (500.0f, 0.0f, 1.0f);
    auto buffer = impulse (72000, 0);
    buffer.setSample (1, 0, 1.0f);
    delay.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 24000), 1.0f) << ch;
        EXPECT_EQ (peak (buffer, ch, 0, 24000), 0.0f) << ch;
        EXPECT_EQ (peak (buffer, ch, 24001, 72000), 0.0f) << ch;
    }
}

TEST (DelayEffect, FeedbackRepeatsThroughTheFilteredPath)
{
    // 100 ms is 4800 samples, so echoes fall at 4800, 9600 and 14400; each window below holds one
    // of them.
    auto delay = makeDelay (100.0f, 0.5f, 1.0f);
    auto buffer = impulse (20000, 0);
    delay.process (buffer);

    // The first echo is the raw line; later ones pass the tone filter, high-pass and tanh once each.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 4800), 1.0f);
    const float second = peak (buffer, 0, 4801, 9601);
    const float third = peak (buffer, 0, 9601, 14401);
    EXPECT_GT (second, 0.05f);
    EXPECT_LT (second, 0.5f);
    EXPECT_GT (third, 0.0f);
    EXPECT_LT (third, second);
    // Without ping-pong the lines stay separate, so a left impulse never reaches the right
    // channel.
    EXPECT_EQ (peak (buffer, 1, 0, 20000), 0.0f);
}

TEST (DelayEffect, PingPongStartsLeftAndCrosses)
{
    // The impulse is on the right only, and the left line takes the average of both inputs, so the
    // first echo comes out on the left at half strength.
    auto delay = makeDelay (500.0f, 0.8f, 1.0f, true);
    auto buffer = impulse (72000, 1);
    delay.process (buffer);

    EXPECT_FLOAT_EQ (buffer.getSample (0, 24000), 0.5f);   // the mono sum enters the left line
    // The right line is fed only by left feedback, so its first echo comes a further 24000 samples
    // after the left one, at 48000.
    EXPECT_EQ (peak (buffer, 1, 0, 48000), 0.0f);
    EXPECT_EQ (peak (buffer, 0, 24001, 72000), 0.0f);
    EXPECT_GT (peak (buffer, 1, 48000, 72000), 0.01f);
}

TEST (DelayEffect, ToneSetsTheFeedbackLowPass)
{
    struct Case { float tone, hz; };
    // The cutoff is 1000 * 16^((tone + 1) / 2) Hz, clamped at 16 kHz: tone -1 gives 1000, tone 0
    // gives 4000, tone 1 gives 16000, and tone 3 stays at 16000.
    const Case cases[] = { { -1.0f, 1000.0f }, { -0.5f, 2000.0f }, { 0.0f, 4000.0f }, { 1.0f, 16000.0f }, { 3.0f, 16000.0f } };

    for (const auto& c : cases)
    {
        DelayEffect delay;
        delay.prepare (48000.0);
        delay.updateToneCoefficient (c.tone);
        // A one-pole coefficient: 1 - exp(-2*pi*f/rate).
        const double expected = 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * c.hz / 48000.0);
        EXPECT_NEAR (delay.toneCoeff, expected, 1e-6) << c.tone;
    }
}

// The coefficient is worked out again only when the tone moves, and always after a new rate.
TEST (DelayEffect, ToneCoefficientFollowsANewRate)
{
    DelayEffect delay;
    delay.prepare (48000.0);
    // The second call with the same tone should change nothing. Tone 0.5 gives 1000 * 16^0.75 =
    // 8000 Hz.
    delay.updateToneCoefficient (0.5f);
    delay.updateToneCoefficient (0.5f);
    const float hz = 1000.0f * std::pow (16.0f, 0.75f);
    EXPECT_NEAR (delay.toneCoeff, 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * hz / 48000.0), 1e-6);

    // prepare recomputes the coefficient for tone 0 (4000 Hz) at the new rate, not for the 0.5 set
    // earlier.
    delay.prepare (96000.0);
    EXPECT_NEAR (delay.toneCoeff, 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 4000.0 / 96000.0), 1e-6);
    // The tone repeats the last value given, yet the coefficient must still move to 8000 Hz at 96
    // kHz.
    delay.updateToneCoefficient (0.5f);
    EXPECT_NEAR (delay.toneCoeff, 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * hz / 96000.0), 1e-6);
}

TEST (DelayEffect, TimesClampToOneToTwoThousandMilliseconds)
{
    struct Case { float ms, samples; };
    // Times are clamped to 1..2000 ms and stored in samples: 0 ms rises to 1 ms (48 samples), and
    // 5000 ms falls to 2000 ms (96000 samples).
    const Case cases[] = { { 0.0f, 48.0f }, { 250.0f, 12000.0f }, { 2000.0f, 96000.0f }, { 5000.0f, 96000.0f } };

    DelayEffect delay;
    delay.prepare (48000.0);
    // That is two samples more than the longest delay of 96000 samples.
    EXPECT_EQ (delay.bufferSize, 96002);
    for (const auto& c : cases)
    {
        delay.setTimeLeftMs (c.ms);
        delay.setTimeRightMs (c.ms);
        EXPECT_FLOAT_EQ (delay.timeTargetLeft, c.samples) << c.ms;
        EXPECT_FLOAT_EQ (delay.timeTargetRight, c.samples) << c.ms;
    }
}

TEST (DelayEffect, SyncedDivisionsFollowTheTempo)
{
    struct Case { int index; float samples; };
    // At 120 BPM a quarter note is 500 ms, or 24000 samples. A triplet takes two thirds of that
    // (16000), and a dotted note one and a half times it (36000).
    const Case cases[] = {
        { 12, 24000.0f },   // "1/4"
        { 13, 16000.0f },   // "1/4T"
        { 14, 36000.0f },   // "1/4D"
        { 20, 96000.0f },   // "1 barD": 3000 ms, held at the 2000 ms limit
    };

    vyrn::test::TemporaryHome home;
    auto processor = vyrn::test::makeProcessor (48000.0);
    vyrn::test::setParameter (*processor, "delay_sync", 1.0f);
    for (const auto& c : cases)
    {
        vyrn::test::setParameter (*processor, "delay_sync_rate_l", (float) c.index);
        vyrn::test::setParameter (*processor, "delay_sync_rate_r", (float) c.index);
        processor->updateEffectParameters();   // no host tempo: 120 BPM
        EXPECT_NEAR (processor->delay.timeTargetLeft, c.samples, 0.01f) << c.index;
        EXPECT_NEAR (processor->delay.timeTargetRight, c.samples, 0.01f) << c.index;
    }
}

// At mix 0 the lines keep filling while feedback is on, so raising the mix reveals echoes at once.
TEST (DelayEffect, MixZeroKeepsRunningWhileFeedbackIsOn)
{
    struct Case { float feedback; bool echoes; };
    // With feedback at 0 the line keeps nothing from the impulse, so raising the mix afterwards
    // shows no echo.
    const Case cases[] = { { 0.3f, true }, { 0.0f, false } };

    for (const auto& c : cases)
    {
        auto delay = makeDelay (100.0f, c.feedback, 0.0f);
        auto buffer = impulse (4000, 0);
        const auto input = buffer;
        delay.process (buffer);
        // At mix 0 the output is the dry input unchanged, so the only sample is the impulse
        // itself.
        EXPECT_EQ (peak (buffer, 0, 0, 4000), 1.0f);
        EXPECT_EQ (buffer.getSample (0, 0), input.getSample (0, 0));

        delay.setMix (1.0f);
        // This buffer covers samples 4000 to 5999, so the echo at 4800 falls at index 800.
        juce::AudioBuffer<float> later (2, 2000);
        later.clear();
        delay.process (later);
        EXPECT_EQ (peak (later, 0, 0, 2000) > 0.5f, c.echoes) << c.feedback;
    }
}

TEST (DelayEffect, TimeChangesGlide)
{
    auto delay = makeDelay (100.0f, 0.0f, 1.0f);
    delay.setTimeLeftMs (200.0f);
    // Only the left target moves, from 4800 to 9600 samples.
    juce::AudioBuffer<float> buffer (2, 3840);   // 80 ms: one time constant
    buffer.clear();
    delay.process (buffer);
    // After one time constant an exponential glide covers 1 - 1/e of the distance: 9600 -
    // 4800*e^-1 is about 7834 samples.
    EXPECT_NEAR (delay.timeSmoothedLeft, 9600.0f - 4800.0f * std::exp (-1.0f), 1.0f);
    EXPECT_FLOAT_EQ (delay.timeSmoothedRight, 4800.0f);
}

// The feedback is held within 0..0.98, so the echoes always die away.
TEST (DelayEffect, FeedbackIsHeldBelowOne)
{
    struct Case { float set, held; };
    // Values above 0.98 clamp to 0.98, and negative values clamp to 0.
    const Case cases[] = { { 1.0f, 0.98f }, { 5.0f, 0.98f }, { 0.98f, 0.98f }, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { -1.0f, 0.0f } };

    for (const auto& c : cases)
    {
        DelayEffect delay;
        delay.setFeedback (c.set);
        EXPECT_EQ (delay.feedback, c.held) << c.set;
    }
}

// A long glide reaches its target: one second (12.5 time constants) after the change the time
// lies within half a sample of it, a synced quarter note at 120 BPM and the longest time alike.
TEST (DelayEffect, ATimeGlideArrivesAtItsTarget)
{
    struct Case { float fromMs, toMs; };
    const Case cases[] = { { 250.0f, 500.0f }, { 250.0f, 2000.0f }, { 2000.0f, 1.0f } };

    for (const auto& c : cases)
    {
        auto delay = makeDelay (c.fromMs, 0.0f, 1.0f);
        delay.setTimeLeftMs (c.toMs);
        delay.setTimeRightMs (c.toMs);
        juce::AudioBuffer<float> second (2, 48000);
        second.clear();
        vyrn::test::processInBlocks (delay, second, { 512 });

        // At 48 kHz a time in ms is 48 samples per ms: 500 ms gives 24000 samples, and 1 ms gives
        // 48.
        const double target = 48.0 * c.toMs;
        EXPECT_NEAR (delay.timeSmoothedLeft, target, 0.5) << c.fromMs << " -> " << c.toMs << " ms";
        EXPECT_NEAR (delay.timeSmoothedRight, target, 0.5) << c.fromMs << " -> " << c.toMs << " ms";
    }
}

TEST (DelayEffect, MonoBufferFeedsBothLinesAndWritesOnlyItsChannel)
{
    // Both delays use the same settings. The mono buffer's single channel should drive both lines
    // exactly as a stereo buffer with the same signal on both sides.
    auto monoDelay = makeDelay (10.0f, 0.4f, 0.6f);
    auto stereoDelay = makeDelay (10.0f, 0.4f, 0.6f);
    juce::AudioBuffer<float> mono (1, 3000), stereo (2, 3000);
    for (int i = 0; i < 3000; ++i)
    {
        const float x = std::sin ((float) i * 0.02f);
        mono.setSample (0, i, x);
        stereo.setSample (0, i, x);
        stereo.setSample (1, i, x);
    }
    monoDelay.process (mono);
    stereoDelay.process (stereo);

    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
    // Both right lines must hold the same history, which shows that the mono input was copied into
    // the right line.
    EXPECT_EQ (monoDelay.bufferRight, stereoDelay.bufferRight);
}

// The block processing reads a chunk shorter than the shortest delay before it writes; it must
// sound as the delay does sample by sample, down to the shortest delay at a low rate.
TEST (DelayEffect, BlocksSoundAsTheLinesSampleBySample)
{
    struct Case { double rate; float leftMs, rightMs; bool pingPong; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 375.0f, 500.0f, false, { 512 } },
        { 44100.0, 1.0f, 2.0f, true, { 1, 31, 32, 33, 700 } },
        { 8000.0, 1.0f, 1.3f, false, { 3, 64 } },
        { 1000.0, 1.0f, 4.0f, true, { 5 } },
    };

    for (const auto& c : cases)
    {
        DelayEffect blocks, lines;
        for (auto* delay : { &blocks, &lines })
        {
            // Mix and feedback are set before prepare and the tone after it, so any of them set
            // out of that order still has to take effect.
            delay->setMix (0.7f);
            delay->setFeedback (0.9f);
            delay->setPingPong (c.pingPong);
            delay->prepare (c.rate);
            delay->setTone (0.4f);
            delay->setTimeLeftMs (c.leftMs);   // both glide from 250 ms
            delay->setTimeRightMs (c.rightMs);
        }

        const int length = 20000;
        juce::AudioBuffer<float> input (2, length);
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                input.setSample (ch, i, i % 4000 < 500 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);
        auto processed = input;
        vyrn::test::processInBlocks (blocks, processed, c.blockSizes);

        for (int i = 0; i < length; ++i)
        {
            // The reference takes one sample per step. The smoothers advance first, so each read
            // uses the time that has already moved.
            lines.timeSmoothedLeft += (lines.timeTargetLeft - lines.timeSmoothedLeft) * lines.timeCoeff;
            lines.timeSmoothedRight += (lines.timeTargetRight - lines.timeSmoothedRight) * lines.timeCoeff;
            const float xL = input.getSample (0, i), xR = input.getSample (1, i);
            const float dL = lines.readInterpolated (lines.bufferLeft, lines.timeSmoothedLeft);
            const float dR = lines.readInterpolated (lines.bufferRight, lines.timeSmoothedRight);
            lines.toneStateLeft += (dL - lines.toneStateLeft) * lines.toneCoeff;
            lines.toneStateRight += (dR - lines.toneStateRight) * lines.toneCoeff;
            // A one-pole low-pass that follows the tone output; subtracting it gives the
            // high-passed signal that the feedback carries.
            lines.highpassStateLeft += (lines.toneStateLeft - lines.highpassStateLeft) * lines.highpassCoeff;
            lines.highpassStateRight += (lines.toneStateRight - lines.highpassStateRight) * lines.highpassCoeff;
            const float fbL = std::tanh ((lines.toneStateLeft - lines.highpassStateLeft) * lines.feedback);
            const float fbR = std::tanh ((lines.toneStateRight - lines.highpassStateRight) * lines.feedback);
            const auto w = (size_t) lines.writeIndex;
            // In ping-pong the left line takes the mono sum plus the right feedback, and the right
            // line takes only the left feedback. Otherwise each line feeds back on itself.
            lines.bufferLeft[w] = c.pingPong ? (xL + xR) * 0.5f + fbR : xL + fbL;
            lines.bufferRight[w] = c.pingPong ? fbL : xR + fbR;
            lines.mixSmoothed += (lines.mix - lines.mixSmoothed) * lines.mixCoeff;
            input.setSample (0, i, (1.0f - lines.mixSmoothed) * xL + lines.mixSmoothed * dL);
            input.setSample (1, i, (1.0f - lines.mixSmoothed) * xR + lines.mixSmoothed * dR);
            // The write index advances only after the output is formed, so a delay of d samples
            // reads what was written d steps earlier.
            lines.writeIndex = (lines.writeIndex + 1) % lines.bufferSize;
        }

        vyrn::test::expectSamplesNear (processed, input, 1e-5f, std::to_string (c.rate) + " Hz");
    }
}

// The AVX2 code reads eight samples of each line at once and runs the feedback filters with
// fused multiply-adds: it must sound as the SSE2 code does to within float rounding, gliding
// times, ping-pong and the shortest delays at a low rate included.
TEST (DelayEffect, BothInstructionSetsSoundAlike)
{
    // Without AVX2 there is only one path to run, so there is nothing to compare.
    if (! Vyrn::simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    struct Case { double rate; int numChannels; float leftMs, rightMs; bool pingPong; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 2, 375.0f, 500.0f, false, { 512 } },
        { 44100.0, 2, 1.0f, 2.0f, true, { 1, 31, 32, 33, 700 } },
        { 8000.0, 1, 1.0f, 1.3f, false, { 3, 64 } },
        { 96000.0, 2, 2000.0f, 20.0f, true, { 256 } },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> input (c.numChannels, 20000);
        juce::Random random (5);
        for (int ch = 0; ch < c.numChannels; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (ch, i, i % 4000 < 500 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);

        // The same lambda renders once with each instruction set and returns the two output
        // buffers.
        const auto [sse2, avx2] = vyrn::test::renderWithBothInstructionSets ([&]
        {
            DelayEffect delay;
            delay.setMix (0.7f);
            delay.setFeedback (0.9f);
            delay.setPingPong (c.pingPong);
            delay.prepare (c.rate);
            delay.setTone (0.4f);
            delay.setTimeLeftMs (c.leftMs);   // both glide from 250 ms
            delay.setTimeRightMs (c.rightMs);
            auto output = input;
            vyrn::test::processInBlocks (delay, output, c.blockSizes);
            return output;
        });
        vyrn::test::expectSamplesNear (avx2, sse2, 2e-6f, std::to_string (c.rate) + " Hz");
    }
}
}
