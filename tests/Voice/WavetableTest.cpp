/*
 * Checks the Wavetable container: frame validation and sanitising in setFrames, band-limited
 * levels from buildMipmaps, getSample's wrapping, clamping and cubic interpolation, the
 * pitch-to-level mapping, and move-only ownership. A table is filled by setFrames and only becomes
 * readable after buildMipmaps; until then numLevels is 0 and every read is silence. Noise frames
 * hold every harmonic, so the truncation at each level shows in the harmonic magnitudes. Several
 * tests also point an oscillator at a table, showing that an empty table leaves it silent and
 * still.
 */
#include "Voice/Wavetable.h"
#include "Voice/WavetableOscillator.h"
#include "SpectrumAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
using Frames = std::vector<std::vector<float>>;

// Frame f holds a deterministic pseudo-random waveform: every harmonic present, DC included.
Frames makeNoiseFrames (int numFrames, int frameSize)
{
    // Seeding by frame size gives different noise for each size but the same noise for one size
    // every time.
    juce::Random random (1234 + frameSize);
    Frames frames ((size_t) numFrames, std::vector<float> ((size_t) frameSize));
    for (auto& frame : frames)
        for (auto& sample : frame)
            sample = random.nextFloat() * 2.0f - 1.0f;
    return frames;
}

Vyrn::Wavetable makeTable (int numFrames, int frameSize)
{
    Vyrn::Wavetable table;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE (table.setFrames (makeNoiseFrames (numFrames, frameSize), "Noise"));
    table.buildMipmaps();
    return table;
}

TEST (Wavetable, LevelCountIsLog2OfTheFrameSize)
{
    // numLevels equals log2 of the frame size for each accepted size from 64 to 8192, and every
    // level keeps the full frame length.
    const std::pair<int, int> cases[] = { { 64, 6 }, { 128, 7 }, { 256, 8 }, { 512, 9 }, { 1024, 10 },
                                          { 2048, 11 }, { 4096, 12 }, { 8192, 13 } };
    for (auto [frameSize, levels] : cases)
    {
        const auto table = makeTable (2, frameSize);
        EXPECT_EQ (table.numLevels, levels) << frameSize;
        ASSERT_EQ (table.numFrames, 2);
        for (int level = 0; level < levels; ++level)
            for (int f = 0; f < 2; ++f)
                EXPECT_EQ ((int) table.getLevelFrame (level, f).size(), frameSize);
    }
}

// Level j must hold the source's harmonics 0 .. frameSize / 2^(j+1) unchanged and nothing above.
TEST (Wavetable, EachLevelIsTheFrameTruncatedAtItsHarmonicLimit)
{
    for (int frameSize : { 64, 512 })
    {
        const auto table = makeTable (3, frameSize);
        for (int f = 0; f < 3; ++f)
        {
            const auto source = vyrn::test::harmonicMagnitudes (table.frames[(size_t) f], frameSize / 2);
            // Level 0 must be the source frame, bit for bit.
            EXPECT_EQ (table.getLevelFrame (0, f), table.frames[(size_t) f]);

            for (int level = 1; level < table.numLevels; ++level)
            {
                // For frameSize 512, level 1 keeps harmonics up to 128 and level 8 only harmonic
                // 1; level 0 keeps all 256.
                const int limit = frameSize >> (level + 1);
                const auto held = vyrn::test::harmonicMagnitudes (table.getLevelFrame (level, f), frameSize / 2);
                for (int k = 0; k <= frameSize / 2; ++k)
                    EXPECT_NEAR (held[(size_t) k], k <= limit ? source[(size_t) k] : 0.0, 1.0e-5)
                        << "size " << frameSize << " level " << level << " harmonic " << k;
            }
        }
    }
}

