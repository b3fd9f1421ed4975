/*
 * Checks the six factory wavetables and the bank's user-folder handling. The factory tests cover
 * count, names, shapes, index bounds, the peak of every frame, and each frame's spectrum against
 * recipes written out here, using harmonicMagnitudes. The user-folder tests run inside a
 * TemporaryHome, so getUserFolder points into it. They check that a missing or empty folder leaves
 * only the factory tables, and which files the scan lists.
 */
#include "FactoryWavetables.h"
#include "SpectrumAnalysis.h"
#include "TestHelpers.h"
#include "Voice/WavetableBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace
{
using vyrn::test::factoryBank;

// Factory names in bank order, shared by several tests.
const juce::StringArray factoryNames { "Saw Sweep", "PWM Sweep", "Vocal", "Bell", "Glass Shimmer", "Reso Sweep" };

TEST (WavetableBank, SixFactoryTablesInOrder)
{
    const auto& bank = factoryBank();
    ASSERT_EQ (bank.size(), 6);
    EXPECT_EQ (bank.getNames(), factoryNames);

    for (int i = 0; i < 6; ++i)
    {
        const auto* table = bank.get (i);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->name, factoryNames[i]);
        EXPECT_EQ (table->numFrames, 32);
        EXPECT_EQ (table->frameSize, 2048);
        EXPECT_EQ (table->numLevels, 11);
    }

    // -1, 6 and 40 all lie outside 0..5 and give null instead of a table.
    EXPECT_EQ (bank.get (-1), nullptr);
    EXPECT_EQ (bank.get (6), nullptr);
    EXPECT_EQ (bank.get (40), nullptr);
}

TEST (WavetableBank, FactoryTablesAreAddedOnlyToAnEmptyBank)
{
    Vyrn::WavetableBank bank;
    EXPECT_EQ (bank.size(), 0);
    EXPECT_TRUE (bank.getNames().isEmpty());
    EXPECT_EQ (bank.get (0), nullptr);

    bank.addFactoryTables();
    const auto* first = bank.get (0);
    // A second call changes neither the size nor the first table's address.
    bank.addFactoryTables();
    EXPECT_EQ (bank.size(), 6);
    EXPECT_EQ (bank.get (0), first);
}

TEST (WavetableBank, EveryFactoryFramePeaksAt095)
{
    const auto& bank = factoryBank();
    for (int t = 0; t < bank.size(); ++t)
        for (int f = 0; f < 32; ++f)
        {
            float peak = 0.0f;
            // Each frame is scaled so its largest absolute sample is 0.95, to within 1e-6.
            for (float sample : bank.get (t)->frames[(size_t) f])
                peak = std::max (peak, std::abs (sample));
            EXPECT_NEAR (peak, 0.95f, 1.0e-6f) << factoryNames[t] << " frame " << f;
        }
}

