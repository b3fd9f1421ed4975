/*
 * Tests ReverbEffect, a stereo reverb built from a pre-delay line and eight comb filters per side,
 * summed and sent through four all-pass filters in series, then mixed with the dry signal through
 * a width-scaled mid/side blend under a smoothed mix. The tests read its public fields to check
 * what prepare derives from the sample rate, how the setters reach every comb, and the impulse
 * responses of the single filters. Mix, width, size and damping may be set before prepare, but
 * setPredelayMs needs a prepared line, so the tests call it after prepare. The later tests rebuild
 * the signal path sample by sample from the parts and require the block and SIMD processing to
 * match it.
 */
#include "EffectTestHelpers.h"
#include "Processor/ReverbEffect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using Vyrn::ReverbEffect;

// Mix and width are set before prepare at 48 kHz; the tests rely on them still holding afterwards.
ReverbEffect makeReverb (float mix, float width = 1.0f)
{
    ReverbEffect reverb;
    reverb.setMix (mix);
    reverb.setWidth (width);
    reverb.prepare (48000.0);
    return reverb;
}

juce::AudioBuffer<float> makeNoise (int channels, int numSamples)
{
    // The fixed seed gives the same noise on every call, so buffers of the same shape hold
    // identical samples.
    juce::Random random (42);
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

TEST (ReverbEffect, LengthsScaleWithTheRate)
{
    struct Case
    {
        double rate;
        std::array<int, 8> combsLeft, combsRight;
        std::array<int, 4> allpassesLeft, allpassesRight;
    };
    const Case cases[] = {
        { 44100.0,
          { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }, { 1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640 },
          { 556, 441, 341, 225 }, { 579, 464, 364, 248 } },
        { 48000.0,
          { 1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760 }, { 1239, 1318, 1414, 1500, 1572, 1647, 1719, 1785 },
          { 605, 480, 371, 244 }, { 630, 505, 396, 269 } },
    };

    for (const auto& c : cases)
    {
        ReverbEffect reverb;
        reverb.prepare (c.rate);
        // Comb lengths at 48 kHz are the 44.1 kHz ones scaled by 48000/44100 and truncated: 1116
        // becomes 1214.69, so 1214, and the right side's offset of 23 scales the same way to 25.
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ (reverb.combsLeft[i].delaySamples, (float) c.combsLeft[i]) << c.rate << " comb " << i;
            EXPECT_EQ (reverb.combsRight[i].delaySamples, (float) c.combsRight[i]) << c.rate << " comb " << i;
            // Each comb buffer is 8 samples longer than the comb's nominal delay.
            EXPECT_EQ (reverb.combsLeft[i].bufferSize, c.combsLeft[i] + 8) << c.rate << " comb " << i;
        }
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (reverb.allpassesLeft[i].bufferSize, c.allpassesLeft[i]) << c.rate << " all-pass " << i;
            EXPECT_EQ (reverb.allpassesRight[i].bufferSize, c.allpassesRight[i]) << c.rate << " all-pass " << i;
        }
        // The pre-delay line holds half a second, truncated to whole samples.
        EXPECT_EQ (reverb.predelayBufferSize, (int) (c.rate * 0.5)) << c.rate;
    }
}

TEST (ReverbEffect, CombModulationStartsFromTheTuningTable)
{
    ReverbEffect reverb;
    reverb.prepare (48000.0);
    // An LFO increment is a rate in Hz divided by the sample rate, so the phase, counted in
    // cycles, advances by one per period; this right comb runs at 1.07 times its listed rate.
    EXPECT_FLOAT_EQ (reverb.combsLeft[0].lfoIncrement, 0.081f / 48000.0f);
    EXPECT_FLOAT_EQ (reverb.combsRight[7].lfoIncrement, 0.251f * 1.07f / 48000.0f);
    // Starting phases are fractions of a cycle, and a value past 1 keeps only its fractional part.
    EXPECT_FLOAT_EQ (reverb.combsLeft[3].lfoPhase, 0.375f);
    EXPECT_FLOAT_EQ (reverb.combsRight[0].lfoPhase, 0.37f);
    EXPECT_NEAR (reverb.combsRight[6].lfoPhase, 0.12f, 1e-6f);   // 1.12 wraps
    EXPECT_NEAR (reverb.combsRight[7].lfoPhase, 0.245f, 1e-6f);
}