TEST (Wavetable, LastLevelOfABigFrameIsItsFundamental)
{
    constexpr int size = 8192;
    // Partial k has amplitude 1/k, so 100 of them summed form a band-limited saw.
    auto partial = [] (int k, size_t i) { return std::sin (2.0 * M_PI * k * (double) i / size) / k; };

    Frames frames (1, std::vector<float> (size));
    for (size_t i = 0; i < size; ++i)
        for (int k = 1; k <= 100; ++k)
            frames[0][i] += (float) partial (k, i);

    Vyrn::Wavetable table;
    ASSERT_TRUE (table.setFrames (std::move (frames), "Saw"));
    table.buildMipmaps();

    // The last level, 12, has limit 8192 >> 13 = 1, the fundamental alone, and level 11 has limit
    // 2, the first two partials.
    ASSERT_EQ (table.numLevels, 13);
    for (size_t i = 0; i < size; i += 97)
    {
        EXPECT_NEAR (table.getFrame (12, 0)[i], partial (1, i), 1.0e-5) << i;
        EXPECT_NEAR (table.getFrame (11, 0)[i], partial (1, i) + partial (2, i), 1.0e-5) << i;
    }
}

TEST (Wavetable, SetFramesRejectsBadDimensionsAndKeepsItsContent)
{
    auto table = makeTable (4, 256);
    const auto before = table.frames;
    // Recorded so that each rejected call can be shown to leave reads unchanged.
    const float sampleBefore = table.getSample (0.3f, 0.37f, 2.5f);

    auto framesOf = [] (std::initializer_list<int> sizes)
    {
        Frames frames;
        for (int size : sizes)
            frames.emplace_back ((size_t) size, 0.5f);
        return frames;
    };

    // 63, 65 and 96 are not powers of two; 32 and 16384 are powers of two but outside the accepted
    // 64 to 8192; the last two cases have mixed lengths or an empty first frame.
    const std::pair<const char*, Frames> cases[] = {
        { "no frames", {} },
        { "63", framesOf ({ 63 }) },
        { "65", framesOf ({ 65 }) },
        { "96", framesOf ({ 96 }) },
        { "32", framesOf ({ 32 }) },
        { "8193", framesOf ({ 8193 }) },
        { "16384", framesOf ({ 16384 }) },
        { "mixed lengths", framesOf ({ 256, 256, 128 }) },
        { "empty first frame", framesOf ({ 0, 256 }) },
    };
    // The structured binding copies each pair, so the move below empties the copy and leaves the
    // cases untouched.
    for (auto [label, frames] : cases)
    {
        EXPECT_FALSE (table.setFrames (std::move (frames), "Other")) << label;
        EXPECT_EQ (table.name, "Noise") << label;
        EXPECT_EQ (table.frameSize, 256) << label;
        EXPECT_EQ (table.numFrames, 4) << label;
        EXPECT_EQ (table.numLevels, 8) << label;
        EXPECT_EQ (table.frames, before) << label;
        EXPECT_EQ (table.getSample (0.3f, 0.37f, 2.5f), sampleBefore) << label;
    }
}

// A table moved from holds nothing, like a new one: an oscillator pointed at it is silent and
// its phases stand still.
void expectEmptyAndUnplayable (const Vyrn::Wavetable& movedFrom)
{
    EXPECT_TRUE (movedFrom.frames.empty());
    EXPECT_EQ (movedFrom.frameSize, 0);
    EXPECT_EQ (movedFrom.numFrames, 0);
    EXPECT_EQ (movedFrom.numLevels, 0);
    EXPECT_FALSE (movedFrom.hasLevels());
    EXPECT_EQ (movedFrom.getSample (0.3f, 0.37f, 2.5f), 0.0f);

    Vyrn::WavetableOscillator osc;
    osc.prepare (48000.0);
    osc.setNumVoices (3);
    osc.setFrequency (440.0f);
    osc.resetPhases();
    osc.table = &movedFrom;
    // isPlayable is false for a table with no levels, matching the silence checked below.
    EXPECT_FALSE (osc.isPlayable());

    const float phase = osc.getUnisonVoice (0).phase, syncPhase = osc.getSyncPhase (0);
    for (int n = 0; n < 256; ++n)
    {
        float left = 1.0f, right = 1.0f;
        osc.process (left, right);
        ASSERT_EQ (left, 0.0f);
        ASSERT_EQ (right, 0.0f);
    }
    EXPECT_EQ (osc.getUnisonVoice (0).phase, phase);
    EXPECT_EQ (osc.getSyncPhase (0), syncPhase);
}

