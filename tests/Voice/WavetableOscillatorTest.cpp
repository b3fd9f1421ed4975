/*
 * Checks a unison wavetable oscillator against the wavetable it reads. Spectra are checked for
 * aliasing and pitch, and every rendered sample, plain, unison, warped or chunked, is matched
 * against the table's own getSample. Each test prepares an oscillator, sets frequency, voices,
 * table and position, and resets phases before rendering, because the expected output is computed
 * from the voice phases, increments, gains and pans that the oscillator exposes. The warp laws are
 * written out again here, so the expected read phase and mip level do not come from the
 * oscillator's own code. Shared state is only the factory bank and a cache of noise tables keyed
 * by shape.
 */
#include "FactoryWavetables.h"
#include "SpectrumAnalysis.h"
#include "Voice/RunSamples.h"
#include "Voice/SubtractiveOscillator.h"
#include "Voice/WavetableBank.h"
#include "Voice/WavetableOscillator.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace
{
using Vyrn::WavetableOscillator;

// Every render and level lookup uses this rate, so a one-second render is 48000 samples and
// integer frequencies fall exactly on DFT bins 1 Hz apart.
constexpr double oscillatorRate = 48000.0;

using vyrn::test::factoryBank;
using vyrn::test::renderLeft;

// The factory bank's first table, called "Saw Sweep" in these tests; the dereference relies on the
// bank holding an entry at index 0.
const Vyrn::Wavetable& sawSweep() { return *factoryBank().get (0); }

// One plain voice starting at phase 0, no drift.
void makePlain (WavetableOscillator& osc, const Vyrn::Wavetable* table, float hz, float position)
{
    // The steps run in a fixed order: prepare, then pitch, then drift, then the phase reset.
    osc.prepare (oscillatorRate);
    osc.setFrequency (hz);
    // With drift off each voice's increment stays fixed, so the expected phase step can be
    // computed from the increment alone.
    osc.drift = 0.0f;
    // phaseReset must be set before resetPhases; without it resetPhases gives the voices random,
    // distinct starting phases (see PhaseStartsSetTheSyncPhases).
    osc.phaseReset = true;
    osc.resetPhases();
    osc.table = table;
    osc.setPosition (position);
}

// "Saw Sweep" at one position and frequency, 1 s at 48 kHz, unwarped, one voice, no drift.
double sawSweepAliasing (float position, int hz)
{
    WavetableOscillator osc;
    makePlain (osc, &sawSweep(), (float) hz, position);
    // The table-driven pitch ratio at no modulation is 1 + 4e-6; without this the tone sits
    // off its DFT bins and the window's leakage (-77 dB at 440 Hz) hides the aliasing.
    osc.setFrequency ((float) hz / Vyrn::fastExp2 (0.0f));
    // Renders one second of the left channel and returns the power of everything off the harmonics
    // of hz relative to the harmonic power, in dB.
    return vyrn::test::aliasToHarmonicDb (renderLeft (osc, (int) oscillatorRate), hz);
}

// Position 0 is the sweep's first frame (two partials); position 1 its last, a full saw
// of 1023 partials, where band-limiting has the most to do.
TEST (WavetableOscillator, SawSweepStaysFreeOfAliasing)
{
    // Each case gives an upper bound on alias-to-harmonic power; the 3000 Hz cases allow 15 dB
    // more than the 440 Hz ones.
    struct Case { float position; int hz; double limitDb; };
    const Case cases[] = { { 0.0f, 440, -60.0 }, { 0.0f, 3000, -45.0 }, { 1.0f, 440, -60.0 }, { 1.0f, 3000, -45.0 } };

    for (auto c : cases)
    {
        const double db = sawSweepAliasing (c.position, c.hz);
        // The position is cast to int, so for the cases here the key reads e.g.
        // "alias_db_position_1_at_3000_hz".
        const auto key = "alias_db_position_" + std::to_string ((int) c.position) + "_at_" + std::to_string (c.hz) + "_hz";
        std::cout << "[ FIGURE   ] Saw Sweep position " << c.position << " at " << c.hz
                  << " Hz: alias-to-harmonic power " << db << " dB\n";
        // RecordProperty stores the figure in the gtest result output, next to the line printed
        // above.
        testing::Test::RecordProperty (key, std::to_string (db));
        // EXPECT rather than ASSERT, so every case is measured and reported even after one fails.
        EXPECT_LE (db, c.limitDb) << key;
    }
}

// With a one-second render each integer frequency is a DFT bin, so the strongest bin between 20
// and 2000 Hz must be exactly 440 Hz at the first, middle and last frame.
TEST (WavetableOscillator, FundamentalSitsAtThePlayedFrequency)
{
    for (float position : { 0.0f, 0.5f, 1.0f })
    {
        WavetableOscillator osc;
        makePlain (osc, &sawSweep(), 440.0f, position);
        const auto signal = renderLeft (osc, (int) oscillatorRate);

        // If every bin were zero, peakHz would stay 0 and the check would fail.
        int peakHz = 0;
        double peak = 0.0;
        for (int hz = 20; hz <= 2000; ++hz)
        {
            const double a = std::abs (vyrn::test::dftBin (signal, hz));
            if (a > peak)
            {
                peak = a;
                peakHz = hz;
            }
        }
        EXPECT_EQ (peakHz, 440) << "position " << position;
    }
}

TEST (WavetableOscillator, WithoutAUsableTableItIsSilentAndStandsStill)
{
    // setFrames without buildMipmaps leaves the table with no levels, so it counts as unusable
    // just like a null pointer.
    Vyrn::Wavetable unbuilt;
    ASSERT_TRUE (unbuilt.setFrames (std::vector<std::vector<float>> (2, std::vector<float> (64, 0.5f)), "Unbuilt"));

    for (const Vyrn::Wavetable* table : std::initializer_list<const Vyrn::Wavetable*> { nullptr, &unbuilt })
    {
        WavetableOscillator osc;
        osc.prepare (oscillatorRate);
        // Four voices with full sync warp give both unison phases and sync phases that would
        // visibly move if the oscillator ran.
        osc.setNumVoices (4);
        osc.setWarpAmount (1.0f);
        osc.warpMode = WavetableOscillator::warpSync;
        // Without phaseReset the start phases are random, so the test records them rather than
        // expecting zero.
        osc.resetPhases();
        osc.table = table;

        float phases[4], syncPhases[4];
        for (int i = 0; i < 4; ++i)
        {
            phases[i] = osc.getUnisonVoice (i).phase;
            syncPhases[i] = osc.getSyncPhase (i);
        }

        for (int n = 0; n < 1000; ++n)
        {
            // Outputs are primed to 1 so the check proves process writes silence rather than
            // leaving its arguments untouched.
            float left = 1.0f, right = 1.0f;
            osc.process (left, right);
            ASSERT_EQ (left, 0.0f);
            ASSERT_EQ (right, 0.0f);
        }
        for (int i = 0; i < 4; ++i)
        {
            // Exact equality: not even a rounding step of phase may happen while the table is
            // unusable.
            EXPECT_EQ (osc.getUnisonVoice (i).phase, phases[i]);
            EXPECT_EQ (osc.getSyncPhase (i), syncPhases[i]);
        }

        // A usable table sets it going again from where it stood.
        osc.table = &sawSweep();
        float left, right;
        osc.process (left, right);
        // Voice 0's phase must differ from the value recorded before, showing it advanced from
        // where it stood.
        EXPECT_NE (osc.getUnisonVoice (0).phase, phases[0]);
    }
}

// Each warp mode against the law written out here: the read phase from the plain phase t,
// and the level from the mip factor (how much faster the warp runs through the table).
TEST (WavetableOscillator, WarpModesReadTheWarpedPhaseAtTheRaisedLevel)
{
    // Modes 1, 2 and 3 are bend, sync and mirror, as labelled in the chunk cases below; 0 and the
    // out-of-range modes 7 and -1 must read the plain phase at factor 1.
    struct Case { int mode; float amount; };
    const Case cases[] = {
        { 0, 0.0f }, { 0, 0.8f },
        { 1, 0.0f }, { 1, 0.5f }, { 1, -0.5f }, { 1, 1.0f }, { 1, -1.0f },
        { 2, 0.0f }, { 2, 0.5f }, { 2, 1.0f }, { 2, -0.5f },
        { 3, 0.0f }, { 3, 0.5f }, { 3, 1.0f }, { 3, -1.0f },
        { 7, 0.8f }, { -1, 0.8f },
    };

    const auto& table = sawSweep();
    for (auto c : cases)
    {
        WavetableOscillator osc;
        makePlain (osc, &table, 1234.5f, 0.6f);
        osc.warpMode = c.mode;
        osc.setWarpAmount (c.amount);

        float sync = 0.0f;
        for (int n = 0; n < 2000; ++n)
        {
            // Read before process, since process advances the phase and the sample it returns uses
            // the pre-step phase.
            const float t = osc.getUnisonVoice (0).phase;
            float left, right;
            osc.process (left, right);
            const float next = osc.getUnisonVoice (0).phase;
            // A wrap shows as a drop in phase; adding 1 restores the step, e.g. t = 0.98, next =
            // 0.006 gives dt = 0.026.
            const bool wrapped = next < t;
            const float dt = next - t + (wrapped ? 1.0f : 0.0f);

            float read = t, factor = 1.0f;
            if (c.mode == 1)
            {
                // Clamping g to ±0.99 keeps the knee between 0.0545 and 0.9455; the read maps [0,
                // knee) onto [0, 0.5) and [knee, 1) onto [0.5, 1), e.g. g = 0.5 gives knee 0.275,
                // and t = 0.1 reads 0.1818.
                const float g = juce::jlimit (-0.99f, 0.99f, c.amount);
                const float knee = 0.5f - 0.45f * g;
                read = t < knee ? 0.5f * t / knee : 0.5f + 0.5f * (t - knee) / (1.0f - knee);
                // The factor is 1 / (1 - |g|), 2 at g = 0.5; the 0.05 floor caps it at 20, which g
                // = ±0.99 reaches.
                factor = 1.0f / std::max (1.0f - std::abs (g), 0.05f);
            }
            else if (c.mode == 2)
            {
                // The ratio runs from 1 to 4; negative amounts clamp to 0 and give ratio 1, and
                // amount 0.5 gives 2.5.
                const float ratio = 1.0f + 3.0f * juce::jlimit (0.0f, 1.0f, c.amount);
                // The read uses the sync phase from before this step; it then advances by ratio
                // times dt, wraps into [0, 1), and restarts at 0 whenever the main phase wraps.
                read = sync;
                sync += ratio * dt;
                sync -= std::floor (sync);
                if (wrapped)
                    sync = 0.0f;
                factor = ratio;
                // Checking the oscillator's sync phase every sample catches the first sample where
                // its sync phase and the model's part ways.
                ASSERT_NEAR (osc.getSyncPhase (0), sync, 1.0e-4f) << c.mode << " " << c.amount << " sample " << n;
            }
            else if (c.mode == 3)
            {
                const float amount = juce::jlimit (0.0f, 1.0f, c.amount);
                // The fold is a triangle, 2t up to 0.5 and 2 - 2t after, blended in by amount; t =
                // 0.75 at amount 1 reads 0.5, and the factor becomes 2.
                read = t + ((t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t) - t) * amount;
                factor = 1.0f + amount;
            }

            // The level follows the frequency the warp actually runs through the table, factor ×
            // dt × rate, which at factor 1 is the played frequency.
            const float level = table.getLevelForFrequency (factor * dt * (float) oscillatorRate, oscillatorRate);
            // The expected single-voice left output is the table read scaled by sqrt(1/2).
            const float expected = table.getSample (0.6f, read, level) * 0.70710677f;
            ASSERT_NEAR (left, expected, 2.0e-4f) << "mode " << c.mode << " amount " << c.amount << " sample " << n;
        }
    }
}

// Eight voices read side by side, frames and levels shared where they can be: each voice
// still reads what the table reads for it, at frame boundaries and where the cycle wraps.
TEST (WavetableOscillator, EveryUnisonVoiceReadsWhatTheTableReads)
{
    const auto& table = sawSweep();
    // Positions cover both ends, 10/31, the value the chunk cases label "on a frame", and values
    // between frames.
    for (float position : { 0.0f, 0.25f, 10.0f / 31.0f, 0.77f, 1.0f })
    {
        WavetableOscillator osc;
        osc.prepare (oscillatorRate);
        osc.setFrequency (700.0f);
        osc.setNumVoices (8);
        osc.setDetune (0.8f);
        osc.drift = 0.0f;
        osc.table = &table;
        osc.setPosition (position);
        // Here resetPhases runs without phaseReset, so the eight voices start at random phases and
        // the cycle wrap is met at different times.
        osc.resetPhases();

        for (int n = 0; n < 3000; ++n)
        {
            // Without drift each voice advances by its increment times the pitch ratio at
            // no modulation.
            double expectedLeft = 0.0, expectedRight = 0.0;
            // The sum covers every slot getUnisonVoice exposes up to maxVoices, so each slot must
            // add exactly what the oscillator adds for it.
            for (int i = 0; i < WavetableOscillator::maxVoices; ++i)
            {
                const auto voice = osc.getUnisonVoice (i);
                // The pitch ratio at no modulation is fastExp2(0), the same factor
                // sawSweepAliasing divides out.
                const float dt = 1.0f * Vyrn::fastExp2 (0.0f) * voice.increment;
                const float value = table.getSample (position, voice.phase, table.getLevelForFrequency (dt * (float) oscillatorRate, oscillatorRate));
                expectedLeft += (double) (value * voice.gain * voice.panLeft);
                expectedRight += (double) (value * voice.gain * voice.panRight);
            }

            float left, right;
            osc.process (left, right);
            // The expected sums are accumulated in double, so 2e-6 leaves room only for float
            // rounding in the oscillator.
            ASSERT_NEAR (left, expectedLeft, 2.0e-6) << "position " << position << ", sample " << n;
            ASSERT_NEAR (right, expectedRight, 2.0e-6) << "position " << position << ", sample " << n;
        }
    }
}

// Position must clamp to [0, 1] and warp amount to [-1, 1], and a NaN must become 0 in both.
TEST (WavetableOscillator, SettersClamp)
{
    WavetableOscillator osc;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> positions[] = { { -0.5f, 0.0f }, { 0.3f, 0.3f }, { 1.7f, 1.0f }, { nan, 0.0f } };
    for (auto [in, out] : positions)
    {
        osc.setPosition (in);
        EXPECT_EQ (osc.getPosition(), out) << in;
    }

    const std::pair<float, float> amounts[] = { { -3.0f, -1.0f }, { -0.4f, -0.4f }, { 2.0f, 1.0f }, { nan, 0.0f } };
    for (auto [in, out] : amounts)
    {
        osc.setWarpAmount (in);
        EXPECT_EQ (osc.getWarpAmount(), out) << in;
    }
}

// Sync phases start at 0 after prepare, copy the random start phases after a plain resetPhases,
// stay at 0 after randomisePhases, and return to 0 with the phases after a reset with phaseReset
// set.
TEST (WavetableOscillator, PhaseStartsSetTheSyncPhases)
{
    WavetableOscillator osc;
    osc.prepare (oscillatorRate);
    for (int i = 0; i < WavetableOscillator::maxVoices; ++i)
        EXPECT_EQ (osc.getSyncPhase (i), 0.0f) << "prepare";

    osc.resetPhases();
    int distinct = 0;
    for (int i = 0; i < WavetableOscillator::maxVoices; ++i)
    {
        EXPECT_EQ (osc.getSyncPhase (i), osc.getUnisonVoice (i).phase) << "random start " << i;
        // Counts neighbouring voices, with the last compared to the first, whose start phases
        // differ; at least one such pair shows the starts are not all equal.
        distinct += osc.getUnisonVoice (i).phase != osc.getUnisonVoice ((i + 1) % WavetableOscillator::maxVoices).phase;
    }
    EXPECT_GT (distinct, 0);

    osc.randomisePhases();
    for (int i = 0; i < WavetableOscillator::maxVoices; ++i)
        EXPECT_EQ (osc.getSyncPhase (i), 0.0f) << "randomise " << i;

    // A plain reset first, so the reset with phaseReset starts from random phases it has to clear.
    osc.resetPhases();
    osc.phaseReset = true;
    osc.resetPhases();
    for (int i = 0; i < WavetableOscillator::maxVoices; ++i)
    {
        EXPECT_EQ (osc.getUnisonVoice (i).phase, 0.0f) << "reset " << i;
        EXPECT_EQ (osc.getSyncPhase (i), 0.0f) << "reset " << i;
    }
}

// The unison layout is the subtractive oscillator's, not a copy of it that could drift apart.
TEST (WavetableOscillator, UnisonLayoutMatchesTheSubtractiveOscillator)
{
    for (int voices = 1; voices <= 8; ++voices)
    {
        WavetableOscillator wavetable;
        Vyrn::SubtractiveOscillator subtractive;
        // Both are set up through the shared UnisonCore base, so the same setter calls reach each,
        // and all eight slots must match exactly.
        for (Vyrn::UnisonCore* osc : { (Vyrn::UnisonCore*) &wavetable, (Vyrn::UnisonCore*) &subtractive })
        {
            osc->prepare (44100.0);
            osc->setFrequency (330.0f);
            osc->setNumVoices (voices);
            osc->setDetune (0.7f);
            osc->setBlend (0.3f);
            osc->setSpread (0.9f);
        }

        for (int i = 0; i < 8; ++i)
        {
            const auto a = wavetable.getUnisonVoice (i), b = subtractive.getUnisonVoice (i);
            EXPECT_EQ (a.increment, b.increment) << voices << " voices, voice " << i;
            EXPECT_EQ (a.detuneSemitones, b.detuneSemitones) << voices << " voices, voice " << i;
            EXPECT_EQ (a.gain, b.gain) << voices << " voices, voice " << i;
            EXPECT_EQ (a.panLeft, b.panLeft) << voices << " voices, voice " << i;
            EXPECT_EQ (a.panRight, b.panRight) << voices << " voices, voice " << i;
        }
    }
}
}