TEST (ReverbEffect, PredelayIsClampedToTheLine)
{
    struct Case { const char* name; double rate; float ms; int samples; };
    // Samples are ms × rate / 1000, truncated and clamped to 0 through one less than the line
    // length: 500 ms at 48 kHz is 24000, which the 24000-sample line caps at 23999.
    const Case cases[] = {
        { "none", 48000.0, 0.0f, 0 },
        { "10 ms", 48000.0, 10.0f, 480 },
        { "500 ms fills the line", 48000.0, 500.0f, 23999 },
        { "beyond range", 48000.0, 900.0f, 23999 },
        { "negative", 48000.0, -5.0f, 0 },
        { "44.1 kHz", 44100.0, 500.0f, 22049 },
        { "44.1 kHz, 5 ms: 220.5 truncated", 44100.0, 5.0f, 220 },
        { "44.1 kHz, 7.5 ms: 330.75 truncated", 44100.0, 7.5f, 330 },
        { "unprepared has no line", 0.0, 500.0f, 0 },
    };

    for (const auto& c : cases)
    {
        ReverbEffect reverb;
        if (c.rate > 0.0)
            reverb.prepare (c.rate);
        reverb.setPredelayMs (c.ms);
        EXPECT_EQ (reverb.predelaySamples, c.samples) << c.name;
    }
}

TEST (ReverbEffect, PrepareAtALowerRateKeepsThePredelayInsideTheLine)
{
    ReverbEffect reverb;
    reverb.prepare (48000.0);
    reverb.setPredelayMs (500.0f);
    reverb.prepare (22050.0);
    // Preparing again at 22050 Hz shrinks the line to 11025 samples, so the earlier 500 ms is
    // clamped again, to 11024, instead of staying at 23999.
    EXPECT_EQ (reverb.predelaySamples, 11024);

    reverb.setMix (1.0f);
    auto buffer = makeNoise (2, 1000);
    // No expectation follows: at full mix the processing just has to run with the pre-delay
    // clamped to the smaller line.
    reverb.process (buffer);
}

TEST (ReverbEffect, PredelayShiftsTheTail)
{
    auto firstWetSample = [] (float predelayMs)
    {
        auto reverb = makeReverb (1.0f);
        reverb.setPredelayMs (predelayMs);
        juce::AudioBuffer<float> buffer (2, 4000);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        reverb.process (buffer);
        // The search starts at sample 0, so it finds the wet onset only if none of the dry impulse
        // reaches the output at full mix.
        for (int i = 0; i < 4000; ++i)
            if (std::abs (buffer.getSample (0, i)) > 1e-9f)
                return i;
        return -1;
    };

    const int direct = firstWetSample (0.0f);
    EXPECT_NEAR (direct, 1214, 2);   // the shortest comb, swinging 1.5 samples
    // 10 ms at 48 kHz is exactly 480 samples, added in front of every path, so the onset moves by
    // exactly 480.
    EXPECT_EQ (firstWetSample (10.0f), direct + 480);
}

TEST (ReverbEffect, SizeAndDampingReachEveryComb)
{
    struct Case { float size, damping, feedback, combDamping; };
    // The cases fit feedback = 0.7 + 0.28 × size and comb damping = 0.4 × damping, with both
    // inputs clamped to 0..1: size 0.5 gives 0.84, size 2 stays at 0.98, and damping -1 gives 0.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.7f, 0.0f },
        { 0.5f, 0.5f, 0.84f, 0.2f },
        { 1.0f, 0.0f, 0.98f, 0.0f },
        { 1.0f, 1.0f, 0.98f, 0.4f },
        { 2.0f, -1.0f, 0.98f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ReverbEffect reverb;
        reverb.prepare (48000.0);
        reverb.setSize (c.size);
        reverb.setDamping (c.damping);
        // Both sides are checked, so a setter that reaches only one chain fails.
        for (const auto* combs : { &reverb.combsLeft, &reverb.combsRight })
            for (const auto& comb : *combs)
            {
                EXPECT_FLOAT_EQ (comb.feedback, c.feedback) << c.size;
                EXPECT_FLOAT_EQ (comb.damping, c.combDamping) << c.damping;
            }
    }
}

