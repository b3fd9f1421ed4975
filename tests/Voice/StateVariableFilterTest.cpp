/*
 * Checks StateVariableFilter against closed-form values: the damping k that resonance gives, the
 * clamped cutoff behind g, change detection in setCutoffAndResonance, measured gains against the
 * analog prototype, the drive stage, and stereo and chunked processing. Each test calls prepare
 * with a sample rate before setting cutoff and resonance, because g is derived from the cutoff
 * over that rate. measureGain feeds a sine through a filter and compares the single-frequency
 * amplitudes of output and input. The chunk test records a SettingsTrack on one filter, copies the
 * settings to a second channel, runs processPair, and compares the result with two filters set and
 * run sample by sample, under each instruction set the processor offers.
 */
#include "Voice/RunSamples.h"
#include "Voice/StateVariableFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using Vyrn::StateVariableFilter;

TEST (StateVariableFilter, DampingFromResonance)
{
    // The cases fit k = 2 - 2 r^2 with r clamped to 0..1 and k held at 0.05 or more: r = 0.9 gives
    // 2 - 1.62 = 0.38, r = 0.99 would give 0.0398 and is lifted to 0.05, and r = -0.5 counts as 0,
    // giving 2.
    struct Case { float resonance; float k; };
    const Case cases[] = {
        { 0.0f, 2.0f }, { 0.1f, 1.98f }, { 0.5f, 1.5f }, { 0.9f, 0.38f },
        { 0.99f, 0.05f }, { 1.0f, 0.05f }, { -0.5f, 2.0f }, { 2.0f, 0.05f },
    };
    StateVariableFilter filter;
    filter.prepare (48000.0);
    for (auto& c : cases)
    {
        filter.setCutoffAndResonance (1000.0f, c.resonance);
        EXPECT_NEAR (filter.getCoefficients().k, c.k, 1.0e-6f) << c.resonance;
    }
}

TEST (StateVariableFilter, CutoffIsHeldBelowNyquist)
{
    struct Case { double sampleRate; float cutoff; float effective; };
    // The cases fit a cutoff clamped to 20 Hz .. min (20 kHz, 0.495 x rate): 20 kHz at 32 kHz is
    // cut to 15840, 30 kHz at 48 kHz to 20000, and 5 Hz is raised to 20.
    const Case cases[] = {
        { 32000.0, 20000.0f, 15840.0f },   // 0.495 x rate
        { 16000.0, 12000.0f, 7920.0f },
        { 44100.0, 20000.0f, 20000.0f },   // below 99 % of Nyquist: unchanged
        { 48000.0, 30000.0f, 20000.0f },
        { 48000.0, 5.0f, 20.0f },
    };
    for (auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare (c.sampleRate);
        filter.setCutoffAndResonance (c.cutoff, 0.5f);
        // g is the pre-warped coefficient tan (pi fc / fs) of the clamped cutoff, checked to a
        // relative 1e-5.
        const float expectedG = std::tan (3.14159265f * c.effective / (float) c.sampleRate);
        EXPECT_NEAR (filter.getCoefficients().g, expectedG, expectedG * 1.0e-5f) << c.cutoff << " at " << c.sampleRate;
    }
}

TEST (StateVariableFilter, CoefficientsAreRecomputedOnlyOnChange)
{
    StateVariableFilter filter;
    filter.prepare (48000.0);
    // The call returns true only when the stored cutoff or resonance changes, so repeated
    // identical settings skip the coefficient work.
    EXPECT_TRUE (filter.setCutoffAndResonance (1000.0f, 0.3f));
    EXPECT_FALSE (filter.setCutoffAndResonance (1000.0f, 0.3f));
    EXPECT_FALSE (filter.setCutoffAndResonance (1000.0f, 0.3f));
    EXPECT_TRUE (filter.setCutoffAndResonance (1000.0f, 0.31f));
    EXPECT_TRUE (filter.setCutoffAndResonance (1001.0f, 0.31f));
    // At 48 kHz the first call clamps 40000 to 20000 and reports the change from 1001; the second
    // asks for 20000 itself, which equals the stored clamped value and so must return false.
    EXPECT_FALSE (filter.setCutoffAndResonance (40000.0f, 0.31f) && filter.setCutoffAndResonance (20000.0f, 0.31f))
        << "a value clamped to the stored one is no change";
}

