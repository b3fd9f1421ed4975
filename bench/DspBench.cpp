#include "Voice/StateVariableFilter.h"
#include "Voice/SubtractiveOscillator.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int blockSize = 512;

// Reports the time of one sample: the benchmark's time divided by the samples it rendered.
void countSamples (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One oscillator slot with eight unison voices at full drift, argument = waveform.
void subtractiveOscillatorEightVoices (benchmark::State& state)
{
    Vyrn::SubtractiveOscillator osc;
    osc.prepare (48000.0);
    osc.setNumVoices (8);
    osc.setDetune (0.5f);
    osc.setFrequency (220.0f);
    osc.drift = 1.0f;
    osc.waveform = (int) state.range (0);

    float left[blockSize], right[blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            osc.pitchModSemitones = 0.01f * (float) (i & 7);
            osc.process (left[i], right[i]);
        }
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
    }
    countSamples (state);
}
BENCHMARK (subtractiveOscillatorEightVoices)->DenseRange (0, 4)->ArgName ("waveform");

// One filter channel, argument = filter type; the cut-off is either fixed or
// moves every sample, recomputing the coefficients each time.
void stateVariableFilter (benchmark::State& state, bool modulatedCutoff)
{
    Vyrn::StateVariableFilter filter;
    filter.prepare (48000.0);
    filter.type = (int) state.range (0);
    filter.setCutoffAndResonance (1000.0f, 0.5f);
    filter.setDrive (0.3f);

    float input[blockSize], output[blockSize];
    for (int i = 0; i < blockSize; ++i)
        input[i] = std::sin (0.05f * (float) i);

    float cutoff = 1000.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if (modulatedCutoff)
            {
                cutoff = cutoff > 5000.0f ? 1000.0f : cutoff * 1.001f;
                filter.setCutoffAndResonance (cutoff, 0.5f);
            }
            output[i] = filter.processSample (input[i]);
        }
        benchmark::DoNotOptimize (output);
    }
    countSamples (state);
}
BENCHMARK_CAPTURE (stateVariableFilter, fixedCutoff, false)->DenseRange (0, 4)->ArgName ("type");
BENCHMARK_CAPTURE (stateVariableFilter, cutoffEverySample, true)->DenseRange (0, 4)->ArgName ("type");
}