TEST (ReverbEffect, CombRepeatsThroughItsDampingFilter)
{
    struct Case { float feedback, damping, second; };
    const Case cases[] = {
        { 0.5f, 0.0f, 0.5f },
        { 0.5f, 0.4f, 0.3f },   // the low-pass keeps 0.6 of the step
        { 0.98f, 0.0f, 0.98f },
    };

    for (const auto& c : cases)
    {
        ReverbEffect::CombFilter comb;
        comb.prepare (48000.0, 100, 0.0f, 0.0f);   // no modulation: exactly 100 samples
        comb.feedback = c.feedback;
        comb.damping = c.damping;

        std::vector<float> out;
        for (int i = 0; i < 201; ++i)
            out.push_back (comb.process (i == 0 ? 1.0f : 0.0f));

        // The first echo leaves the buffer unfiltered, at 1; only what is fed back passes the
        // damping low-pass, so the second echo is feedback × (1 − damping), e.g. 0.5 × 0.6 = 0.3.
        EXPECT_FLOAT_EQ (out[100], 1.0f);
        EXPECT_FLOAT_EQ (out[200], c.second) << c.damping;
        // Between the echoes the output must be exactly zero.
        for (int i : { 0, 50, 99, 101, 150, 199 })
            EXPECT_EQ (out[(size_t) i], 0.0f) << i;
    }
}

TEST (ReverbEffect, AllpassImpulseResponse)
{
    ReverbEffect::AllpassFilter allpass;
    allpass.prepare (10);
    std::vector<float> out;
    for (int i = 0; i < 31; ++i)
        out.push_back (allpass.process (i == 0 ? 1.0f : 0.0f));

    // The impulse comes out at once negated, −1, and then every 10 samples as 1, 0.5 and 0.25: the
    // feedback gain of 0.5 halves it on each pass through the buffer.
    EXPECT_EQ (out[0], -1.0f);
    EXPECT_EQ (out[10], 1.0f);
    EXPECT_EQ (out[20], 0.5f);
    EXPECT_EQ (out[30], 0.25f);
    EXPECT_EQ (out[5], 0.0f);
}

TEST (ReverbEffect, WidthBlendsTheSides)
{
    struct Case { float width; bool identical; };
    const Case cases[] = { { 0.0f, true }, { 1.0f, false } };

    for (const auto& c : cases)
    {
        // At full mix only the wet blend is heard; width 0 removes the side term, so left and
        // right must be bit-identical, while width 1 keeps the two sides apart.
        auto reverb = makeReverb (1.0f, c.width);
        auto buffer = makeNoise (2, 5000);
        reverb.process (buffer);

        bool same = true;
        for (int i = 0; i < 5000; ++i)
            same = same && buffer.getSample (0, i) == buffer.getSample (1, i);
        EXPECT_EQ (same, c.identical) << c.width;
    }
}

TEST (ReverbEffect, LargestRoomStillDecays)
{
    // Flushing denormals keeps the long decay tail out of very slow subnormal arithmetic.
    juce::ScopedNoDenormals noDenormals;
    auto reverb = makeReverb (1.0f);
    reverb.setSize (1.0f);
    reverb.setDamping (0.0f);

    auto buffer = makeNoise (2, 48000 * 12);
    // Only the first 0.1 s is noise and the rest is silence, so what follows is the reverb tail
    // alone.
    buffer.clear (0, 4800, buffer.getNumSamples() - 4800);
    buffer.clear (1, 4800, buffer.getNumSamples() - 4800);
    reverb.process (buffer);

    const float early = buffer.getMagnitude (48000, 48000);
    const float late = buffer.getMagnitude (48000 * 11, 48000);
    EXPECT_GT (early, 0.01f);
    // From second 1 to second 11 the peak must fall below a hundredth of its level, more than 40
    // dB, even at the highest feedback, 0.98, with no damping.
    EXPECT_LT (late, early * 0.01f);
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto range = buffer.findMinMax (ch, 0, buffer.getNumSamples());
        EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()));
    }
}

// Fading out keeps the reverb running until the smoothed mix is inaudible; after that it skips.
TEST (ReverbEffect, MixFadeOutRunsUntilInaudible)
{
    auto reverb = makeReverb (1.0f);
    reverb.setMix (0.0f);

    auto fading = makeNoise (2, 64);
    const auto input = fading;
    reverb.process (fading);
    // The smoothed mix starts from the earlier 1, so this first block is still wet and differs
    // from its input.
    EXPECT_NE (fading.getSample (0, 10), input.getSample (0, 10));

    juce::AudioBuffer<float> settle (2, 48000);
    settle.clear();
    reverb.process (settle);
    // A second of silence lets the smoothed mix decay to at most 1e-6.
    EXPECT_LE (reverb.mixSmoothed, 0.000001f);

    auto after = makeNoise (2, 256);
    const auto afterInput = after;
    reverb.process (after);
    // After that the reverb is skipped, and every sample must be bit-identical to its input.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (after.getSample (ch, i), afterInput.getSample (ch, i));
}

