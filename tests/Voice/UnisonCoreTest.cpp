/*
 * Checks the unison layer shared by both oscillator kinds. It covers the per-voice layout that
 * voice count, detune, blend and spread produce, setter clamping, phase starts, drift depth, pitch
 * modulation and a zero sample rate. Pitch is measured by stepCents, which compares each sample's
 * phase step with the voice's increment. advanceInChunks drives a subtractive and a wavetable core
 * together through UnisonCore::advancePhases and records their PhaseTracks. That record lets a
 * chunked run be compared bit for bit with an unchunked one, and lets each phase be checked
 * against the wrap of the one before.
 */
#include "Voice/SubtractiveOscillator.h"
#include "Voice/WavetableOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Vyrn::SubtractiveOscillator;

// The values one unison voice should report: its offset in semitones, its gain and its left and
// right pan gains.
struct ExpectedVoice { float detuneSemitones, gain, panLeft, panRight; };

// One layout to build. It holds the knob settings and, for each sounding voice in index order,
// what that voice should report.
struct LayoutCase
{
    const char* name;
    int numVoices;
    float detune, blend, spread;
    std::vector<ExpectedVoice> voices;
};

TEST (UnisonCore, Layout)
{
    // Both pan gains of a centred voice. In the two-voice, blend 1 case, h is also each voice's
    // gain.
    constexpr float h = 0.70710677f;   // 1 / sqrt 2
    // In these rows the outer voices sit at ±0.3 semitones times the detune squared: detune 0.5
    // gives ±0.075. Pan gains are cos and sin of an angle spread evenly over π/4 ± spread·π/4; for
    // two voices at spread 0.5 that gives cos(π/8) = 0.9239 and sin(π/8). For eight voices, gains
    // fall by about 0.0598 per step outward from the middle pair.
    const LayoutCase cases[] = {
        { "one voice", 1, 1.0f, 0.5f, 1.0f, { { 0.0f, 1.0f, h, h } } },
        { "two, blend 0: silent", 2, 1.0f, 0.0f, 0.5f,
          { { -0.3f, 0.0f, 0.92387953f, 0.38268343f }, { 0.3f, 0.0f, 0.38268343f, 0.92387953f } } },
        { "two, spread 0: centred", 2, 0.5f, 1.0f, 0.0f, { { -0.075f, h, h, h }, { 0.075f, h, h, h } } },
        { "three", 3, 1.0f, 0.5f, 1.0f,
          { { -0.3f, 0.5f * h, 1.0f, 0.0f }, { 0.0f, h, h, h }, { 0.3f, 0.5f * h, std::cos (3.14159265f / 2.0f), 1.0f } } },
        { "eight", 8, 1.0f, 0.5f, 1.0f,
          { { -0.3f, 0.20916501f, 1.0f, 0.0f },
            { -0.21428571f, 0.26892644f, 0.97492791f, 0.22252093f },
            { -0.12857143f, 0.32868787f, 0.90096887f, 0.43388374f },
            { -0.04285714f, 0.3884493f, 0.78183148f, 0.6234898f },
            { 0.04285714f, 0.3884493f, 0.6234898f, 0.78183148f },
            { 0.12857143f, 0.32868787f, 0.43388374f, 0.90096887f },
            { 0.21428571f, 0.26892644f, 0.22252093f, 0.97492791f },
            { 0.3f, 0.20916501f, 0.0f, 1.0f } } },
    };

    for (auto& c : cases)
    {
        SubtractiveOscillator osc;
        osc.prepare (48000.0);
        osc.setFrequency (440.0f);
        osc.setNumVoices (c.numVoices);
        osc.setDetune (c.detune);
        osc.setBlend (c.blend);
        osc.setSpread (c.spread);

        // Slots past the voice count are checked too, so unused voices must report zero.
        for (int i = 0; i < SubtractiveOscillator::maxVoices; ++i)
        {
            const auto voice = osc.getUnisonVoice (i);
            // Voices beyond the count must be silent and must not advance.
            if (i >= c.numVoices)
            {
                EXPECT_EQ (voice.gain, 0.0f) << c.name << ", voice " << i;
                EXPECT_EQ (voice.increment, 0.0f) << c.name << ", voice " << i;
                continue;
            }
            const auto& e = c.voices[(size_t) i];
            EXPECT_NEAR (voice.detuneSemitones, e.detuneSemitones, 1.0e-6f) << c.name << ", voice " << i;
            EXPECT_NEAR (voice.gain, e.gain, 1.0e-6f) << c.name << ", voice " << i;
            EXPECT_NEAR (voice.panLeft, e.panLeft, 1.0e-6f) << c.name << ", voice " << i;
            EXPECT_NEAR (voice.panRight, e.panRight, 1.0e-6f) << c.name << ", voice " << i;
            // For example, detune 0 gives 440 / 48000 ≈ 0.0091667 cycles per sample, and +0.3
            // semitones multiplies that by 2^(0.3/12).
            EXPECT_FLOAT_EQ (voice.increment, std::exp2 (e.detuneSemitones / 12.0f) * 440.0f / 48000.0f)
                << c.name << ", voice " << i;
        }
    }
}

