// Renders the standard patches through the processor and prints one figure per line:
//   <patch>_b<block>_<figure> <value>
// rtf_min / rtf_median: audio seconds per thread-CPU second over 5 runs of 10 s (1 s warm-up);
// block_worst / block_p99: block CPU time as a fraction of the block's real-time budget.
// rtf_block_floor: the real-time factor of every block at the least time it took in any run.
//
// Every run starts a fresh processor with the same seeds and notes, so every run does the
// same work, block for block. A block's load is the least it took in any run: on a shared
// virtual machine the thread's CPU clock also counts time the host took the processor away,
// tens of milliseconds at random moments, which no code of the synth spends. A block that is
// heavy in itself is heavy in every run and still shows.

#include "BenchPatches.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace
{
using namespace vyrn::bench;

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

// What a measured interval costs with nothing in it: the clock is a system call, a good part
// of a microsecond, which is as much as an idle block of one sample.
double clockOverheadSeconds()
{
    static const double overhead = []
    {
        double least = std::numeric_limits<double>::max();
        for (int i = 0; i < 1000; ++i)
        {
            const double before = threadCpuSeconds();
            least = std::min (least, threadCpuSeconds() - before);
        }
        return least;
    }();
    return overhead;
}

struct Figures
{
    std::vector<double> rtf;
    std::vector<double> blockLoads;   // per block of a run, the least load of all runs
};

struct Options
{
    double sampleRate = 44100.0;
    double runSeconds = 10.0;
    double warmUpSeconds = 1.0;
    int runs = 5;
};

// One run on a fresh processor; returns its real-time factor (audio time over the CPU time
// spent in the block callbacks, less the clock's own cost) and lowers each block's entry in
// blockLoads to its load.
double runOnce (const Patch& patch, int blockSize, const Options& options, std::vector<double>& blockLoads)
{
    VYRNAudioProcessor processor;
    processor.setRandomSeed (1);
    processor.setPlayConfigDetails (0, 2, options.sampleRate, blockSize);
    processor.prepareToPlay (options.sampleRate, blockSize);
    applyPatch (processor, patch);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    auto renderBlock = [&]
    {
        midi.clear();
        addNoteEvents (patch, position, blockSize, options.sampleRate, midi);
        const double before = threadCpuSeconds();
        processor.processBlock (buffer, midi);
        const double seconds = threadCpuSeconds() - before - clockOverheadSeconds();
        position += blockSize;
        return std::max (0.0, seconds);
    };

    for (auto b = (juce::int64) (options.warmUpSeconds * options.sampleRate / blockSize); b > 0; --b)
        renderBlock();

    const double blockBudget = blockSize / options.sampleRate;
    const auto blocks = (size_t) (options.runSeconds * options.sampleRate / blockSize);
    blockLoads.resize (blocks, std::numeric_limits<double>::max());
    double cpuSeconds = 0.0;
    for (size_t b = 0; b < blocks; ++b)
    {
        const double seconds = renderBlock();
        cpuSeconds += seconds;
        blockLoads[b] = std::min (blockLoads[b], seconds / blockBudget);
    }
    return (double) blocks * blockBudget / cpuSeconds;
}

Figures measure (const Patch& patch, int blockSize, const Options& options)
{
    Figures figures;
    for (int run = 0; run < options.runs; ++run)
        figures.rtf.push_back (runOnce (patch, blockSize, options, figures.blockLoads));
    return figures;
}

double percentile (std::vector<double> values, double p)
{
    std::sort (values.begin(), values.end());
    return values[(size_t) std::min ((double) values.size() - 1, p * (double) (values.size() - 1))];
}

void print (const std::string& key, double value)
{
    std::printf ("%s %.4f\n", key.c_str(), value);
    std::fflush (stdout);
}
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    Options options;
    juce::String only;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--quick") { options.runSeconds = 2.0; options.runs = 3; }
        else if (arg == "--patch" && i + 1 < argc) only = argv[++i];
    }

    for (const auto& patch : standardPatches())
    {
        if (only.isNotEmpty() && only != juce::String (patch.name))
            continue;

        // The idle patch also in blocks of one sample, where the callback's fixed cost shows.
        const auto blockSizes = patch.name == "P0" ? std::vector<int> { 1, 64, 512 } : std::vector<int> { 64, 512 };
        for (int blockSize : blockSizes)
        {
            const auto figures = measure (patch, blockSize, options);
            const auto key = patch.name + "_b" + std::to_string (blockSize) + "_";
            print (key + "rtf_min", *std::min_element (figures.rtf.begin(), figures.rtf.end()));
            print (key + "rtf_median", percentile (figures.rtf, 0.5));
            print (key + "block_worst", *std::max_element (figures.blockLoads.begin(), figures.blockLoads.end()));
            print (key + "block_p99", percentile (figures.blockLoads, 0.99));

            // The same render at each block's least cost over the runs: what the synth itself
            // spends, with the host's interruptions (which land on different blocks from run to
            // run) filtered out. Steadier than the medians for comparing two builds here.
            double leastSeconds = 0.0;
            for (double load : figures.blockLoads)
                leastSeconds += load;
            print (key + "rtf_block_floor", (double) figures.blockLoads.size() / leastSeconds);
        }
    }

    if (only.isNotEmpty())
        return 0;

    // Cost of one more heavy voice: least-squares slope of CPU time per sample over the voice count.
    std::vector<std::pair<double, double>> points;
    Options slopeOptions = options;
    slopeOptions.runs = 3;
    for (int voices : { 1, 4, 8, 16 })
    {
        const auto figures = measure (heavyVirtualAnalog (voices), 512, slopeOptions);
        const double bestRtf = *std::max_element (figures.rtf.begin(), figures.rtf.end());
        points.emplace_back (voices, 1e9 / (bestRtf * slopeOptions.sampleRate));
    }

    double meanX = 0, meanY = 0;
    for (auto& [x, y] : points) { meanX += x; meanY += y; }
    meanX /= (double) points.size();
    meanY /= (double) points.size();
    double num = 0, den = 0;
    for (auto& [x, y] : points) { num += (x - meanX) * (y - meanY); den += (x - meanX) * (x - meanX); }
    print ("P2_ns_per_voice_sample", num / den);
    return 0;
}
