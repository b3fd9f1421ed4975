#include "Voice/SubtractiveOscillator.h"
#include "Voice/WavetableOscillator.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
using Vyrn::maxChunkSize;

// How the chunk's modulation moves: not at all, the pitch every sample, or the detune
// every sample as under an envelope's decay.
enum Movement { held = 0, pitchMoving, detuneMoving };

struct ChunkModulation
{
    float pitchSemitones[maxChunkSize] {};
    float detunes[maxChunkSize] {};

    void fill (Movement movement, int chunk) noexcept
    {
        for (int i = 0; i < maxChunkSize; ++i)
        {
            const float t = (float) ((chunk * maxChunkSize + i) % 48000) / 48000.0f;
            pitchSemitones[i] = movement == pitchMoving ? 0.5f * t : 0.0f;
            detunes[i] = movement == detuneMoving ? 0.5f - 0.25f * t : 0.5f;
        }
    }

    Vyrn::UnisonCore::Modulation get (Movement movement) const noexcept
    {
        return { pitchSemitones, movement == detuneMoving ? detunes : nullptr };
    }
};

template <typename Oscillator>
void setUp (Oscillator& osc, float hz) noexcept
{
    osc.prepare (44100.0);
    osc.setNumVoices (8);
    osc.setDetune (0.5f);
    osc.setFrequency (hz);
    osc.drift = 0.5f;
}

void countSamples (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * maxChunkSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both slots of a voice with eight unison voices each, one chunk at a time: the phase
// advance alone. Arguments: the movement of the modulation, and the oscillator kind
// (0 subtractive, 1 wavetable, which also tracks each increment in octaves).
void unisonAdvancePair (benchmark::State& state)
{
    const auto movement = (Movement) state.range (0);
    Vyrn::SubtractiveOscillator subtractive[2];
    Vyrn::WavetableOscillator wavetable[2];
    Vyrn::UnisonCore* cores[2];
    for (int slot = 0; slot < 2; ++slot)
    {
        setUp (subtractive[slot], 220.0f + 110.0f * (float) slot);
        setUp (wavetable[slot], 220.0f + 110.0f * (float) slot);
        cores[slot] = state.range (1) == 0 ? (Vyrn::UnisonCore*) &subtractive[slot] : (Vyrn::UnisonCore*) &wavetable[slot];
    }

    ChunkModulation modulation[2];
    Vyrn::UnisonCore::PhaseTrack tracks[2];
    int chunk = 0;
    for (auto _ : state)
    {
        for (auto& m : modulation)
            m.fill (movement, chunk);
        ++chunk;

        const Vyrn::UnisonCore::Run first { *cores[0], modulation[0].get (movement), tracks[0] };
        const Vyrn::UnisonCore::Run second { *cores[1], modulation[1].get (movement), tracks[1] };
        Vyrn::UnisonCore::advancePhases (first, second, maxChunkSize);
        benchmark::DoNotOptimize (tracks);
    }
    countSamples (state);
}
BENCHMARK (unisonAdvancePair)->ArgsProduct ({ { held, pitchMoving, detuneMoving }, { 0, 1 } })->ArgNames ({ "movement", "wavetable" });

// One slot's chunked render after its phase advance; argument = waveform.
void subtractiveRenderChunk (benchmark::State& state)
{
    Vyrn::SubtractiveOscillator osc;
    setUp (osc, 440.0f);
    osc.waveform = (int) state.range (0);

    ChunkModulation modulation;
    modulation.fill (held, 0);
    float pulseWidths[maxChunkSize];
    std::fill (std::begin (pulseWidths), std::end (pulseWidths), 0.3f);

    Vyrn::UnisonCore::PhaseTrack track;
    float left[maxChunkSize], right[maxChunkSize];
    for (auto _ : state)
    {
        Vyrn::UnisonCore::advancePhases ({ osc, modulation.get (held), track }, maxChunkSize);
        osc.renderValues (left, right, maxChunkSize, track, pulseWidths, false);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
    }
    countSamples (state);
}
BENCHMARK (subtractiveRenderChunk)->DenseRange (0, 3)->ArgName ("waveform");
}