// a gets its settings in one order and b in the reverse order. b also passes through seven voices
// before settling on five, so the layout must come from the final values alone.
TEST (UnisonCore, LayoutDoesNotDependOnTheOrderOfTheSetters)
{
    SubtractiveOscillator a, b;
    a.prepare (44100.0);
    b.prepare (44100.0);

    a.setNumVoices (5); a.setDetune (0.7f); a.setBlend (0.2f); a.setSpread (0.9f); a.setFrequency (123.0f);
    b.setFrequency (123.0f); b.setSpread (0.9f); b.setBlend (0.2f); b.setDetune (0.7f); b.setNumVoices (7); b.setNumVoices (5);

    for (int i = 0; i < SubtractiveOscillator::maxVoices; ++i)
    {
        const auto x = a.getUnisonVoice (i), y = b.getUnisonVoice (i);
        EXPECT_EQ (x.increment, y.increment) << i;
        EXPECT_EQ (x.gain, y.gain) << i;
        // Detune and pan are weighted by gain, so only sounding voices must match. Voices past the
        // count have zero gain, and their other fields do not matter.
        EXPECT_EQ (x.detuneSemitones * x.gain, y.detuneSemitones * y.gain) << i;
        EXPECT_EQ (x.panLeft * x.gain, y.panLeft * y.gain) << i;
    }
}

// The same oscillator is reused, so each case also overwrites the one before. Voice counts clamp
// to 1..8, amounts to 0..1, and frequency to at least 0.001 Hz; 20000 Hz passes unchanged.
TEST (UnisonCore, SettersClamp)
{
    SubtractiveOscillator osc;
    struct Case { int voices; int expectedVoices; float amount; float expectedAmount; float hz; float expectedHz; };
    const Case cases[] = {
        { 0, 1, -1.0f, 0.0f, 0.0f, 0.001f },
        { -3, 1, 2.0f, 1.0f, -50.0f, 0.001f },
        { 9, 8, 0.5f, 0.5f, 0.0005f, 0.001f },
        { 3, 3, 1.0f, 1.0f, 20000.0f, 20000.0f },
    };
    for (auto& c : cases)
    {
        osc.setNumVoices (c.voices);
        osc.setDetune (c.amount);
        osc.setBlend (c.amount);
        osc.setSpread (c.amount);
        osc.setFrequency (c.hz);
        EXPECT_EQ (osc.getNumVoices(), c.expectedVoices);
        EXPECT_EQ (osc.getDetune(), c.expectedAmount);
        EXPECT_EQ (osc.getBlend(), c.expectedAmount);
        EXPECT_EQ (osc.getSpread(), c.expectedAmount);
        EXPECT_EQ (osc.getFrequency(), c.expectedHz);
    }
}