// Gain of the filter for a small sine at the given frequency, after the transient.
double measureGain (StateVariableFilter& filter, double sampleRate, double hz)
{
    // A 1e-3 sine keeps the drive stage near linear, where tanh (1e-3) is within a millionth of
    // its input.
    constexpr double amplitude = 1.0e-3;
    // Half a second lets the transient from the filter's start die away before anything is
    // measured.
    const int settle = (int) sampleRate / 2;
    const int length = (int) sampleRate;
    std::complex<double> in, out;
    for (int n = 0; n < settle + length; ++n)
    {
        const double angle = 2.0 * M_PI * hz * n / sampleRate;
        const float x = (float) (amplitude * std::sin (angle));
        const float y = filter.processSample (x);
        if (n >= settle)
        {
            // Correlating with the conjugate phase gives a one-bin DFT at hz; over one second an
            // integer frequency holds whole cycles, so the ratio of magnitudes is the gain,
            // whatever phase shift the filter adds.
            const std::complex<double> bin (std::cos (angle), -std::sin (angle));
            in += (double) x * bin;
            out += (double) y * bin;
        }
    }
    return std::abs (out) / std::abs (in);
}

TEST (StateVariableFilter, MagnitudeAtCutoffMatchesTheAnalogPrototype)
{
    // At the cut-off the pre-warped filter equals the analog one at s = j:
    // low-, high- and band-pass 1/k, two low-pass stages 1/k^2, notch 0.
    struct Case { int type; double sampleRate; float cutoff; float resonance; };
    const Case cases[] = {
        { StateVariableFilter::lowPass12, 48000.0, 1000.0f, 0.1f },
        { StateVariableFilter::lowPass12, 48000.0, 4800.0f, 0.9f },
        { StateVariableFilter::lowPass24, 48000.0, 1000.0f, 0.1f },
        { StateVariableFilter::lowPass24, 44100.0, 4410.0f, 0.7f },
        { StateVariableFilter::highPass, 48000.0, 100.0f, 0.5f },
        { StateVariableFilter::highPass, 48000.0, 1000.0f, 0.1f },
        { StateVariableFilter::bandPass, 48000.0, 1000.0f, 0.1f },
        { StateVariableFilter::bandPass, 96000.0, 9600.0f, 0.95f },
    };
    for (auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare (c.sampleRate);
        filter.type = c.type;
        filter.setCutoffAndResonance (c.cutoff, c.resonance);

        const double k = filter.getCoefficients().k;
        // Resonance 0.1 gives k = 1.98, so a 12 dB type should read 1 / 1.98 = 0.505 (about -5.9
        // dB) and lowPass24 0.255; the error must stay within 0.05 dB.
        const double expected = c.type == StateVariableFilter::lowPass24 ? 1.0 / (k * k) : 1.0 / k;
        const double errorDb = 20.0 * std::log10 (measureGain (filter, c.sampleRate, c.cutoff) / expected);
        EXPECT_LT (std::abs (errorDb), 0.05) << "type " << c.type << " at " << c.cutoff;
    }
}

TEST (StateVariableFilter, NotchRemovesTheCutoffFrequency)
{
    for (float resonance : { 0.0f, 0.1f, 0.5f, 0.9f })
    {
        StateVariableFilter filter;
        filter.prepare (48000.0);
        filter.type = StateVariableFilter::notch;
        filter.setCutoffAndResonance (1000.0f, resonance);
        // Whatever the damping, the notch must bring the cutoff frequency itself down below 1e-4,
        // about -80 dB.
        EXPECT_LT (measureGain (filter, 48000.0, 1000.0), 1.0e-4) << resonance;

        // Two octaves up, |1 - w^2| / sqrt ((1 - w^2)^2 + (k w)^2) with the pre-warped w.
        const double w = std::tan (M_PI * 4000.0 / 48000.0) / std::tan (M_PI * 1000.0 / 48000.0);
        const double k = filter.getCoefficients().k;
        // Here w is about 4.09, so w^2 - 1 is positive and stands in for the absolute value; the
        // measured gain must match to 0.6 %.
        const double expected = (w * w - 1.0) / std::sqrt ((1.0 - w * w) * (1.0 - w * w) + k * k * w * w);
        EXPECT_NEAR (measureGain (filter, 48000.0, 4000.0), expected, expected * 0.006) << resonance;
    }
}

