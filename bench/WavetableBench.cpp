#include "Voice/WavetableBank.h"
#include "Voice/WavetableOscillator.h"

#include <benchmark/benchmark.h>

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