TEST (ReverbEffect, MonoBufferFeedsBothChainsAndWritesOnlyItsChannel)
{
    auto monoReverb = makeReverb (0.6f, 0.7f);
    auto stereoReverb = makeReverb (0.6f, 0.7f);
    // Both channels of the stereo buffer get the same noise, so its left output is the reference
    // for the mono one.
    auto mono = makeNoise (1, 6000);
    juce::AudioBuffer<float> stereo (2, 6000);
    stereo.copyFrom (0, 0, mono, 0, 0, 6000);
    stereo.copyFrom (1, 0, mono, 0, 0, 6000);
    monoReverb.process (mono);
    stereoReverb.process (stereo);

    // The mono buffer's only channel must match the stereo left channel exactly: both chains read
    // the same input, and the left blend, mid plus side, is what gets written.
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << i;
}

// The block processing runs the combs side by side and four samples at a time; it must sound
// as the reverb's own parts do, sample by sample, whatever the blocks and the rate.
TEST (ReverbEffect, BlocksSoundAsThePartsSampleBySample)
{
    struct Case { double rate; int numChannels; float predelayMs; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 2, 0.0f, { 512 } },
        { 44100.0, 2, 7.0f, { 1, 3, 64, 255, 256, 257, 1024, 4096 } },
        { 22050.0, 2, 500.0f, { 100, 7 } },
        { 96000.0, 1, 3.0f, { 333 } },
    };

    for (const auto& c : cases)
    {
        auto configure = [&c] (ReverbEffect& reverb)
        {
            reverb.setMix (0.8f);
            reverb.setWidth (0.6f);
            reverb.setSize (0.9f);
            reverb.setDamping (0.3f);
            reverb.prepare (c.rate);
            reverb.setPredelayMs (c.predelayMs);
        };
        ReverbEffect blocks, parts;
        configure (blocks);
        configure (parts);

        const int length = 20000;
        auto input = makeNoise (c.numChannels, length);
        input.applyGainRamp (0, length, 1.0f, 0.0f);
        auto processed = input;
        vyrn::test::processInBlocks (blocks, processed, c.blockSizes);

        // With one channel, left and right both point at channel 0: both chains read the same
        // sample, and only left is written.
        float* left = input.getWritePointer (0);
        float* right = input.getWritePointer (c.numChannels - 1);
        for (int i = 0; i < length; ++i)
        {
            // Both inputs are read before left[i] is overwritten, which matters when left and
            // right are the same channel.
            const float xL = left[i], xR = right[i];
            const float pL = parts.processPredelay (parts.predelayLeft, parts.predelayWriteIndex, xL);
            const float pR = parts.processPredelay (parts.predelayRight, parts.predelayWriteIndex, xR);
            // The shared write index advances once per sample, after both sides have used it.
            parts.predelayWriteIndex = (parts.predelayWriteIndex + 1) % parts.predelayBufferSize;

            float outL = 0.0f, outR = 0.0f;
            for (size_t k = 0; k < parts.combsLeft.size(); ++k)
            {
                // Each comb gets the pre-delayed sample scaled by 0.1, and the eight comb outputs
                // are summed.
                outL += parts.combsLeft[k].process (pL * 0.1f);
                outR += parts.combsRight[k].process (pR * 0.1f);
            }
            for (size_t k = 0; k < parts.allpassesLeft.size(); ++k)
            {
                outL = parts.allpassesLeft[k].process (outL);
                outR = parts.allpassesRight[k].process (outR);
            }

            // The mix takes one step of a one-pole smoother per sample, before it is applied.
            parts.mixSmoothed += (parts.mix - parts.mixSmoothed) * parts.mixCoeff;
            const float mid = (outL + outR) * 0.5f;
            const float side = (outL - outR) * 0.5f * parts.width;
            left[i] = (1.0f - parts.mixSmoothed) * xL + parts.mixSmoothed * (mid + side);
            if (c.numChannels > 1)
                right[i] = (1.0f - parts.mixSmoothed) * xR + parts.mixSmoothed * (mid - side);
        }

        // 5e-5 allows for the block code's different order of float operations, but the comb write
        // positions and LFO phases must agree exactly.
        vyrn::test::expectSamplesNear (processed, input, 5e-5f, std::to_string (c.rate) + " Hz");
        for (size_t k = 0; k < blocks.combsLeft.size(); ++k)
        {
            EXPECT_EQ (blocks.combsLeft[k].writeIndex, parts.combsLeft[k].writeIndex) << k;
            EXPECT_EQ (blocks.combsRight[k].lfoPhase, parts.combsRight[k].lfoPhase) << k;
        }
    }
}