TEST (UnisonCore, PhaseResetAndRandomStarts)
{
    SubtractiveOscillator osc;
    osc.prepare (48000.0);

    // With phaseReset set, resetPhases puts every voice at phase 0.
    osc.phaseReset = true;
    osc.resetPhases();
    for (int i = 0; i < SubtractiveOscillator::maxVoices; ++i)
        EXPECT_EQ (osc.getUnisonVoice (i).phase, 0.0f);

    osc.phaseReset = false;
    osc.resetPhases();
    int distinct = 0;
    for (int i = 0; i < SubtractiveOscillator::maxVoices; ++i)
    {
        const float p = osc.getUnisonVoice (i).phase;
        EXPECT_GE (p, 0.0f);
        EXPECT_LT (p, 1.0f);
        // Each phase is compared with its neighbour, and the last wraps to voice 0. The count
        // reaching maxVoices therefore means no two adjacent voices start together.
        distinct += p != osc.getUnisonVoice ((i + 1) % SubtractiveOscillator::maxVoices).phase ? 1 : 0;
    }
    EXPECT_EQ (distinct, SubtractiveOscillator::maxVoices);

    osc.phaseReset = true;
    // randomisePhases scatters phases even while phaseReset is true. A sum of zero for the first
    // two voices would mean both sat at 0.
    osc.randomisePhases();
    EXPECT_NE (osc.getUnisonVoice (0).phase + osc.getUnisonVoice (1).phase, 0.0f) << "random whatever phaseReset says";
}

// Frequency ratio of each sample's phase step to the voice's own increment, in cents.
// A high frequency keeps the step large against the phase's rounding.
std::vector<double> stepCents (SubtractiveOscillator& osc, int voice, int samples)
{
    std::vector<double> cents;
    cents.reserve ((size_t) samples);
    float left, right;
    for (int n = 0; n < samples; ++n)
    {
        const auto before = osc.getUnisonVoice (voice);
        osc.process (left, right);
        // Phase advance over one process call. A negative difference means the phase wrapped, and
        // adding 1 restores the step; this assumes less than one cycle per sample.
        double step = (double) osc.getUnisonVoice (voice).phase - before.phase;
        if (step < 0.0)
            step += 1.0;
        // A step equal to the increment gives 0 cents; a step twice as large gives 1200.
        cents.push_back (1200.0 * std::log2 (step / before.increment));
    }
    return cents;
}

TEST (UnisonCore, DriftStaysWithinTenCentsAndKeepsItsDepth)
{
    // A minute at full drift: both LFOs peak together often enough to come close to
    // the limit, and a drift LFO whose amplitude crept up would pass it.
    SubtractiveOscillator osc;
    osc.prepare (48000.0);
    // At 2000 Hz and 48 kHz, each step is about 0.042 of a cycle.
    osc.setFrequency (2000.0f);
    osc.drift = 1.0f;

    double largest = 0.0, largestStep = 0.0, previous = 0.0;
    // Sixty seconds at 48 kHz is 2,880,000 samples of voice 0.
    const auto cents = stepCents (osc, 0, 48000 * 60);
    for (size_t n = 0; n < cents.size(); ++n)
    {
        largest = std::max (largest, std::abs (cents[n]));
        if (n > 0)
            largestStep = std::max (largestStep, std::abs (cents[n] - previous));
        previous = cents[n];
    }
    // The upper bound allows 10 cents plus a little measurement error. The lower bound shows the
    // drift still reaches most of its depth.
    EXPECT_LT (largest, 10.05);
    EXPECT_GT (largest, 7.0);
    // Largest change between neighbouring samples' deviations, in cents.
    EXPECT_LT (largestStep, 0.05) << "the drift moves slowly";
}

TEST (UnisonCore, NoDriftAndPitchModulation)
{
    struct Case { float semitones; double cents; };
    // Each semitone of pitch modulation should add 100 cents to every step.
    const Case cases[] = { { 0.0f, 0.0 }, { 12.0f, 1200.0 }, { -7.0f, -700.0 }, { 24.0f, 2400.0 } };
    for (auto& c : cases)
    {
        SubtractiveOscillator osc;
        osc.prepare (48000.0);
        osc.setFrequency (2000.0f);
        osc.drift = 0.0f;
        // With drift off, the only change to the step is the modulation.
        osc.pitchModSemitones = c.semitones;
        // Within the pitch ratio's table interpolation error (about 0.0064 cent).
        for (double cents : stepCents (osc, 0, 2000))
            ASSERT_NEAR (cents, c.cents, 0.01) << c.semitones;
    }
}