// Each factory frame against its recipe, written out here independently: the first 64 partial
// magnitudes follow the recipe's amplitudes up to one common scale, and the rest of the spectrum
// below partial 64 holds nothing else.
TEST (WavetableBank, FactoryFramesFollowTheirRecipes)
{
    using Recipe = std::function<double (int n, double t)>;
    // Builds a recipe that returns amplitude(j, t) for the j-th listed partial and 0 for any
    // other. For example, with { 1, 3, 7 }, n = 7 gives amplitude(2, t).
    auto listed = [] (std::vector<int> partials, std::function<double (int j, double t)> amplitude) -> Recipe
    {
        return [=] (int n, double t)
        {
            for (size_t j = 0; j < partials.size(); ++j)
                if (partials[j] == n)
                    return amplitude ((int) j, t);
            return 0.0;
        };
    };
    // A bump centred on centre; at n = centre ± width it falls to e^-1 ≈ 0.37.
    auto formant = [] (double n, double centre, double width) { return std::exp (-std::pow ((n - centre) / width, 2.0)); };

    const Recipe recipes[] = {
        [] (int n, double t) { return n <= (int) std::exp2 (9.0 * t + 1.0) ? 1.0 / n : 0.0; },
        [] (int n, double t) { return std::sin (n * M_PI * (0.9 * t + 0.05)) * 2.0 / (n * M_PI); },
        [=] (int n, double t)
        {
            const double a[] = { 10.9, 22.9, 19.0, 8.4, 8.7 }, b[] = { 7.3, 2.7, 2.7, 5.7, 3.0 };
            // Five formant positions split t into four segments. k picks the segment (capped at 3,
            // so t = 1 stays in the last one) and f is the fraction within it; for example, t =
            // 0.5 gives k = 2 and f = 0.
            const int k = std::min (3, (int) (4.0 * t));
            const double f = 4.0 * t - k;
            return 0.7 * formant (n, a[k] + (a[k + 1] - a[k]) * f, 1.8) + formant (n, b[k] + (b[k + 1] - b[k]) * f, 1.8) + 0.3 / n;
        },
        listed ({ 1, 2, 4, 5, 7, 9, 11, 13, 16, 19 }, [] (int j, double t)
        {
            const double amplitude[] = { 1.0, 0.7, 0.5, 0.4, 0.6, 0.3, 0.25, 0.2, 0.15, 0.1 };
            // Bell: the j-th listed partial decays with t at rate 0.6j + 1, so higher partials
            // fade faster.
            return amplitude[j] * std::exp (-t * (0.6 * j + 1.0));
        }),
        listed ({ 1, 3, 7, 11, 17, 23, 29, 37, 47, 59 }, [] (int j, double t)
        {
            // Glass Shimmer: a bump over list positions whose centre moves from the first listed
            // partial at t = 0 to the tenth at t = 1.
            return std::exp (-std::pow ((j - 9.0 * t) / 1.6, 2.0)) / (1.0 + 0.05 * j);
        }),
        [=] (int n, double t)
        {
            // Reso Sweep: a bump of height 6 over a 1/n base, centred from partial 2 at t = 0 to
            // partial 512 at t = 1, with width 18% of the centre.
            const double centre = std::exp2 (8.0 * t + 1.0);
            return (6.0 * formant (n, centre, 0.18 * centre) + 1.0) / n;
        },
    };

    const auto& bank = factoryBank();
    for (int table = 0; table < 6; ++table)
        for (int frame : { 0, 9, 15, 22, 31 })
        {
            // t runs from 0 at frame 0 to 1 at frame 31.
            const double t = frame / 31.0;
            const auto magnitudes = vyrn::test::harmonicMagnitudes (bank.get (table)->frames[(size_t) frame], 64);
            // No frame holds any DC.
            EXPECT_NEAR (magnitudes[0], 0.0, 1.0e-6) << factoryNames[table] << " frame " << frame << " DC";

            // The common scale is taken at the recipe's strongest partial, so it never divides by
            // a near-zero amplitude that would magnify errors.
            double largest = 0.0, scale = 0.0;
            for (int n = 1; n <= 64; ++n)
                if (std::abs (recipes[table] (n, t)) > largest)
                {
                    largest = std::abs (recipes[table] (n, t));
                    scale = magnitudes[(size_t) n] / largest;
                }

            // Every partial from 1 to 64 must match the recipe times that scale to within 2e-5,
            // including zeros for partials the recipe leaves out.
            for (int n = 1; n <= 64; ++n)
                EXPECT_NEAR (magnitudes[(size_t) n], std::abs (recipes[table] (n, t)) * scale, 2.0e-5)
                    << factoryNames[table] << " frame " << frame << " partial " << n;
        }
}

TEST (WavetableBank, SawSweepStartsWithTwoPartialsInRatioTwoToOne)
{
    const auto& frame = factoryBank().get (0)->frames[0];
    const auto magnitudes = vyrn::test::harmonicMagnitudes (frame, 1024);
    // Frame 0 holds 1/n for n = 1 and 2, hence a ratio of 2.
    EXPECT_NEAR (magnitudes[1] / magnitudes[2], 2.0, 1.0e-5);
    for (int n = 3; n <= 1024; ++n)
        ASSERT_NEAR (magnitudes[(size_t) n], 0.0, 1.0e-6) << n;

    // Both partials start in sine phase: the frame is odd around sample 0.
    EXPECT_NEAR (frame[0], 0.0f, 1.0e-6f);
    // Sample 100 is the negative of sample 1948.
    EXPECT_NEAR (frame[100], -frame[2048 - 100], 1.0e-6f);
}