// At low rates a block outruns the pre-delay line (half a second long): cut into runs no
// longer than the line, or taken whole without pre-delay, it must sound exactly as short
// blocks do (whose chunks start where the long blocks' do, so the combs work alike).
TEST (ReverbEffect, BlocksLongerThanThePredelayLineSoundAsShortOnes)
{
    struct Case { double rate; float predelayMs; };
    const Case cases[] = { { 100.0, 0.0f }, { 100.0, 150.0f }, { 100.0, 480.0f }, { 300.0, 30.0f }, { 1000.0, 495.0f } };

    for (const auto& c : cases)
    {
        ReverbEffect reverbs[2];
        for (auto& reverb : reverbs)
        {
            reverb.setMix (0.7f);
            reverb.setSize (0.8f);
            reverb.prepare (c.rate);
            reverb.setPredelayMs (c.predelayMs);
        }

        // At 100 Hz the line is 50 samples long, so a 1024-sample block is many times longer than
        // the line.
        auto input = makeNoise (2, 3072);
        auto shortBlocks = input;
        vyrn::test::processInBlocks (reverbs[0], input, { 1024 });
        vyrn::test::processInBlocks (reverbs[1], shortBlocks, { 32 });
        // The tolerance is zero: long blocks must give exactly the samples short ones do, and
        // leave the pre-delay line's contents and write index the same.
        vyrn::test::expectSamplesNear (input, shortBlocks, 0.0f, std::to_string (c.rate) + " Hz, pre-delay " + std::to_string (c.predelayMs));
        EXPECT_EQ (reverbs[0].predelayLeft, reverbs[1].predelayLeft);
        EXPECT_EQ (reverbs[0].predelayWriteIndex, reverbs[1].predelayWriteIndex);
    }
}

// The AVX2 code runs the combs eight at a time and eight samples at once, with fused
// multiply-adds: it must sound as the SSE2 code does to within float rounding (which the
// combs' feedback carries around for a while), and leave the combs where the SSE2 code does.
TEST (ReverbEffect, BothInstructionSetsSoundAlike)
{
    // Without AVX2 there is no second instruction set to compare against.
    if (! Vyrn::simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    struct Case { double rate; int numChannels; float size, damping, predelayMs; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 48000.0, 2, 0.9f, 0.3f, 0.0f, { 512 } },
        { 44100.0, 2, 1.0f, 0.0f, 0.2f, { 1, 3, 64, 255, 256, 257, 1024 } },
        { 96000.0, 1, 0.5f, 1.0f, 500.0f, { 333 } },
        { 4000.0, 2, 0.2f, 0.5f, 7.0f, { 100, 7 } },
    };

    for (const auto& c : cases)
    {
        const auto input = makeNoise (c.numChannels, 20000);
        ReverbEffect states[2];
        // renderWithBothInstructionSets calls the lambda once per instruction set, and run gives
        // each call a fresh reverb whose state is kept for the checks below.
        int run = 0;
        const auto [sse2, avx2] = vyrn::test::renderWithBothInstructionSets ([&]
        {
            auto& reverb = states[run++];
            reverb.setMix (0.8f);
            reverb.setWidth (0.6f);
            reverb.setSize (c.size);
            reverb.setDamping (c.damping);
            reverb.prepare (c.rate);
            reverb.setPredelayMs (c.predelayMs);
            auto output = input;
            vyrn::test::processInBlocks (reverb, output, c.blockSizes);
            return output;
        });

        // 1e-5 allows for fused multiply-add rounding carried around by the comb feedback; the
        // write positions, LFO phases and pre-delay index must match exactly.
        vyrn::test::expectSamplesNear (avx2, sse2, 1e-5f, std::to_string (c.rate) + " Hz");
        for (size_t k = 0; k < states[0].combsLeft.size(); ++k)
        {
            EXPECT_EQ (states[1].combsLeft[k].writeIndex, states[0].combsLeft[k].writeIndex) << k;
            EXPECT_EQ (states[1].combsRight[k].lfoPhase, states[0].combsRight[k].lfoPhase) << k;
        }
        EXPECT_EQ (states[1].predelayWriteIndex, states[0].predelayWriteIndex);
    }
}
}