// With a zero rate the increments must be zero. The phases then stay put and the output stays
// finite.
TEST (UnisonCore, ZeroSampleRateHoldsEveryPhase)
{
    SubtractiveOscillator osc;
    osc.prepare (0.0);
    osc.setNumVoices (8);
    const auto before = osc.getUnisonVoice (3);
    float left, right;
    for (int i = 0; i < 100; ++i)
        osc.process (left, right);
    EXPECT_EQ (osc.getUnisonVoice (3).increment, 0.0f);
    EXPECT_EQ (osc.getUnisonVoice (3).phase, before.phase);
    EXPECT_TRUE (std::isfinite (left) && std::isfinite (right));
}

// Both slots' cores of a voice, advanced through a run of samples in chunks of the given
// sizes (repeated), with their pitch and, if asked, their detune moving every sample; with
// secondPitchInSteps the wavetable core's pitch holds for stretches and jumps between them,
// so that some chunks hold its pitch while the other core's moves.
// Returns every phase, increment and (for the wavetable core) increment in octaves.
std::vector<float> advanceInChunks (const std::vector<int>& chunkSizes, bool detuneModulated, float hz, int samples,
                                    bool secondPitchInSteps = false)
{
    // Both cores get the same seed, rate and drift below, so two calls with equal arguments start
    // from identical states.
    auto subtractive = std::make_unique<SubtractiveOscillator>();
    auto wavetable = std::make_unique<Vyrn::WavetableOscillator>();
    Vyrn::UnisonCore* cores[] { subtractive.get(), wavetable.get() };
    for (auto* core : cores)
    {
        core->setRandomSeed (7);
        core->prepare (44100.0);
        // Eight voices for the subtractive core and five for the wavetable core. The recording
        // loop below copies exactly these counts.
        core->setNumVoices (core == cores[0] ? 8 : 5);
        core->setFrequency (hz);
        core->drift = 1.0f;
    }

    // Track 0 belongs to the subtractive core, track 1 to the wavetable core.
    auto tracks = std::make_unique<Vyrn::UnisonCore::PhaseTrack[]> (2);
    std::vector<float> recorded;
    // Modulation buffers hold one chunk, so no chunk size given may exceed maxChunkSize.
    float pitches[2][Vyrn::maxChunkSize], detunes[2][Vyrn::maxChunkSize];
    for (int done = 0, chunk = 0; done < samples; ++chunk)
    {
        // Chunk sizes cycle through the list, and the last chunk is cut to what remains. With {1,
        // 7, 64, ...} the first chunks span samples 0, 1–7, 8–71 and so on.
        const int n = std::min (chunkSizes[(size_t) chunk % chunkSizes.size()], samples - done);
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < n; ++i)
            {
                // Time comes from the absolute sample index, so each sample's modulation is the
                // same however the run is chunked.
                const float t = (float) (done + i) / 44100.0f;
                // In steps mode the wavetable core's pitch jumps by 0.25 semitone 40 times a
                // second, holding for about 1102 samples. Otherwise each core follows its own
                // 2-semitone sine, offset in phase per core.
                pitches[c][i] = c == 1 && secondPitchInSteps ? std::floor (40.0f * t) * 0.25f : 2.0f * std::sin (3.0f * t + (float) c);
                // 0.5 ± 0.7 ranges from -0.2 to 1.2, so the detune also passes below 0 at times.
                detunes[c][i] = 0.5f + 0.7f * std::sin (5.0f * t);   // beyond 1 a while
            }
        }

        // A null detune pointer means no detune modulation for that run.
        const Vyrn::UnisonCore::Run first { *cores[0], { pitches[0], detuneModulated ? detunes[0] : nullptr }, tracks[0] };
        const Vyrn::UnisonCore::Run second { *cores[1], { pitches[1], detuneModulated ? detunes[1] : nullptr }, tracks[1] };
        // Both cores advance in one call through the same n samples.
        Vyrn::UnisonCore::advancePhases (first, second, n);

        for (int i = 0; i < n; ++i)
        {
            // Per sample, the record holds the subtractive phases and increments, then the
            // wavetable phases, increments and increments in octaves.
            recorded.insert (recorded.end(), tracks[0].phases[i], tracks[0].phases[i] + 8);
            recorded.insert (recorded.end(), tracks[0].increments[i], tracks[0].increments[i] + 8);
            recorded.insert (recorded.end(), tracks[1].phases[i], tracks[1].phases[i] + 5);
            recorded.insert (recorded.end(), tracks[1].increments[i], tracks[1].increments[i] + 5);
            recorded.insert (recorded.end(), tracks[1].incrementOctaves[i], tracks[1].incrementOctaves[i] + 5);
        }
        done += n;
    }
    return recorded;
}

