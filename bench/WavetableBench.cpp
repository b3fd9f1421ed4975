#include "Voice/WavetableBank.h"
#include "Voice/WavetableOscillator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// One oscillator slot on "Saw Sweep" with eight unison voices at full drift, its position
// moving every sample as under an LFO; argument = warp mode. Counter: time per sample.
void wavetableOscillatorEightVoices (benchmark::State& state)
{
    Vyrn::WavetableBank bank;
    bank.addFactoryTables();

    Vyrn::WavetableOscillator osc;
    osc.prepare (48000.0);
    osc.setNumVoices (8);
    osc.setDetune (0.5f);
    osc.setFrequency (220.0f);
    osc.drift = 1.0f;
    osc.table = bank.get (0);
    osc.warpMode = (int) state.range (0);
    osc.setWarpAmount (0.5f);

    float left[blockSize], right[blockSize];
    float position = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            position = position >= 1.0f ? 0.0f : position + 1.0e-4f;
            osc.setPosition (position);
            osc.process (left[i], right[i]);
        }
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
    }
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (wavetableOscillatorEightVoices)->DenseRange (0, 3)->ArgName ("warp");

// The voice's chunked path: one oscillator slot on "Saw Sweep" rendering chunks whose phases
// were tracked beforehand, its position swept by an LFO of about 0.7 Hz. Arguments: AVX2 (0 runs the SSE2
// path), unison voices, warp mode. Counter: time per sample.
void wavetableOscillatorChunks (benchmark::State& state)
{
    Vyrn::simd::allowAvx2 (state.range (0) != 0);
    Vyrn::WavetableBank bank;
    bank.addFactoryTables();

    Vyrn::WavetableOscillator osc;
    osc.setRandomSeed (1);
    osc.prepare (44100.0);
    osc.setNumVoices ((int) state.range (1));
    osc.setDetune (0.5f);
    osc.setFrequency ((float) state.range (3));
    osc.drift = 1.0f;
    osc.table = bank.get (0);
    osc.warpMode = (int) state.range (2);

    // Enough chunks that the reads move through the table as they do in play.
    constexpr int chunks = 32;
    constexpr int n = Vyrn::maxChunkSize;
    std::vector<Vyrn::UnisonCore::PhaseTrack> tracks (chunks);
    std::vector<float> positions ((size_t) (chunks * n)), warpAmounts ((size_t) n, 0.5f), pitches ((size_t) n, 0.0f);
    for (int c = 0; c < chunks; ++c)
    {
        Vyrn::UnisonCore::advancePhases ({ osc, { pitches.data(), nullptr }, tracks[(size_t) c] }, n);
        for (int i = 0; i < n; ++i)
            positions[(size_t) (c * n + i)] = 0.5f + 0.45f * std::sin ((float) (c * n + i) * 1.0e-4f);
    }

    float left[n], right[n];
    for (auto _ : state)
    {
        for (int c = 0; c < chunks; ++c)
        {
            osc.renderValues (left, right, n, tracks[(size_t) c], positions.data() + c * n, warpAmounts.data(), false);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }
    }
    Vyrn::simd::allowAvx2 (true);
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * chunks * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (wavetableOscillatorChunks)->ArgNames ({ "avx2", "voices", "warp", "hz" })
    ->Args ({ 1, 8, 0, 220 })->Args ({ 0, 8, 0, 220 })->Args ({ 1, 3, 0, 220 })->Args ({ 0, 3, 0, 220 })->Args ({ 1, 1, 0, 220 })->Args ({ 1, 8, 2, 220 })->Args ({ 1, 8, 0, 55 })->Args ({ 1, 8, 0, 880 })->Args ({ 1, 8, 0, 3520 })->Args ({ 1, 1, 0, 3520 });

// Start-up cost of the six factory tables with all their mip levels.
void factoryTables (benchmark::State& state)
{
    for (auto _ : state)
    {
        Vyrn::WavetableBank bank;
        bank.addFactoryTables();
        benchmark::DoNotOptimize (bank.get (5));
    }
}
BENCHMARK (factoryTables)->Unit (benchmark::kMillisecond);
}