TEST (StateVariableFilter, DriveStage)
{
    // Settled low-pass output of a constant input is the driven input.
    struct Case { float drive; float input; float expected; };
    // The cases fit a pre-gain of 1 + 4 x drive with drive clamped to 0..1, a tanh, then division
    // by the square root of that gain: drive 0.5 gives tanh (3 x 0.2) / sqrt 3, and drive 3
    // behaves as drive 1.
    const Case cases[] = {
        { 0.0f, 1.0e-3f, std::tanh (1.0e-3f) },
        { 1.0f, 1.0e-3f, std::tanh (5.0e-3f) / std::sqrt (5.0f) },     // about 2.24 x the input
        { 1.0f, 100.0f, 1.0f / std::sqrt (5.0f) },                      // limited to 1/sqrt 5
        { 0.5f, 0.2f, std::tanh (0.6f) / std::sqrt (3.0f) },
        { 3.0f, 1.0e-3f, std::tanh (5.0e-3f) / std::sqrt (5.0f) },
        { 0.0f, 10.0f, std::tanh (10.0f) },
    };
    for (auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare (48000.0);
        filter.setCutoffAndResonance (1000.0f, 0.0f);
        filter.setDrive (c.drive);
        float y = 0.0f;
        // 4800 samples are 100 cycles of the 1 kHz cutoff, long enough for the undamped-free
        // low-pass at k = 2 to settle on its DC gain of 1.
        for (int i = 0; i < 4800; ++i)
            y = filter.processSample (c.input);
        EXPECT_NEAR (y, c.expected, std::abs (c.expected) * 1.0e-4f) << c.drive << ", " << c.input;
    }
}

TEST (StateVariableFilter, UnknownTypePassesTheInputUndriven)
{
    StateVariableFilter filter;
    filter.prepare (48000.0);
    // Type 5 lies outside the filter types, and the output must equal the input exactly, so the
    // drive of 1 is not applied either.
    filter.type = 5;
    filter.setDrive (1.0f);
    for (float x : { 0.0f, 0.3f, -2.0f, 50.0f })
        EXPECT_EQ (filter.processSample (x), x);
}

TEST (StateVariableFilter, SecondChannelFollowsTheFirstWithItsOwnStates)
{
    StateVariableFilter left, right;
    left.prepare (48000.0);
    right.prepare (48000.0);
    left.type = StateVariableFilter::lowPass24;
    left.setCutoffAndResonance (2000.0f, 0.6f);
    left.setDrive (0.4f);
    // copySettingsFrom takes type, cutoff, resonance, drive and coefficients, as the checks below
    // confirm, while each filter keeps its own states.
    right.copySettingsFrom (left);

    EXPECT_EQ (right.type, left.type);
    EXPECT_EQ (right.getCutoff(), 2000.0f);
    EXPECT_EQ (right.getResonance(), 0.6f);
    EXPECT_EQ (right.getDrive(), 0.4f);
    EXPECT_EQ (right.getCoefficients().g, left.getCoefficients().g);
    EXPECT_EQ (right.getCoefficients().a3, left.getCoefficients().a3);

    // The same input gives the same output; a different input leaves the other channel alone.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (right.processSample (std::sin ((float) i)), left.processSample (std::sin ((float) i)));
    right.processSample (1.0f);
    // After reset right's states are zero, so a zero input must give exactly zero, while left
    // still rings from the sine it was fed.
    right.reset();
    EXPECT_NE (left.processSample (0.0f), 0.0f);
    EXPECT_EQ (right.processSample (0.0f), 0.0f);
}

TEST (StateVariableFilter, ZeroSampleRateStaysFinite)
{
    StateVariableFilter filter;
    filter.prepare (0.0);
    // Resonance 1 gives the least damping, k = 0.05; each of the five types must stay finite when
    // the filter is prepared at rate 0.
    filter.setCutoffAndResonance (1000.0f, 1.0f);
    for (int type = 0; type < 5; ++type)
    {
        filter.type = type;
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE (std::isfinite (filter.processSample (i % 2 == 0 ? 1.0f : -1.0f))) << type;
    }
}