// The levels' frame starts point into the table's own samples: a table that moves keeps reading
// them, and a copy, which would read the original's, is not possible.
TEST (Wavetable, MovedTableReadsTheSameLevels)
{
    // Copying is ruled out at compile time, so only moves can transfer a table.
    static_assert (! std::is_copy_constructible_v<Vyrn::Wavetable> && ! std::is_copy_assignable_v<Vyrn::Wavetable>);

    auto original = makeTable (4, 256);
    const float before = original.getSample (0.3f, 0.37f, 2.5f);
    const auto levelBefore = original.getLevelFrame (3, 2);

    Vyrn::Wavetable moved (std::move (original));
    EXPECT_EQ (moved.getSample (0.3f, 0.37f, 2.5f), before);
    EXPECT_EQ (moved.getLevelFrame (3, 2), levelBefore);
    expectEmptyAndUnplayable (original);

    // What the moved-from table holds next is its own: the moved table does not read it.
    ASSERT_TRUE (original.setFrames (makeNoiseFrames (4, 256), "Other"));
    // Filling frame 2 with a constant makes its level 3 differ from the noise frame it held
    // before.
    std::fill (original.frames[2].begin(), original.frames[2].end(), 0.5f);
    original.buildMipmaps();
    EXPECT_NE (original.getLevelFrame (3, 2), levelBefore);
    EXPECT_EQ (moved.getSample (0.3f, 0.37f, 2.5f), before);
    EXPECT_EQ (moved.getLevelFrame (3, 2), levelBefore);

    Vyrn::Wavetable assigned;
    // Move assignment must carry the levels over just as the move constructor does.
    assigned = std::move (moved);
    EXPECT_EQ (assigned.getSample (0.3f, 0.37f, 2.5f), before);
    EXPECT_EQ (assigned.getLevelFrame (3, 2), levelBefore);
    expectEmptyAndUnplayable (moved);
}