namespace
{
// A table of noise frames (every harmonic present), short enough that reads often wrap.
const Vyrn::Wavetable& noiseTable (int numFrames, int frameSize)
{
    // std::map nodes never move, so references returned earlier stay valid when later shapes are
    // added; numLevels 0 marks an entry not yet built.
    static std::map<std::pair<int, int>, Vyrn::Wavetable> tables;
    auto& table = tables[{ numFrames, frameSize }];
    if (table.numLevels == 0)
    {
        // The fixed seed makes every table of one shape hold the same noise on every run.
        juce::Random random (99);
        std::vector<std::vector<float>> frames ((size_t) numFrames, std::vector<float> ((size_t) frameSize));
        for (auto& frame : frames)
            for (auto& sample : frame)
                sample = random.nextFloat() * 2.0f - 1.0f;
        table.setFrames (std::move (frames), "Noise");
        table.buildMipmaps();
    }
    return table;
}

struct ChunkCase
{
    const char* label;
    const Vyrn::Wavetable* table;
    int voices;
    float hz, detune;
    int warpMode;
    // The ranges are swept linearly from the first sample of the first chunk to the last sample of
    // the last.
    float warpFrom, warpTo;                   // the warp amount moves across each chunk
    float positionFrom, positionTo;           // so does the position (beyond 0..1 it clamps)
    float pitchSemitones;                     // and the pitch, by up to this much either way
    // Samples per chunk; the arrays below are sized by Vyrn::maxChunkSize, so this must not exceed
    // it.
    int chunkLength;
};

// The read phase and the mip factor of the warp of one voice, as the law has them; sync: the
// voice's sync phase, moved on.
std::pair<float, float> warpedRead (int mode, float amount, float t, float dt, float& sync)
{
    // Restates the warp laws of WarpModesReadTheWarpedPhaseAtTheRaisedLevel; any mode other than
    // 1, 2 or 3 reads the plain phase at factor 1.
    switch (mode)
    {
        case 1:
        {
            const float g = juce::jlimit (-0.99f, 0.99f, amount);
            const float knee = 0.5f - 0.45f * g;
            // The 0.001 floors guard both divisions, though with g clamped the knee stays between
            // 0.0545 and 0.9455.
            const float read = t < knee ? 0.5f * t / std::max (knee, 0.001f) : 0.5f + 0.5f * (t - knee) / std::max (1.0f - knee, 0.001f);
            return { read, 1.0f / std::max (1.0f - std::abs (g), 0.05f) };
        }
        case 2:
        {
            const float ratio = 1.0f + 3.0f * juce::jlimit (0.0f, 1.0f, amount);
            const float read = sync;
            sync += ratio * dt;
            sync -= std::floor (sync);
            // The chunk track gives each sample's phase and increment but not the next phase, so
            // the wrap is detected as t + dt reaching 1.
            if (t + dt >= 1.0f)
                sync = 0.0f;
            return { read, ratio };
        }
        case 3:
        {
            const float c = juce::jlimit (0.0f, 1.0f, amount);
            return { t + ((t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t) - t) * c, 1.0f + c };
        }
        default:
            return { t, 1.0f };
    }
}

// Renders chunks through the voice's path (phases tracked first, then the waveform of the
// whole chunk) and checks every sample against the table's own read, voice by voice, and the
// sync phases against the law.
void expectChunksReadWhatTheTableReads (const ChunkCase& c)
{
    WavetableOscillator osc;
    // The seed is set before prepare so that drift and the random start phases repeat from run to
    // run; with drift on, the expected values rely on the tracked phases and increments, not on
    // the nominal pitch.
    osc.setRandomSeed (7);
    osc.prepare (oscillatorRate);
    osc.setFrequency (c.hz);
    osc.setNumVoices (c.voices);
    osc.setDetune (c.detune);
    osc.drift = 1.0f;
    osc.table = c.table;
    osc.warpMode = c.warpMode;
    osc.resetPhases();

    const auto& table = *c.table;
    const float top = (float) (table.numLevels - 1);
    // The model's copy of every voice's sync phase, starting from the oscillator's own values
    // after resetPhases.
    float syncs[WavetableOscillator::maxVoices];
    for (int v = 0; v < WavetableOscillator::maxVoices; ++v)
        syncs[v] = osc.getSyncPhase (v);

    const int n = c.chunkLength;
    for (int chunk = 0; chunk < 6; ++chunk)
    {
        float pitches[Vyrn::maxChunkSize], positions[Vyrn::maxChunkSize], warps[Vyrn::maxChunkSize];
        for (int i = 0; i < n; ++i)
        {
            // along runs from 0 to 1 over all six chunks; for n = 64 the last sample is (5·64 +
            // 63) / 383 = 1.
            const float along = (float) (chunk * n + i) / (float) (6 * n - 1);
            // The pitch swings over 6 radians of a sine, reaching ±pitchSemitones.
            pitches[i] = c.pitchSemitones * std::sin (6.0f * along);
            positions[i] = c.positionFrom + (c.positionTo - c.positionFrom) * along;
            warps[i] = c.warpFrom + (c.warpTo - c.warpFrom) * along;
        }

        // One chunk is not heard: it comes out silent, but its sync phases move on all the same.
        const bool silent = chunk == 3;
        WavetableOscillator::PhaseTrack track;
        // advancePhases fills the track with each sample's per-voice phase, increment and
        // increment octaves for n samples before any waveform is read.
        WavetableOscillator::advancePhases ({ osc, { pitches, nullptr }, track }, n);
        float left[Vyrn::maxChunkSize], right[Vyrn::maxChunkSize];
        osc.renderValues (left, right, n, track, positions, warps, silent);

        for (int i = 0; i < n; ++i)
        {
            if (silent)
            {
                for (int v = 0; v < c.voices; ++v)
                    warpedRead (c.warpMode, juce::jlimit (-1.0f, 1.0f, warps[i]), track.phases[i][v], track.increments[i][v], syncs[v]);
                ASSERT_EQ (left[i], 0.0f) << c.label << ", sample " << i;
                ASSERT_EQ (right[i], 0.0f) << c.label << ", sample " << i;
                continue;
            }


            // Warp is clamped to [-1, 1], as setWarpAmount does, before the law applies its own
            // clamps.
            const float warpAmount = juce::jlimit (-1.0f, 1.0f, warps[i]);
            double expectedLeft = 0.0, expectedRight = 0.0;
            for (int v = 0; v < c.voices; ++v)
            {
                const auto [read, mipFactor] = warpedRead (c.warpMode, warpAmount, track.phases[i][v], track.increments[i][v], syncs[v]);
                // For frameSize 2048 and mipFactor 1 the added term is log2(2048) + 1 = 12; the
                // sum is then clamped to [0, top].
                const float octaves = track.incrementOctaves[i][v] + (Vyrn::simd::log2 (mipFactor * (float) table.frameSize) + 1.0f);
                const float level = octaves > 0.0f ? std::min (octaves, top) : 0.0f;
                const float value = table.getSample (positions[i], read, level);
                const auto voice = osc.getUnisonVoice (v);
                expectedLeft += (double) value * (double) (voice.gain * voice.panLeft);
                expectedRight += (double) value * (double) (voice.gain * voice.panRight);
            }
            // The tolerance is looser than in the per-sample test, covering the chunked path's
            // different arithmetic order.
            ASSERT_NEAR (left[i], expectedLeft, 2.0e-5) << c.label << ", chunk " << chunk << ", sample " << i;
            ASSERT_NEAR (right[i], expectedRight, 2.0e-5) << c.label << ", chunk " << chunk << ", sample " << i;
        }
    }
    // After all six chunks the oscillator's sync phases must still match the model's.
    for (int v = 0; v < c.voices; ++v)
        EXPECT_NEAR (osc.getSyncPhase (v), syncs[v], 1.0e-5f) << c.label << ", voice " << v;
}
}

