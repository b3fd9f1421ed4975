/*
 * Checks SubtractiveOscillator: pitch and harmonic amplitudes of each waveform in a one-second
 * render, the static value function of each waveform, the pulse-width clamp, bounded output and
 * wrapped phases far above the sample rate, silence for an unknown waveform, independent noise per
 * unison voice, and chunked rendering. makePlain sets up one undrifting voice from a reset phase,
 * and amplitudeAt measures the amplitude at a single frequency. The chunk test fills a PhaseTrack
 * with UnisonCore::advancePhases before renderValues reads it, and compares the result with
 * process called sample by sample.
 */
#include "Voice/RunSamples.h"
#include "Voice/SubtractiveOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace
{
using Vyrn::SubtractiveOscillator;
using vyrn::test::renderLeft;

constexpr double pi = 3.14159265358979323846;

// One plain voice in phase 0, no drift.
void makePlain (SubtractiveOscillator& osc, int waveform, float hz)
{
    osc.prepare (48000.0);
    osc.setFrequency (hz);
    osc.drift = 0.0f;
    osc.waveform = waveform;
    // Drift 0 and a phase reset make every render of the same settings start identically.
    osc.phaseReset = true;
    osc.resetPhases();
}

double amplitudeAt (const std::vector<float>& signal, double hz, double sampleRate)
{
    std::complex<double> sum;
    for (size_t n = 0; n < signal.size(); ++n)
        sum += (double) signal[n] * std::polar (1.0, -2.0 * pi * hz * (double) n / sampleRate);
    // Scaled by 2 / N so a sine of amplitude a reads a; at integer hertz over 48000 samples the
    // window holds whole cycles and the bins do not leak.
    return 2.0 * std::abs (sum) / (double) signal.size();
}

TEST (SubtractiveOscillator, SawFundamentalSitsAt440Hz)
{
    SubtractiveOscillator osc;
    makePlain (osc, SubtractiveOscillator::saw, 440.0f);
    const auto signal = renderLeft (osc, 48000);

    double peakHz = 0.0, peak = 0.0;
    // A 1 Hz sweep over 400..480 Hz; the strict comparison keeps the first of equal peaks.
    for (double hz = 400.0; hz <= 480.0; hz += 1.0)
    {
        const double a = amplitudeAt (signal, hz, 48000.0);
        if (a > peak)
        {
            peak = a;
            peakHz = hz;
        }
    }
    EXPECT_EQ (peakHz, 440.0);
}

TEST (SubtractiveOscillator, HarmonicsOfEachWaveform)
{
    // Fourier amplitudes of the first three harmonics, times the centre pan gain.
    struct Case { int waveform; double h1, h2, h3; };
    // Fourier series of unit waves: saw 2 / (pi n), square 4 / (pi n) on odd n, triangle 8 / (pi^2
    // n^2) on odd n; the pulse row thus expects the default width to give a square with no even
    // harmonics.
    const Case cases[] = {
        { SubtractiveOscillator::saw, 2.0 / pi, 1.0 / pi, 2.0 / (3.0 * pi) },
        { SubtractiveOscillator::pulse, 4.0 / pi, 0.0, 4.0 / (3.0 * pi) },
        { SubtractiveOscillator::triangle, 8.0 / (pi * pi), 0.0, 8.0 / (9.0 * pi * pi) },
        { SubtractiveOscillator::sine, 1.0, 0.0, 0.0 },
    };
    for (auto& c : cases)
    {
        SubtractiveOscillator osc;
        makePlain (osc, c.waveform, 440.0f);
        const auto signal = renderLeft (osc, 48000);
        // 1/sqrt 2, the equal-power gain of a single centred voice.
        const double pan = 0.70710677;
        // Tolerance is 1 % plus 1e-3, so harmonics expected at zero still get a small floor.
        EXPECT_NEAR (amplitudeAt (signal, 440.0, 48000.0), c.h1 * pan, c.h1 * 0.01 + 1.0e-3) << c.waveform;
        EXPECT_NEAR (amplitudeAt (signal, 880.0, 48000.0), c.h2 * pan, c.h2 * 0.01 + 1.0e-3) << c.waveform;
        EXPECT_NEAR (amplitudeAt (signal, 1320.0, 48000.0), c.h3 * pan, c.h3 * 0.01 + 1.0e-3) << c.waveform;
    }
}

TEST (SubtractiveOscillator, WaveformValues)
{
    struct Case { const char* name; float value; float expected; };
    // Plain values are 2 p - 1 for the saw and +1 below the width, -1 above for the pulse; exactly
    // at a jump the corrected value is 0, midway between, and dt 0 turns the correction off.
    const Case cases[] = {
        { "saw mid-ramp", SubtractiveOscillator::sawValue (0.25f, 0.001f), -0.5f },
        { "saw at its jump", SubtractiveOscillator::sawValue (0.0f, 0.001f), 0.0f },
        // Half a step before the jump the correction x^2 + 2x + 1 at x = -0.5 takes off 0.25.
        { "saw just before its jump", SubtractiveOscillator::sawValue (0.9921875f, 0.015625f), 0.984375f - 0.25f },
        { "pulse high", SubtractiveOscillator::pulseValue (0.3f, 0.001f, 0.5f), 1.0f },
        { "pulse low", SubtractiveOscillator::pulseValue (0.7f, 0.001f, 0.5f), -1.0f },
        { "pulse at its width, uncorrected", SubtractiveOscillator::pulseValue (0.3f, 0.0f, 0.3f), -1.0f },
        { "pulse at its falling edge", SubtractiveOscillator::pulseValue (0.3f, 0.001f, 0.3f), 0.0f },
        { "pulse at its rising edge", SubtractiveOscillator::pulseValue (0.0f, 0.001f, 0.3f), 0.0f },
        { "narrow pulse", SubtractiveOscillator::pulseValue (0.06f, 0.001f, 0.05f), -1.0f },
        { "triangle at 0", SubtractiveOscillator::triangleValue (0.0f), -1.0f },
        { "triangle at 1/4", SubtractiveOscillator::triangleValue (0.25f), 0.0f },
        { "triangle at 1/2", SubtractiveOscillator::triangleValue (0.5f), 1.0f },
        { "triangle at 3/4", SubtractiveOscillator::triangleValue (0.75f), 0.0f },
        { "sine at 1/4", SubtractiveOscillator::sineValue (0.25f), 1.0f },
    };
    for (auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 1.0e-5f) << c.name;
}

TEST (SubtractiveOscillator, PulseWidthClamp)
{
    struct Case { float width; float expected; };
    // Width is clamped to 0.05..0.95, so 0 and -2 both give 0.05.
    const Case cases[] = { { 0.0f, 0.05f }, { 1.0f, 0.95f }, { 0.3f, 0.3f }, { -2.0f, 0.05f } };
    SubtractiveOscillator osc;
    for (auto& c : cases)
    {
        osc.setPulseWidth (c.width);
        EXPECT_EQ (osc.getPulseWidth(), c.expected) << c.width;
    }
}

TEST (SubtractiveOscillator, StaysBoundedFarAboveTheSampleRate)
{
    // Note 127, two octaves up and a full bend: the increment passes a cycle per sample.
    for (float hz : { 96000.0f, 1.0e6f })
    {
        for (int waveform = 0; waveform <= 4; ++waveform)
        {
            SubtractiveOscillator osc;
            osc.prepare (48000.0);
            osc.setNumVoices (8);
            osc.setDetune (1.0f);
            osc.setFrequency (hz);
            osc.drift = 1.0f;
            osc.waveform = waveform;

            // Each output must stay within twice the sum of the unison gains.
            float gainSum = 0.0f;
            for (int i = 0; i < 8; ++i)
                gainSum += osc.getUnisonVoice (i).gain;

            for (int n = 0; n < 10000; ++n)
            {
                float left, right;
                osc.process (left, right);
                ASSERT_LE (std::abs (left), 2.0f * gainSum) << hz << " Hz, waveform " << waveform;
                ASSERT_LE (std::abs (right), 2.0f * gainSum) << hz << " Hz, waveform " << waveform;
                for (int i = 0; i < 8; ++i)
                {
                    const float p = osc.getUnisonVoice (i).phase;
                    // Even with more than a cycle per sample every phase must be wrapped back into
                    // 0..1.
                    ASSERT_TRUE (p >= 0.0f && p < 1.0f) << hz << " Hz, voice " << i;
                }
            }
        }
    }
}

TEST (SubtractiveOscillator, UnknownWaveformIsSilentButKeepsRunning)
{
    SubtractiveOscillator osc;
    makePlain (osc, 5, 480.0f);
    osc.setNumVoices (3);
    float left = 1.0f, right = 1.0f;
    for (int n = 0; n < 10; ++n)
        osc.process (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);
    // Voice 1 must have moved ten increments of 480 / 48000, to 0.1, although nothing sounded.
    EXPECT_NEAR (osc.getUnisonVoice (1).phase, 10.0f * 480.0f / 48000.0f, 1.0e-4f);
}

TEST (SubtractiveOscillator, NoiseIsDrawnPerUnisonVoice)
{
    // Two voices panned hard apart: each side carries one voice's stream alone.
    SubtractiveOscillator osc;
    makePlain (osc, SubtractiveOscillator::noise, 440.0f);
    osc.setNumVoices (2);
    osc.setBlend (1.0f);
    osc.setSpread (1.0f);

    const float gain = osc.getUnisonVoice (0).gain;
    double product = 0.0, leftPower = 0.0;
    constexpr int length = 20000;
    for (int n = 0; n < length; ++n)
    {
        float left, right;
        osc.process (left, right);
        ASSERT_LE (std::abs (left), gain);
        ASSERT_LE (std::abs (right), gain);
        product += (double) left * right;
        leftPower += (double) left * left;
    }
    // gain^2 / 3 is the mean square of a value spread evenly over -gain..gain, and each sample
    // must also stay within that range.
    EXPECT_NEAR (leftPower / length, gain * gain / 3.0, 0.05 * gain * gain);
    // The normalised cross product near 0 shows the two sides carry uncorrelated streams.
    EXPECT_NEAR (product / leftPower, 0.0, 0.05) << "independent streams";
}

// A chunk rendered at once sounds as the same samples one by one, each with its own pulse
// width, and leaves the chunk's last pulse width behind whatever the waveform.
TEST (SubtractiveOscillator, AChunkSoundsAsItsSamplesOneByOne)
{
    constexpr int n = Vyrn::maxChunkSize;
    for (int waveform = 0; waveform <= 5; ++waveform)
    {
        SubtractiveOscillator bySample, byChunk;
        for (auto* osc : { &bySample, &byChunk })
        {
            // The same seed in both units makes their drift and noise draw the same values.
            osc->setRandomSeed (3);
            osc->prepare (48000.0);
            osc->setNumVoices (7);
            osc->setDetune (0.6f);
            osc->setFrequency (1234.0f);
            osc->drift = 1.0f;
            osc->waveform = waveform;
        }

        auto track = std::make_unique<Vyrn::UnisonCore::PhaseTrack>();
        float pitches[n] {}, widths[n], left[n], right[n];
        for (int chunk = 0; chunk < 20; ++chunk)
        {
            for (int i = 0; i < n; ++i)
                widths[i] = 0.5f + 0.6f * std::sin (0.01f * (float) (chunk * n + i));   // beyond the limits a while

            // The phases for the chunk are advanced into the track first; renderValues then reads
            // them with each sample's width.
            Vyrn::UnisonCore::advancePhases ({ byChunk, { pitches, nullptr }, *track }, n);
            byChunk.renderValues (left, right, n, *track, widths, false);

            for (int i = 0; i < n; ++i)
            {
                float expectedLeft, expectedRight;
                // The reference takes each sample's width just before its sample, as the chunk
                // does per entry.
                bySample.setPulseWidth (widths[i]);
                bySample.process (expectedLeft, expectedRight);
                ASSERT_NEAR (left[i], expectedLeft, 1.0e-5f) << "waveform " << waveform << ", chunk " << chunk << ", sample " << i;
                ASSERT_NEAR (right[i], expectedRight, 1.0e-5f) << "waveform " << waveform << ", chunk " << chunk << ", sample " << i;
            }
            // After each chunk the unit keeps its last clamped width, even for waveforms that do
            // not use it.
            ASSERT_EQ (byChunk.getPulseWidth(), bySample.getPulseWidth()) << "waveform " << waveform;
        }
    }
}
}
