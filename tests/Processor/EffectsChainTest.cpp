/*
 * Checks the effects at their edges and in the processor's chain. Each effect, and the DC blocker,
 * is run unprepared and prepared at 0 Hz over buffers that include zero samples and zero channels,
 * and must leave them bit-identical. Then the processor's drive, chorus, delay and reverb run in
 * that order after updateEffectParameters, fed a quarter-second tone followed by silence. The tail
 * must stay finite, still be heard a second after the note and fall below the floor by the last
 * second.
 */
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Channels are shifted by 1 rad so they differ, and the amplitude is 0.5.
juce::AudioBuffer<float> makeSines (int channels, int numSamples)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i + (float) ch));
    return buffer;
}

// An effect at full mix, either never prepared or prepared at a rate that sizes nothing.
template <typename Effect, typename... PrepareArguments>
void runAtFullMix (juce::AudioBuffer<float>& buffer, bool prepareAtZero, PrepareArguments... zeroRatePrepare)
{
    Effect effect;
    effect.setMix (1.0f);
    if (prepareAtZero)
        effect.prepare (zeroRatePrepare...);
    effect.process (buffer);
}

TEST (EffectsChain, UnpreparedEffectsLeaveTheBufferUntouched)
{
    // std::function hides the different prepare signatures: the drive takes a rate and a block
    // size, the others take a rate only.
    struct Effect { const char* name; std::function<void (juce::AudioBuffer<float>&, bool)> run; };
    const Effect effects[] = {
        { "drive", [] (auto& buffer, bool zero) { runAtFullMix<Vyrn::DriveEffect> (buffer, zero, 0.0, 0); } },
        { "chorus", [] (auto& buffer, bool zero) { runAtFullMix<Vyrn::ChorusEffect> (buffer, zero, 0.0); } },
        { "delay", [] (auto& buffer, bool zero) { runAtFullMix<Vyrn::DelayEffect> (buffer, zero, 0.0); } },
        { "reverb", [] (auto& buffer, bool zero) { runAtFullMix<Vyrn::ReverbEffect> (buffer, zero, 0.0); } },
        { "DC blocker", [] (auto& buffer, bool zero)
          {
              Vyrn::DcBlocker blocker;
              if (zero)
                  blocker.prepare (0.0);
              blocker.process (buffer);
          } },
    };
    struct Shape { int channels, samples; };
    // Zero samples and zero channels are included so that empty buffers must pass through as well.
    const Shape shapes[] = { { 2, 512 }, { 1, 300 }, { 2, 0 }, { 0, 64 } };

    for (const auto& effect : effects)
        for (const bool prepareAtZero : { false, true })
            for (const auto& shape : shapes)
            {
                auto buffer = makeSines (shape.channels, shape.samples);
                const auto input = buffer;
                effect.run (buffer, prepareAtZero);
                EXPECT_TRUE (vyrn::test::areIdentical (buffer, input))
                    << effect.name << (prepareAtZero ? " prepared at 0 Hz" : " unprepared") << ", "
                    << shape.channels << " channels";
            }
}

// The processor's own effects with its parameter conversions, in its order: a short burst leaves
// a finite tail that is still audible a second later and sinks below -90 dBFS well within 30 s.
TEST (EffectsChain, TailOfAShortNoteDecays)
{
    vyrn::test::TemporaryHome home;
    auto processor = vyrn::test::makeProcessor (48000.0, 512);
    for (auto [id, value] : { std::pair { "drive_bypass", 0.0f }, { "drive_amount", 0.4f }, { "drive_mix", 0.5f },
                              { "chorus_bypass", 0.0f }, { "chorus_mix", 0.4f },
                              { "delay_bypass", 0.0f }, { "delay_mix", 0.3f },
                              { "reverb_bypass", 0.0f }, { "reverb_mix", 0.3f } })
        vyrn::test::setParameter (*processor, id, value);

    constexpr int rate = 48000, block = 512;
    // The note lasts 12000 samples, or 250 ms. It ends partway into the block that starts at
    // 11776, which receives only 224 samples of tone.
    constexpr int noteEnd = rate / 4;
    // -60 dB is a gain of 0.001 and -90 dB is about 3.16e-5.
    const float audible = juce::Decibels::decibelsToGain (-60.0f);
    const float floor = juce::Decibels::decibelsToGain (-90.0f);

    juce::ScopedNoDenormals noDenormals;
    juce::AudioBuffer<float> buffer (2, block);
    float peakOneSecondAfter = 0.0f, lastSecondPeak = 0.0f;
    for (int start = 0; start < 30 * rate; start += block)
    {
        buffer.clear();
        for (int i = 0; i < block && start + i < noteEnd; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) (start + i) / (float) rate));

        // Parameters are converted again before every block, as in real use, before the effects
        // run in the processor's order.
        processor->updateEffectParameters();
        processor->drive.process (buffer);
        processor->chorus.process (buffer);
        processor->delay.process (buffer);
        processor->reverb.process (buffer);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto range = buffer.findMinMax (ch, 0, block);
            ASSERT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd())) << start;
        }
        // With two arguments getMagnitude covers all channels from sample 0, so the peak is taken
        // across both.
        const float peak = buffer.getMagnitude (0, block);
        // The window is 100 ms long and begins one second after the note ends, at block
        // granularity: blocks starting from 60000 up to, but not including, 64800.
        if (start >= noteEnd + rate && start < noteEnd + rate + rate / 10)
            peakOneSecondAfter = juce::jmax (peakOneSecondAfter, peak);
        if (start >= 29 * rate)
            lastSecondPeak = juce::jmax (lastSecondPeak, peak);
    }

    EXPECT_GT (peakOneSecondAfter, audible);
    EXPECT_LT (lastSecondPeak, floor);
}
}