TEST (Wavetable, SetFramesStartsOverWithoutLevels)
{
    auto table = makeTable (4, 256);
    Frames frames (2, std::vector<float> (64, 0.25f));
    // A NaN and an infinity that setFrames must replace with 0.
    frames[1][5] = std::numeric_limits<float>::quiet_NaN();
    frames[1][6] = std::numeric_limits<float>::infinity();

    ASSERT_TRUE (table.setFrames (std::move (frames), "Fresh"));
    EXPECT_EQ (table.name, "Fresh");
    EXPECT_EQ (table.frameSize, 64);
    EXPECT_EQ (table.numFrames, 2);
    // Replacing the frames drops the old levels; reads stay silent until buildMipmaps runs again.
    EXPECT_EQ (table.numLevels, 0);
    EXPECT_FALSE (table.hasLevels());
    EXPECT_EQ (table.getSample (0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ (table.frames[1][5], 0.0f);
    EXPECT_EQ (table.frames[1][6], 0.0f);

    // After building, no level may hold a non-finite sample.
    table.buildMipmaps();
    for (int level = 0; level < table.numLevels; ++level)
        for (int f = 0; f < table.numFrames; ++f)
            for (float sample : table.getLevelFrame (level, f))
                ASSERT_TRUE (std::isfinite (sample));
}

TEST (Wavetable, PhaseWrapsAndPositionClamps)
{
    const auto table = makeTable (32, 256);
    struct Case { float position, phase, samePosition, samePhase; };
    // Phase wraps modulo 1 in both directions, so 1.25, -0.25 and 7.125 read at 0.25, 0.75 and
    // 0.125; position clamps to 0 and 1.
    const Case cases[] = {
        { 0.4f, 1.25f, 0.4f, 0.25f },
        { 0.4f, -0.25f, 0.4f, 0.75f },
        { 0.4f, 7.125f, 0.4f, 0.125f },
        { -0.5f, 0.3f, 0.0f, 0.3f },
        { 1.7f, 0.3f, 1.0f, 0.3f },
    };
    for (auto c : cases)
        EXPECT_FLOAT_EQ (table.getSample (c.position, c.phase, 1.5f), table.getSample (c.samePosition, c.samePhase, 1.5f))
            << c.position << ", " << c.phase;
}

TEST (Wavetable, ReadsOnTheGridReturnStoredSamples)
{
    const auto table = makeTable (32, 256);
    for (int level : { 0, 3, 7 })
        for (int i : { 0, 17, 255 })
        {
            const float phase = (float) i / 256.0f;
            // With 32 frames, position 1 is frame 31 and 10/31 is frame 10, and phase i/256 lands
            // on sample i, so each read returns the stored sample exactly.
            EXPECT_EQ (table.getSample (1.0f, phase, (float) level), table.getFrame (level, 31)[i]) << level << ", " << i;
            EXPECT_EQ (table.getSample (0.0f, phase, (float) level), table.getFrame (level, 0)[i]) << level << ", " << i;
            EXPECT_EQ (table.getSample (10.0f / 31.0f, phase, (float) level), table.getFrame (level, 10)[i]) << level << ", " << i;
        }

    const auto single = makeTable (1, 128);
    // A single-frame table ignores position; phase 0.5 of 128 samples is sample 64.
    EXPECT_EQ (single.getSample (0.0f, 0.5f, 0.0f), single.frames[0][64]);
    EXPECT_EQ (single.getSample (0.8f, 0.5f, 0.0f), single.frames[0][64]);
}

TEST (Wavetable, FractionalLevelsCrossfadeNeighbours)
{
    const auto table = makeTable (2, 2048);
    const float phase = 100.0f / 2048.0f;
    auto stored = [&] (int level) { return table.getFrame (level, 0)[100]; };

    // A fractional level of 0.5e-4 still returns level 3's stored sample exactly.
    EXPECT_EQ (table.getSample (0.0f, phase, 3.0f + 0.5e-4f), stored (3));
    EXPECT_NEAR (table.getSample (0.0f, phase, 3.5f), 0.5f * (stored (3) + stored (4)), 1.0e-6f);
    EXPECT_NEAR (table.getSample (0.0f, phase, 3.25f), 0.75f * stored (3) + 0.25f * stored (4), 1.0e-6f);
    // Levels above the top clamp to level 10, the last of a 2048-sample table's 11, and negative
    // levels clamp to 0.
    EXPECT_EQ (table.getSample (0.0f, phase, 20.0f), stored (10));
    EXPECT_EQ (table.getSample (0.0f, phase, -2.0f), stored (0));
}

TEST (Wavetable, NonFiniteArgumentsReadAsZero)
{
    const auto table = makeTable (8, 256);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (float bad : { nan, inf, -inf })
    {
        // A non-finite position, phase or level each read as 0.
        EXPECT_EQ (table.getSample (bad, 0.3f, 2.0f), table.getSample (0.0f, 0.3f, 2.0f)) << bad;
        EXPECT_EQ (table.getSample (0.6f, bad, 2.0f), table.getSample (0.6f, 0.0f, 2.0f)) << bad;
        EXPECT_EQ (table.getSample (0.6f, 0.3f, bad), table.getSample (0.6f, 0.3f, 0.0f)) << bad;
    }
    // A phase just below zero reads the same as 0.
    EXPECT_EQ (table.getSample (0.6f, -1.0e-10f, 2.0f), table.getSample (0.6f, 0.0f, 2.0f));
}

TEST (Wavetable, EmptyOrUnbuiltTableReadsSilence)
{
    Vyrn::Wavetable empty;
    EXPECT_EQ (empty.getSample (0.5f, 0.25f, 1.0f), 0.0f);
    // With no frames the level is 0 and buildMipmaps adds none.
    EXPECT_EQ (empty.getLevelForFrequency (440.0f, 48000.0), 0.0f);
    empty.buildMipmaps();
    EXPECT_EQ (empty.numLevels, 0);
}

TEST (Wavetable, LevelForFrequency)
{
    const auto table = makeTable (1, 2048);
    struct Case { float hz; double rate; float level; };
    const Case cases[] = {
        { 440.0f, 48000.0, std::log2 (440.0f / 48000.0f * 2048.0f) + 1.0f }, // about 5.23
        { 12.0f, 48000.0, std::log2 (0.512f) + 1.0f },                         // x = 0.512
        { 11.71875f, 48000.0, 0.0f },                                          // x = 0.5
        { 23.4375f, 48000.0, 1.0f },                                           // x = 1
        { 3000.0f, 48000.0, 8.0f },                                            // x = 128
        { 20000.0f, 48000.0, 10.0f },
        { 0.0f, 48000.0, 0.0f },
        { -5.0f, 48000.0, 0.0f },
        { 440.0f, 0.0, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 48000.0, 0.0f },
    };
    for (auto c : cases)
        EXPECT_NEAR (table.getLevelForFrequency (c.hz, c.rate), c.level, 1.0e-5f)
            << c.hz << " at " << c.rate;

    const auto tiny = makeTable (1, 64);
    // 20000 / 44100 × 64 ≈ 29 gives about 5.86, clamped to 5, the top level of a 64-sample table.
    EXPECT_EQ (tiny.getLevelForFrequency (20000.0f, 44100.0), 5.0f);
}

// The point of the level choice: whatever is played, the lower of the two levels read holds no
// harmonic above Nyquist (up to the last level, which holds the fundamental alone).
TEST (Wavetable, LevelChoiceKeepsEveryReadHarmonicBelowNyquist)
{
    for (int frameSize : { 64, 2048, 8192 })
    {
        const auto table = makeTable (1, frameSize);
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (float hz = 8.0f; hz < 0.5f * (float) rate; hz *= 1.01f)
            {
                const int lower = (int) table.getLevelForFrequency (hz, rate);
                // The truncation limit of the lower level: for 2048 samples at 3000 Hz and 48 kHz,
                // level 8 keeps 4 harmonics, and 4 × 3000 = 12000 Hz, below 24000.
                const int highestHarmonic = lower == 0 ? frameSize / 2 : frameSize >> (lower + 1);
                // The last level is exempt, since it keeps the fundamental however high the pitch.
                if (lower < table.numLevels - 1)
                    ASSERT_LE ((double) highestHarmonic * hz, 0.5 * rate * (1.0 + 1.0e-6))
                        << frameSize << " at " << hz << " Hz, " << rate;
            }
    }
}

// Between samples and between frames the read is the Catmull-Rom cubic: it passes through
// the stored points and reproduces any quadratic exactly.
TEST (Wavetable, ReadsBetweenPointsFollowTheCatmullRomCubic)
{
    auto quadratic = [] (float x) { return 0.01f * x * x - 0.3f * x + 0.5f; };

    Frames samples (1, std::vector<float> (64));
    for (int i = 0; i < 64; ++i)
        samples[0][(size_t) i] = quadratic ((float) i);
    Vyrn::Wavetable single;
    ASSERT_TRUE (single.setFrames (std::move (samples), "Quadratic"));
    single.buildMipmaps();
    for (float x : { 10.25f, 11.5f, 30.9f })
        EXPECT_NEAR (single.getSample (0.0f, x / 64.0f, 0.0f), quadratic (x), 1.0e-5f) << x;

    // Across 5 frames the value at one sample follows the quadratic in the frame number.
    Frames frames (5, std::vector<float> (64));
    for (int f = 0; f < 5; ++f)
        frames[(size_t) f][7] = quadratic (10.0f * (float) f);
    Vyrn::Wavetable morph;
    ASSERT_TRUE (morph.setFrames (std::move (frames), "Morph"));
    morph.buildMipmaps();
    // Position f/4 across 5 frames puts the read at frame coordinate f.
    for (float f : { 1.25f, 1.5f, 2.75f })
        EXPECT_NEAR (morph.getSample (f / 4.0f, 7.0f / 64.0f, 0.0f), quadratic (10.0f * f), 1.0e-5f) << f;

    // The end frames repeat: between frames 0 and 1 the points are frame 0, 0, 1, 2.
    const float a = quadratic (0.0f), b = quadratic (0.0f), c = quadratic (10.0f), d = quadratic (20.0f), t = 0.5f;
    // The Catmull-Rom cubic in nested form at t = 0.5; the repeated end point breaks exact
    // quadratic fit, so the expectation comes from the formula rather than from quadratic(5).
    const float cubic = b + 0.5f * t * ((c - a) + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
    EXPECT_NEAR (morph.getSample (t / 4.0f, 7.0f / 64.0f, 0.0f), cubic, 1.0e-5f);
}

TEST (Wavetable, PowerOfTwo)
{
    // 1 and 2^30 count as powers of two; 0, negatives and non-powers do not.
    for (int n : { 1, 2, 64, 8192, 1 << 30 })
        EXPECT_TRUE (Vyrn::Wavetable::isPowerOfTwo (n)) << n;
    for (int n : { 0, -2, -64, 3, 96, 8193 })
        EXPECT_FALSE (Vyrn::Wavetable::isPowerOfTwo (n)) << n;
}
}
