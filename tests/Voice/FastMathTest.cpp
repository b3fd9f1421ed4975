/*
 * Checks the SIMD maths helpers in two ways. Each approximation is swept against its
 * double-precision library counterpart with an error limit and is also checked at extreme inputs.
 * Then the whole processor renders two standard bench patches and four parameter variants twice,
 * once with SSE2 only and once with AVX2, and the two outputs must agree to within 2e-5.
 * renderSeeded fixes the random seed and the block size, so the two renders differ only in
 * instruction set.
 */
#include "BenchPatches.h"
#include "RestoreAvx2.h"
#include "TestHelpers.h"
#include "Voice/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace Vyrn;

// Largest difference from the reference over n points from `from` to `to`, absolute or
// relative to the reference.
double worstError (const std::function<float (float)>& fast, const std::function<double (float)>& reference,
                   float from, float to, bool relative, int n = 200000)
{
    // Takes n + 1 evenly spaced points, both ends included. The relative form divides by the
    // reference, so a relative range must avoid points where the reference is 0; this is why tan
    // starts at 1e-4.
    double worst = 0.0;
    for (int i = 0; i <= n; ++i)
    {
        const float x = from + (to - from) * (float) i / (float) n;
        const double expected = reference (x);
        const double error = std::abs ((double) fast (x) - expected);
        worst = std::max (worst, relative ? error / std::abs (expected) : error);
    }
    return worst;
}

// The approximations stay within a few units in the last place of the library functions
// they replace, the sine of the very float argument the library would be given.
TEST (FastMath, ApproximationsStayWithinFloatRounding)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    struct Case
    {
        const char* name;
        std::function<float (float)> fast;
        std::function<double (float)> reference;
        float from, to;
        bool relative;
        double limit;
    };
    // tan stops at 1.555, short of pi / 2 near 1.5708, where it grows without bound. log2 is read
    // from lane 2 of a broadcast Float4 and judged by absolute error because log2 crosses 0 at 1.
    const Case cases[] = {
        { "sin 2 pi t", [] (float t) { return simd::sinTwoPi (t); }, [] (float t) { return std::sin ((double) (twoPi * t)); }, -0.5f, 1.5f, false, 2.5e-7 },
        { "exp", [] (float x) { return simd::exp (x); }, [] (float x) { return std::exp ((double) x); }, -80.0f, 80.0f, true, 3.0e-7 },
        { "tanh", [] (float x) { return simd::tanh (x); }, [] (float x) { return std::tanh ((double) x); }, -12.0f, 12.0f, false, 2.5e-7 },
        { "tan", [] (float x) { return simd::tan (x); }, [] (float x) { return std::tan ((double) x); }, 1.0e-4f, 1.555f, true, 4.0e-7 },
        { "log2", [] (float x) { return simd::log2 (simd::broadcast<simd::Float4> (x))[2]; }, [] (float x) { return std::log2 ((double) x); },
          0.5f, 4096.0f, false, 1.0e-6 },
    };
    for (auto& c : cases)
        EXPECT_LT (worstError (c.fast, c.reference, c.from, c.to, c.relative), c.limit) << c.name;

    EXPECT_EQ (simd::exp (-100.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (simd::exp (100.0f)));
    EXPECT_EQ (simd::tanh (30.0f), 1.0f);
    EXPECT_EQ (simd::tanh (-30.0f), -1.0f);
    EXPECT_FLOAT_EQ (simd::sinTwoPi (0.25f), 1.0f);
    // fractionOf gives the part above the whole number, 0.75 for 3.75.
    EXPECT_EQ (simd::fractionOf (3.75f), 0.75f);
    EXPECT_EQ (simd::fractionOf (0.0f), 0.0f);
}

// Renders a patch through the processor with the random sources seeded.
juce::AudioBuffer<float> renderSeeded (const vyrn::bench::Patch& patch, int numSamples)
{
    // Renders in stereo with no inputs, at 48 kHz in 256-sample blocks, and takes note events for
    // each block from the patch at that block's position. The last block copies only what remains:
    // for 12000 samples that is 12000 - 46 * 256 = 224.
    VYRNAudioProcessor processor;
    processor.setRandomSeed (7);
    processor.setPlayConfigDetails (0, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    vyrn::bench::applyPatch (processor, patch);

    juce::AudioBuffer<float> out (2, numSamples), block (2, 256);
    for (int pos = 0; pos < numSamples; pos += 256)
    {
        juce::MidiBuffer midi;
        vyrn::bench::addNoteEvents (patch, pos, 256, 48000.0, midi);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, juce::jmin (256, numSamples - pos));
    }
    return out;
}

// The SSE2 and AVX2 versions of the voices' inner loops sound alike (to a few float roundings),
// whichever waveforms, warps and modulation they run.
TEST (FastMath, BothInstructionSetsRenderTheSameSound)
{
    if (! simd::useAvx2())
        GTEST_SKIP() << "this processor runs SSE2 only";

    vyrn::test::RestoreAvx2 restore;

    // Only P4 and P5 are taken from the standard patches, and four variants that set parameters by
    // name are added to them.
    std::vector<vyrn::bench::Patch> patches;
    for (auto& patch : vyrn::bench::standardPatches())
        if (patch.name == "P4" || patch.name == "P5")
            patches.push_back (patch);

    const std::vector<std::pair<const char*, float>> variants[] = {
        { { "osc1_waveform", 1 }, { "osc2_waveform", 2 }, { "osc1_unison_voices", 5 }, { "modslot1_source", 1 },
          { "modslot1_dest", 7 }, { "modslot1_amount", 0.4f }, { "lfo1_amount", 1 }, { "filter_type", 1 } },
        { { "osc1_waveform", 3 }, { "osc2_waveform", 4 }, { "osc2_unison_voices", 3 }, { "modslot1_source", 1 },
          { "modslot1_dest", 9 }, { "modslot1_amount", 0.6f }, { "lfo1_amount", 1 }, { "filter_type", 2 } },
        { { "osc1_mode", 1 }, { "osc2_mode", 1 }, { "osc1_wt_warp_mode", 1 }, { "osc2_wt_warp_mode", 2 }, { "osc1_wt_table", 2 },
          { "osc2_wt_warp_amount", 60 }, { "osc1_wt_position", 40 }, { "osc1_unison_voices", 6 } },
        { { "osc1_mode", 1 }, { "osc2_mode", 1 }, { "osc1_wt_warp_mode", 3 }, { "osc1_wt_warp_amount", 70 }, { "osc2_wt_table", 4 },
          { "osc2_wt_position", 100 }, { "osc2_unison_voices", 2 }, { "filter_type", 4 } },
    };
    for (auto& settings : variants)
        patches.push_back ({ "variant", settings, 6 });

    for (auto& patch : patches)
    {
        simd::allowAvx2 (false);
        const auto sse2 = renderSeeded (patch, 12000);
        simd::allowAvx2 (true);
        const auto avx2 = renderSeeded (patch, 12000);

        // The render must be louder than 0.01, so that silence cannot pass the comparison by
        // matching silence.
        ASSERT_GT (avx2.getMagnitude (0, 12000), 0.01f) << patch.name;
        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 12000; ++i)
                worst = std::max (worst, std::abs (sse2.getSample (ch, i) - avx2.getSample (ch, i)));
        // AVX2 runs with fused multiply-adds, which round once where SSE2 rounds twice.
        EXPECT_LT (worst, 2.0e-5f) << patch.name;
    }
}
}