// The voice renders whole chunks: each voice still reads what the table reads for it, with one
// voice or many, odd counts, voices whose level pairs differ, reads across the cycle's end and
// the frames' ends, every warp, positions on and between frames, and chunks of any length.
TEST (WavetableOscillator, ChunksReadWhatTheTableReads)
{
    const auto& saw = sawSweep();
    // Three 64-sample frames and a single 256-sample frame, both noise, so reads wrap often and
    // cross frame ends.
    const auto& shortNoise = noiseTable (3, 64);
    const auto& singleFrame = noiseTable (1, 256);
    // Fields follow ChunkCase's order; the positions of "one voice" and "on a frame" lie beyond or
    // exactly on frame points, and mode 9 checks that an unknown mode reads plain.
    const ChunkCase cases[] = {
        { "one voice", &saw, 1, 440.0f, 0.25f, 0, 0.0f, 0.0f, -0.2f, 1.2f, 12.0f, 64 },
        { "three voices", &saw, 3, 440.0f, 0.5f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 12.0f, 64 },
        { "five voices", &saw, 5, 220.0f, 0.7f, 0, 0.0f, 0.0f, 0.3f, 0.7f, 12.0f, 37 },
        { "eight voices", &saw, 8, 440.0f, 0.5f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 12.0f, 64 },
        { "seven voices, short chunks", &saw, 7, 700.0f, 0.5f, 0, 0.0f, 0.0f, 1.0f, 0.0f, 7.0f, 5 },
        { "level pairs differing", &saw, 8, 375.0f, 1.0f, 0, 0.0f, 0.0f, 0.2f, 0.25f, 0.0f, 64 },
        { "up to the last level", &saw, 8, 12000.0f, 1.0f, 0, 0.0f, 0.0f, 0.5f, 0.6f, 0.0f, 64 },
        { "on a frame", &saw, 8, 300.0f, 0.5f, 0, 0.0f, 0.0f, 10.0f / 31.0f, 10.0f / 31.0f, 12.0f, 64 },
        { "wrapping reads", &shortNoise, 8, 2000.0f, 0.8f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 12.0f, 64 },
        { "one frame", &singleFrame, 6, 900.0f, 0.5f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 12.0f, 64 },
        { "bend", &saw, 8, 500.0f, 0.5f, 1, -1.0f, 1.0f, 0.0f, 1.0f, 5.0f, 64 },
        { "sync", &shortNoise, 6, 800.0f, 0.5f, 2, -0.2f, 1.0f, 0.1f, 0.9f, 5.0f, 64 },
        { "mirror", &saw, 4, 1500.0f, 0.5f, 3, 0.0f, 1.0f, 1.0f, 0.0f, 5.0f, 33 },
        { "other mode", &saw, 8, 250.0f, 0.5f, 9, 0.3f, 0.9f, 0.0f, 1.0f, 5.0f, 64 },
        { "whole chunks", &saw, 8, 375.0f, 1.0f, 1, -0.5f, 0.5f, 0.0f, 1.0f, 12.0f, Vyrn::maxChunkSize },
        { "long odd chunks", &shortNoise, 7, 1200.0f, 0.8f, 2, 0.0f, 1.0f, 1.0f, 0.0f, 12.0f, Vyrn::maxChunkSize - 1 },
    };

    // The body runs once for each instruction set, and SCOPED_TRACE names the set in any failure.
    vyrn::test::forEachInstructionSet ([&] (const char* instructionSet)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (instructionSet);
            expectChunksReadWhatTheTableReads (c);
        }
    });
}