// A chunk's settings recorded at once, each moving or held, are those the filter takes sample by
// sample; they filter both channels alike (to float rounding: the drive stage runs several
// samples side by side) and leave the filter holding the last sample's settings.
TEST (StateVariableFilter, ChunkSettingsFilterAsSettingsTakenEachSample)
{
    // A chunk three samples shorter than the maximum.
    constexpr int n = Vyrn::maxChunkSize - 3;
    float cutoffs[n], resonances[n], drives[n], inLeft[n], inRight[n];
    for (int i = 0; i < n; ++i)
    {
        // Cutoff climbs an octave every ten samples from 200 Hz, resonance rises from 0 towards 1
        // and drive falls from 1, so every sample's settings differ.
        cutoffs[i] = 200.0f * std::exp2 ((float) i / 10.0f);
        resonances[i] = (float) i / (float) n;
        drives[i] = 1.0f - (float) i / (float) n;
        inLeft[i] = std::sin (0.3f * (float) i);
        inRight[i] = 0.5f * std::cos (0.7f * (float) i);
    }

    vyrn::test::forEachInstructionSet ([&] (const char* instructionSet)
    {
        for (int type = StateVariableFilter::lowPass12; type <= StateVariableFilter::notch; ++type)
        {
            for (bool coefficientsMove : { false, true })
            {
                for (bool driveMoves : { false, true })
                {
                    StateVariableFilter left, right, expectedLeft, expectedRight;
                    for (auto* filter : { &left, &right, &expectedLeft, &expectedRight })
                    {
                        filter->prepare (48000.0);
                        filter->type = type;
                        // One sample of 0.8 leaves nonzero state, so the comparison also covers
                        // state carried into the chunk.
                        filter->processSample (0.8f);   // some state to start from
                    }

                    StateVariableFilter::SettingsTrack track;
                    left.recordSettings (track, cutoffs, resonances, coefficientsMove, drives, driveMoves, n);
                    // Copied after recording, so right starts the pair from the settings left
                    // holds once the track is recorded.
                    right.copySettingsFrom (left);
                    float outLeft[n], outRight[n];
                    std::copy (inLeft, inLeft + n, outLeft);
                    std::copy (inRight, inRight + n, outRight);
                    // processPair works in place on the buffers, which were filled with the inputs
                    // above.
                    StateVariableFilter::processPair (left, right, outLeft, outRight, n, track);

                    for (int i = 0; i < n; ++i)
                    {
                        // With settings held, both the reference filters and the track lookups use
                        // sample 0's values throughout.
                        const int c = coefficientsMove ? i : 0, d = driveMoves ? i : 0;
                        for (auto* filter : { &expectedLeft, &expectedRight })
                        {
                            filter->setCutoffAndResonance (cutoffs[c], resonances[c]);
                            filter->setDrive (drives[d]);
                        }
                        const auto what = ::testing::Message() << instructionSet << ": type " << type << ", coefficients move "
                                                               << coefficientsMove << ", drive moves " << driveMoves << ", sample " << i;
                        const auto& coefficients = expectedLeft.getCoefficients();
                        // The track's coefficients must match those setCutoffAndResonance computes
                        // bit for bit, not just closely.
                        ASSERT_EQ (track.a1[c], coefficients.a1) << what;
                        ASSERT_EQ (track.a3[c], coefficients.a3) << what;
                        ASSERT_EQ (track.k[c], coefficients.k) << what;

                        const float leftSample = expectedLeft.processSample (inLeft[i]);
                        const float rightSample = expectedRight.processSample (inRight[i]);
                        // The bound is an absolute 1e-5 for samples below 1 in size and a relative
                        // 1e-5 above.
                        ASSERT_NEAR (outLeft[i], leftSample, 1.0e-5f * std::max (1.0f, std::abs (leftSample))) << what;
                        ASSERT_NEAR (outRight[i], rightSample, 1.0e-5f * std::max (1.0f, std::abs (rightSample))) << what;
                    }

                    // After the chunk both channels must hold the settings of the last sample, as
                    // if it had been set sample by sample.
                    EXPECT_EQ (left.getCutoff(), expectedLeft.getCutoff());
                    EXPECT_EQ (left.getResonance(), expectedLeft.getResonance());
                    EXPECT_EQ (right.getDrive(), expectedRight.getDrive());
                    EXPECT_EQ (right.getCoefficients().a1, expectedRight.getCoefficients().a1);
                }
            }
        }
    });
}
}
