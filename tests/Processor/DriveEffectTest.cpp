/*
 * Tests for the drive effect: its curves on single samples, the level a constant input settles to,
 * when it may leave a buffer alone, how its mix glides, how it cuts long blocks into chunks, mono
 * handling, setter clamping, agreement with a sample-by-sample model built on
 * juce::dsp::Oversampling, and agreement between its SSE2 and AVX2 code. Each case builds a fresh
 * DriveEffect and sets its parameters before prepare, so the smoothed mix starts at the value set.
 * The tests that call shape never call prepare, so shape depends only on type and amount.
 */
#include "EffectTestHelpers.h"
#include "TestHelpers.h"
#include "Processor/DriveEffect.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vyrn::DriveEffect;

// Each channel is shifted by 0.7 rad, so the channels differ and a swapped or shared channel would
// show. At 0.031 rad per sample one period is about 203 samples.
juce::AudioBuffer<float> makeSine (int channels, int numSamples, float amplitude = 0.8f)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * std::sin (0.031f * (float) i + 0.7f * (float) ch));
    return buffer;
}

// Fills every channel with the same value, so the output can be read once the filters have
// settled.
juce::AudioBuffer<float> makeConstant (int channels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);
    return buffer;
}

TEST (DriveEffect, ShapeCurves)
{
    // type is a plain int, so a value outside the enum, such as 7, can be given.
    struct Case { const char* name; int type; float amount, input, expected; };
    // Worked numbers: at amount 0 the make-up factor is 1, so soft gives tanh 0.5. At amount 1 it
    // is sqrt 10 ≈ 3.1623, so hard gives 1 before make-up, which is 1/sqrt 10 after it. Fold maps
    // 0.15 to 0.5 and 2.0 to 4.0 before make-up. Tube is asymmetric: +0.5 gives 0.380 but -0.5
    // gives -0.456.
    const Case cases[] = {
        { "soft unit gain", DriveEffect::soft, 0.0f, 0.5f, 0.46211716f },
        { "hard clips", DriveEffect::hard, 1.0f, 0.5f, 0.31622776f },
        { "hard negative", DriveEffect::hard, 1.0f, -0.5f, -0.31622776f },
        { "tube positive", DriveEffect::tube, 0.0f, 0.5f, 0.3799490f },
        { "tube negative", DriveEffect::tube, 0.0f, -0.5f, -0.4564922f },
        { "fold reflects once", DriveEffect::fold, 1.0f, 0.15f, 0.15811388f },
        { "fold stops after eight reflections", DriveEffect::fold, 1.0f, 2.0f, 4.0f / std::sqrt (10.0f) },
        { "fold inside range", DriveEffect::fold, 0.0f, -0.3f, -0.3f },
        { "unknown type is silent", 7, 0.5f, 0.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        DriveEffect drive;
        // The field is written directly because setType clamps, which would turn 7 into fold.
        drive.type = c.type;
        drive.setAmount (c.amount);
        EXPECT_NEAR (drive.shape (c.input), c.expected, 1e-6f) << c.name;
        // Before its make-up gain the curve is 1 / sqrt (1 + 9 amount) as loud again.
        EXPECT_NEAR (drive.shapeBeforeMakeUp (c.input), c.expected * std::sqrt (1.0f + 9.0f * c.amount), 2e-6f) << c.name;
    }
}

// A constant input settles through the oversampler to the curve, tilted by the tone and scaled by the output.
TEST (DriveEffect, SettledLevelFollowsCurveToneAndOutput)
{
    struct Case { const char* name; int type; float amount, tone, output, mix, expected; };
    // At amount 0 the soft curve leaves a constant 0.5 at tanh 0.5 ≈ 0.4621.
    const float soft = std::tanh (0.5f);
    // At DC the tone filter's high part (shaped minus filtered) decays to zero, so only the low
    // weight 1 - 0.5 tone remains. Tone -1 gives 1.5 and tone +1 gives 0.5. Half mix gives 0.5·0.5
    // dry + 0.5·tanh 0.5 wet.
    const Case cases[] = {
        { "soft", DriveEffect::soft, 0.0f, 0.0f, 1.0f, 1.0f, soft },
        { "hard", DriveEffect::hard, 1.0f, 0.0f, 1.0f, 1.0f, 0.31622776f },
        { "tone -1 lifts the lows", DriveEffect::soft, 0.0f, -1.0f, 1.0f, 1.0f, 1.5f * soft },
        { "tone +1 cuts the lows", DriveEffect::soft, 0.0f, 1.0f, 1.0f, 1.0f, 0.5f * soft },
        { "output gain", DriveEffect::soft, 0.0f, 0.0f, 2.0f, 1.0f, 2.0f * soft },
        { "half mix", DriveEffect::soft, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f * (0.5f + soft) },
    };

    for (const auto& c : cases)
    {
        DriveEffect drive;
        drive.setType (c.type);
        drive.setAmount (c.amount);
        drive.setTone (c.tone);
        drive.setOutput (c.output);
        drive.setMix (c.mix);
        drive.prepare (48000.0, 512);

        // 4800 samples are 100 ms at 48 kHz, so the oversampler filters and the tone filter have
        // settled by sample 4799, which is the one checked.
        auto buffer = makeConstant (2, 4800, 0.5f);
        drive.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (buffer.getSample (ch, 4799), c.expected, 1e-4f) << c.name << " channel " << ch;
    }
}

// Runs only while something could be heard; otherwise the buffer is not even resampled.
TEST (DriveEffect, SkipsOnlyWhenNothingIsAudible)
{
    struct Case { const char* name; float amount, mix; bool untouched; };
    // Untouched means bit-identical. The effect may be skipped only when both amount and mix are
    // 0. With mix 0 the resampling filters alone still change the sine, and with amount 0 the soft
    // curve still bends it.
    const Case cases[] = {
        { "amount 0 and mix 0", 0.0f, 0.0f, true },
        { "mix 0 still runs the oversampler", 0.5f, 0.0f, false },
        { "amount 0 still shapes", 0.0f, 1.0f, false },
    };

    for (const auto& c : cases)
    {
        DriveEffect drive;
        drive.setAmount (c.amount);
        drive.setMix (c.mix);
        drive.prepare (48000.0, 256);

        const auto input = makeSine (2, 256);
        auto buffer = input;
        drive.process (buffer);
        EXPECT_EQ (vyrn::test::areIdentical (buffer, input), c.untouched) << c.name;
    }
}

TEST (DriveEffect, MixFadesOverTenMilliseconds)
{
    DriveEffect drive;
    // prepare runs before setMix, so the smoothed mix starts from its value at prepare and has to
    // glide to 0. The amount of 0.5 keeps the effect from being skipped.
    drive.prepare (48000.0, 480);
    drive.setMix (0.0f);
    drive.setAmount (0.5f);

    // 480 samples at 48 kHz through the 2x oversampler give 960 smoothing steps. What remains of a
    // start of 1 is e^-1 ≈ 0.3679.
    auto buffer = makeSine (2, 480);
    drive.process (buffer);
    // 10 ms are 960 steps at the oversampled rate: one time constant.
    EXPECT_NEAR (drive.mixSmoothed, std::exp (-1.0f), 1e-3f);
}

// The oversampler holds only the prepared number of samples; longer blocks are cut into chunks.
TEST (DriveEffect, BlocksLongerThanPreparedAreProcessedInChunks)
{
    struct Case { int preparedSize, blockSize; };
    // A prepared size of 0 or 1 is the extreme case. 64 against 1000 gives 15 full chunks and one
    // of 40 samples. 512 against 512 needs no cutting. Every case must match the unchunked
    // reference.
    const Case cases[] = { { 0, 512 }, { 1, 512 }, { 64, 1000 }, { 512, 512 } };

    DriveEffect reference;
    reference.setAmount (0.7f);
    reference.setTone (0.4f);
    reference.prepare (48000.0, 1000);
    // The reference is prepared for 1000 and processes the whole sine at once. Each case compares
    // only its first blockSize samples, because the output depends only on past input.
    auto expected = makeSine (2, 1000);
    reference.process (expected);

    for (const auto& c : cases)
    {
        DriveEffect drive;
        drive.setAmount (0.7f);
        drive.setTone (0.4f);
        drive.prepare (48000.0, c.preparedSize);

        auto buffer = makeSine (2, c.blockSize);
        drive.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
                ASSERT_FLOAT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                    << "prepared " << c.preparedSize << " channel " << ch << " sample " << i;
    }
}

// The oversampler hands back two channels even for a mono buffer; only the buffer's own channel counts.
TEST (DriveEffect, MonoBufferMatchesLeftOfStereo)
{
    // The drive is returned so that its tone states can be inspected after the run.
    auto run = [] (juce::AudioBuffer<float>& buffer)
    {
        DriveEffect drive;
        drive.setType (DriveEffect::tube);
        drive.setAmount (0.6f);
        drive.setTone (-0.5f);
        drive.setMix (0.8f);
        drive.prepare (48000.0, 128);
        drive.process (buffer);
        return drive;
    };

    auto mono = makeSine (1, 600);
    // Both stereo channels carry the mono signal, so the left output has to match the mono output
    // bit for bit.
    juce::AudioBuffer<float> stereo (2, 600);
    stereo.copyFrom (0, 0, mono, 0, 0, 600);
    stereo.copyFrom (1, 0, mono, 0, 0, 600);

    const auto monoDrive = run (mono);
    run (stereo);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
    // Both tone states heard the same shaped sample, not the oversampler's unused second channel.
    EXPECT_EQ (monoDrive.toneStateRight, monoDrive.toneStateLeft);
}

TEST (DriveEffect, SettersClampToTheirRanges)
{
    // Each value lies outside its range on one side: type 9 becomes fold, amount 2 becomes 1, tone
    // -3 becomes -1, output 6 becomes 4 and mix -1 becomes 0.
    DriveEffect drive;
    drive.setType (9);
    drive.setAmount (2.0f);
    drive.setTone (-3.0f);
    drive.setOutput (6.0f);
    drive.setMix (-1.0f);
    EXPECT_EQ (drive.type, DriveEffect::fold);
    EXPECT_EQ (drive.amount, 1.0f);
    EXPECT_EQ (drive.tone, -1.0f);
    EXPECT_EQ (drive.output, 4.0f);
    EXPECT_EQ (drive.mix, 0.0f);
}

// The drive works on whole vectors with its own two-channel oversampler; it must sound as the
// curve, tone and mix do sample by sample through the framework's oversampling stage.
TEST (DriveEffect, SoundsAsTheCurveSampleBySampleThroughTheFrameworkStage)
{
    struct Case { int type, numChannels, preparedSize; std::vector<int> blockSizes; };
    // The block sizes cycle, and sizes both above and below the prepared size force chunking. A
    // prepared size of 7 with blocks of 7 and 2 gives many tiny chunks.
    const Case cases[] = {
        { DriveEffect::soft, 2, 512, { 512 } },
        { DriveEffect::tube, 2, 64, { 1, 63, 64, 65, 300 } },
        { DriveEffect::hard, 1, 100, { 33, 100 } },
        { DriveEffect::fold, 2, 7, { 7, 2 } },
    };

    for (const auto& c : cases)
    {
        DriveEffect drive;
        drive.setType (c.type);
        drive.setAmount (0.5f);
        drive.setTone (0.6f);
        drive.setOutput (1.5f);
        drive.setMix (0.3f);
        drive.prepare (48000.0, c.preparedSize);
        // Setting 0.3 before prepare makes the smoothed mix start there. Setting 0.9 afterwards
        // makes it glide, which the model copies with mixSmoothed = 0.3.
        drive.setMix (0.9f);   // the mix glides from 0.3

        using Oversampling = juce::dsp::Oversampling<float>;
        // Two channels, factor 1 (one 2x stage), half-band polyphase IIR, maximum quality, no
        // integer latency.
        Oversampling oversampling (2, 1, Oversampling::filterHalfBandPolyphaseIIR, true, false);
        oversampling.initProcessing ((size_t) c.preparedSize);
        float toneLeft = 0.0f, toneRight = 0.0f, mixSmoothed = 0.3f;

        const int length = 3000;
        auto input = makeSine (c.numChannels, length);
        auto processed = input;
        vyrn::test::processInBlocks (drive, processed, c.blockSizes);

        // The same blocks, cut into the same chunks, sample by sample.
        vyrn::test::forEachBlock (length, c.blockSizes, [&] (int start, int n)
        {
            // The model cuts each block into pieces of at most preparedSize, as the drive does.
            for (int chunk = start; chunk < start + n; chunk += c.preparedSize)
            {
                // The block wraps input itself, so after the downsampling input holds the model's
                // result.
                juce::dsp::AudioBlock<float> samples (input.getArrayOfWritePointers(), (size_t) c.numChannels, (size_t) chunk,
                                                      (size_t) juce::jmin (c.preparedSize, start + n - chunk));
                auto up = oversampling.processSamplesUp (samples);
                for (size_t i = 0; i < up.getNumSamples(); ++i)
                {
                    const float xL = up.getSample (0, (int) i);
                    // For a mono buffer the right source is channel 0 again, so both tone states
                    // follow the same shaped sample.
                    const float xR = up.getSample (c.numChannels - 1, (int) i);
                    const float sL = drive.shape (xL), sR = drive.shape (xR);
                    // A one-pole low-pass on the shaped signal. Its output is the low part, and
                    // the shaped signal minus it is the high part.
                    toneLeft += (sL - toneLeft) * drive.toneCoeff;
                    toneRight += (sR - toneRight) * drive.toneCoeff;
                    mixSmoothed += (drive.mix - mixSmoothed) * drive.mixCoeff;
                    // With tone 0.6 the lows are weighted 0.7 and the highs 1.3, and the sum is
                    // then scaled by the output gain of 1.5.
                    const float wetL = ((1.0f - 0.5f * drive.tone) * toneLeft + (1.0f + 0.5f * drive.tone) * (sL - toneLeft)) * drive.output;
                    const float wetR = ((1.0f - 0.5f * drive.tone) * toneRight + (1.0f + 0.5f * drive.tone) * (sR - toneRight)) * drive.output;
                    // The dry signal is the oversampled input, not the original samples.
                    up.setSample (0, (int) i, (1.0f - mixSmoothed) * xL + mixSmoothed * wetL);
                    if (c.numChannels > 1)
                        up.setSample (1, (int) i, (1.0f - mixSmoothed) * xR + mixSmoothed * wetR);
                }
                oversampling.processSamplesDown (samples);
            }
        });

        // input now holds the model's output, so the drive's processed buffer is compared against
        // it.
        vyrn::test::expectSamplesNear (processed, input, 1e-6f, "type " + std::to_string (c.type));
        EXPECT_NEAR (drive.toneStateLeft, toneLeft, 1e-6f);
        EXPECT_NEAR (drive.toneStateRight, toneRight, 1e-6f);
    }
}

// The AVX2 code shapes eight samples at a time, runs the oversampler and the tone filters with
// fused multiply-adds and the tone filters a pair of steps at once: it must sound as the SSE2
// code does to within float rounding, whatever the curve, channels and blocks.
TEST (DriveEffect, BothInstructionSetsSoundAlike)
{
    if (! Vyrn::simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    struct Case { int type, numChannels; float amount, tone, output; int preparedSize; std::vector<int> blockSizes; };
    const Case cases[] = {
        { DriveEffect::soft, 2, 0.6f, 0.3f, 1.0f, 512, { 512 } },
        { DriveEffect::hard, 1, 1.0f, -1.0f, 2.0f, 64, { 1, 63, 64, 65, 300 } },
        { DriveEffect::tube, 2, 0.2f, 1.0f, 1.5f, 100, { 33, 100 } },
        { DriveEffect::fold, 2, 0.9f, -0.4f, 1.0f, 7, { 7, 2 } },
    };

    for (const auto& c : cases)
    {
        // An amplitude of 1.2 drives every curve well into its bending or clipping region.
        const auto input = makeSine (c.numChannels, 4000, 1.2f);
        // The lambda runs twice, each time with a fresh drive and a fresh copy of input, so
        // neither run sees the other's state.
        const auto [sse2, avx2] = vyrn::test::renderWithBothInstructionSets ([&]
        {
            DriveEffect drive;
            drive.setType (c.type);
            drive.setAmount (c.amount);
            drive.setTone (c.tone);
            drive.setOutput (c.output);
            drive.setMix (0.2f);
            drive.prepare (44100.0, c.preparedSize);
            drive.setMix (1.0f);   // the mix glides from 0.2
            auto output = input;
            vyrn::test::processInBlocks (drive, output, c.blockSizes);
            return output;
        });
        vyrn::test::expectSamplesNear (avx2, sse2, 4e-6f, "type " + std::to_string (c.type));
    }
}
}