// However a block is cut into chunks, every sample comes out the same, bit for bit: the
// drift LFOs' corrections, the pitch ratios and a moving detune follow the samples, not
// the chunks.
TEST (UnisonCore, ChunkingDoesNotChangeAnySample)
{
    // 2 × 2 × 2 = 8 combinations. 60000 Hz is above the 44.1 kHz rate, so increments exceed a
    // cycle per sample.
    for (bool detuneModulated : { false, true })
    {
        for (float hz : { 220.0f, 60000.0f })
        {
            for (bool secondPitchInSteps : { false, true })
            {
                const auto whole = advanceInChunks ({ Vyrn::maxChunkSize }, detuneModulated, hz, 20000, secondPitchInSteps);
                const auto cut = advanceInChunks ({ 1, 7, 64, 2, 33, 3 }, detuneModulated, hz, 20000, secondPitchInSteps);
                ASSERT_EQ (whole.size(), cut.size());
                // memcmp compares raw bits, so even a difference in the last bit of one value
                // fails.
                EXPECT_EQ (std::memcmp (whole.data(), cut.data(), whole.size() * sizeof (float)), 0)
                    << hz << " Hz, detune modulated " << detuneModulated << ", second pitch in steps " << secondPitchInSteps;
            }
        }
    }
}

// Each phase is the fraction of the previous phase plus its increment, exactly, both while
// one subtraction brings it below 1 and once the increment passes a cycle per sample.
TEST (UnisonCore, PhasesWrapToTheExactFraction)
{
    // The range runs from tiny steps to several cycles per sample at 44.1 kHz. Detune and drift
    // push the 39000 and 40000 Hz voices around the one-cycle point.
    for (float hz : { 30.0f, 5000.0f, 39000.0f, 40000.0f, 100000.0f, 1.0e6f })
    {
        SubtractiveOscillator osc;
        osc.prepare (44100.0);
        osc.setNumVoices (8);
        osc.setDetune (1.0f);
        osc.setFrequency (hz);
        osc.drift = 1.0f;

        auto track = std::make_unique<Vyrn::UnisonCore::PhaseTrack>();
        float pitches[Vyrn::maxChunkSize];
        for (int chunk = 0; chunk < 50; ++chunk)
        {
            // Pitch holds for a whole chunk at 0, 0.5, 1, 1.5 or 2 semitones, cycling with the
            // chunk number.
            std::fill (std::begin (pitches), std::end (pitches), 0.5f * (float) (chunk % 5));
            // Single-core overload: no detune modulation, results written into track.
            Vyrn::UnisonCore::advancePhases ({ osc, { pitches, nullptr }, *track }, Vyrn::maxChunkSize);
            for (int i = 0; i < Vyrn::maxChunkSize; ++i)
            {
                for (int v = 0; v < 8; ++v)
                {
                    // The expected phase is computed in float, just as the core must compute it,
                    // so the match can be exact.
                    const float advanced = track->phases[i][v] + track->increments[i][v];
                    const float expected = advanced - std::floor (advanced);
                    // After the last sample of a chunk, the next phase is the oscillator's current
                    // phase, which the next chunk starts from.
                    const float next = i + 1 < Vyrn::maxChunkSize ? track->phases[i + 1][v] : osc.getUnisonVoice (v).phase;
                    ASSERT_EQ (next, expected) << hz << " Hz, chunk " << chunk << ", sample " << i << ", voice " << v;
                }
            }
        }
    }
}
}