TEST (WavetableBank, PwmSweepMirrorFramesHaveEqualPartialMagnitudes)
{
    const auto* table = factoryBank().get (1);
    // Frames i and 31 - i have duties d and 1 - d, and for whole n, |sin(nπd)| equals |sin(nπ(1 -
    // d))|.
    for (int i = 0; i < 16; ++i)
    {
        const auto a = vyrn::test::harmonicMagnitudes (table->frames[(size_t) i], 128);
        const auto b = vyrn::test::harmonicMagnitudes (table->frames[(size_t) (31 - i)], 128);
        for (int n = 1; n <= 128; ++n)
            EXPECT_NEAR (a[(size_t) n], b[(size_t) n], 1.0e-5) << "frames " << i << " and " << 31 - i << ", partial " << n;
    }
}

TEST (WavetableBank, UserFolderIsUnderDocuments)
{
    vyrn::test::TemporaryHome home;
    EXPECT_EQ (Vyrn::WavetableBank::getUserFolder().getFullPathName(),
               home.folder().getChildFile ("Documents/TORVAL/VYRN/Wavetables").getFullPathName());
}

TEST (WavetableBank, MissingOrEmptyUserFolderLeavesTheFactoryTables)
{
    vyrn::test::TemporaryHome home;
    Vyrn::WavetableBank bank;
    bank.addFactoryTables();

    EXPECT_EQ (bank.scanFolder (Vyrn::WavetableBank::getUserFolder()), 0);
    EXPECT_FALSE (Vyrn::WavetableBank::getUserFolder().exists()); // the scan never creates it
    // A default File with no path also finds nothing.
    EXPECT_EQ (bank.scanFolder (juce::File()), 0);

    ASSERT_TRUE (Vyrn::WavetableBank::getUserFolder().createDirectory());
    // A folder that exists but is empty adds nothing.
    EXPECT_EQ (bank.scanFolder (Vyrn::WavetableBank::getUserFolder()), 0);
    EXPECT_EQ (bank.getNames(), factoryNames);

    // A processor built in this home also ends up with only the factory tables.
    const auto processor = vyrn::test::makeProcessor();
    EXPECT_EQ (processor->wavetableBank.getNames(), factoryNames);
}

TEST (WavetableBank, ScanFindsRegularWavetableFilesInPathOrderIgnoringCase)
{
    vyrn::test::TemporaryHome home;
    const auto root = home.folder().getChildFile ("tables");
    // Creates a file under root and sets its length. Sparse files let the size limit be tested
    // without writing 64 MiB.
    auto touch = [&] (const char* path, juce::int64 size = 16)
    {
        const auto file = root.getChildFile (path);
        EXPECT_TRUE (file.create().wasOk()) << path;
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) size);
        return file;
    };

    touch ("c.wt");
    touch ("a.wav");
    touch ("B.WAV");
    touch ("sub/d.vitaltable");
    touch ("E.VitalTable");
    touch ("notes.txt");
    // A file named just wav, with no extension, must not match.
    touch ("wav");
    // One byte over 64 MiB is skipped while exactly 64 MiB is kept, so the limit includes its own
    // size.
    touch ("huge.wav", 64 * 1024 * 1024 + 1); // sparse: takes no disk space
    touch ("limit.wt", 64 * 1024 * 1024);
    // A folder and a pipe with .wav names are not listed. Of the two links, only z.wt, which
    // points to a.wav, is listed.
    ASSERT_TRUE (root.getChildFile ("folder.wav").createDirectory());
    ASSERT_EQ (mkfifo (root.getChildFile ("pipe.wav").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("sub/loop"), false));
    ASSERT_TRUE (root.getChildFile ("a.wav").createSymbolicLink (root.getChildFile ("z.wt"), false));

    juce::StringArray found;
    for (const auto& file : Vyrn::WavetableBank::findWavetableFiles (root))
        found.add (file.getRelativePathFrom (root));

    // Sorted by path ignoring case: B.WAV comes after a.wav, and E.VitalTable before limit.wt and
    // sub/.
    EXPECT_EQ (found, juce::StringArray ({ "a.wav", "B.WAV", "c.wt", "E.VitalTable", "limit.wt", "sub/d.vitaltable", "z.wt" }));
    // A missing root and a root that is a file both give an empty list.
    EXPECT_TRUE (Vyrn::WavetableBank::findWavetableFiles (root.getChildFile ("missing")).isEmpty());
    EXPECT_TRUE (Vyrn::WavetableBank::findWavetableFiles (root.getChildFile ("a.wav")).isEmpty());
}
}
