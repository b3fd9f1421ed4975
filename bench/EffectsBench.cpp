// Cost of each global effect, and of the output's DC blocker, at 48 kHz; "per_sample" is the
// time per stereo sample frame.
// "chain" runs all four with the heavy patch P6's settings at 44.1 kHz, where 100 ns per sample
// frame come to 4.41 ms of CPU time per second of audio; "chainSse2" the same on the SSE2 code
// that processors without AVX2 run.

#include "Processor/ChorusEffect.h"
#include "Processor/DcBlocker.h"
#include "Processor/DelayEffect.h"
#include "Processor/DriveEffect.h"
#include "Processor/ReverbEffect.h"
#include "Voice/FastMath.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Seed 1 makes every benchmark start from the same stereo noise, with samples in [-0.5, 0.5).
juce::AudioBuffer<float> makeNoise()
{
    juce::Random random (1);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

// Accepts anything with process(juce::AudioBuffer<float>&), which is why Chain below can be timed
// like a single effect.
template <typename Effect>
void run (benchmark::State& state, Effect& effect)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = makeNoise();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        // Only the buffer is reset each iteration, and the copy is counted in the time. The
        // effect's own state, such as delay lines and reverb tails, carries over from one
        // iteration to the next.
        buffer.makeCopyOf (input, true);
        effect.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // The rate flag multiplies 512 by the iteration count and divides by the elapsed time, and
    // kInvert turns that into seconds per frame. For example, 512 frames in 10 µs report about
    // 19.5 ns per frame.
    state.counters["per_sample"] = benchmark::Counter ((double) blockSize,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void drive (benchmark::State& state)
{
    Vyrn::DriveEffect effect;
    effect.setType ((int) state.range (0));
    effect.setAmount (0.6f);
    effect.setTone (0.3f);
    effect.setMix (0.8f);
    effect.prepare (sampleRate, blockSize);
    run (state, effect);
}

void chorus (benchmark::State& state)
{
    Vyrn::ChorusEffect effect;
    effect.setNumVoices ((int) state.range (0));
    effect.setMix (0.5f);
    effect.prepare (sampleRate);
    run (state, effect);
}

void delay (benchmark::State& state)
{
    Vyrn::DelayEffect effect;
    effect.setMix (0.4f);
    effect.setFeedback (0.5f);
    // Argument 0 runs plain stereo and 1 runs ping-pong.
    effect.setPingPong (state.range (0) != 0);
    effect.prepare (sampleRate);
    effect.setTimeLeftMs (375.0f);
    effect.setTimeRightMs (500.0f);
    run (state, effect);
}

void reverb (benchmark::State& state)
{
    Vyrn::ReverbEffect effect;
    effect.setMix (0.3f);
    effect.prepare (sampleRate);
    effect.setPredelayMs (20.0f);
    run (state, effect);
}

void dcBlocker (benchmark::State& state)
{
    Vyrn::DcBlocker effect;
    effect.prepare (sampleRate);
    run (state, effect);
}

// Runs the effects in the order drive, chorus, delay, reverb, so each one gets the previous one's
// output.
struct Chain
{
    void process (juce::AudioBuffer<float>& buffer)
    {
        drive.process (buffer);
        chorus.process (buffer);
        delay.process (buffer);
        reverb.process (buffer);
    }

    Vyrn::DriveEffect drive;
    Vyrn::ChorusEffect chorus;
    Vyrn::DelayEffect delay;
    Vyrn::ReverbEffect reverb;
};

void chain (benchmark::State& state)
{
    // Uses 44.1 kHz rather than the file's 48 kHz, so per_sample matches the 4.41 ms per second of
    // audio figure.
    constexpr double rate = 44100.0;
    Chain effects;
    effects.drive.setAmount (0.4f);
    effects.drive.setMix (0.7f);
    effects.drive.prepare (rate, blockSize);
    effects.chorus.setMix (0.4f);
    effects.chorus.setNumVoices (4);
    effects.chorus.prepare (rate);
    effects.delay.setMix (0.3f);
    effects.delay.setFeedback (0.5f);
    effects.delay.setPingPong (true);
    effects.delay.prepare (rate);
    effects.reverb.setMix (0.3f);
    effects.reverb.setSize (0.7f);
    effects.reverb.prepare (rate);
    run (state, effects);
}

void chainSse2 (benchmark::State& state)
{
    // This switch affects the whole program, so AVX2 is turned back on afterwards to keep later
    // benchmarks on the AVX2 code.
    Vyrn::simd::allowAvx2 (false);
    chain (state);
    Vyrn::simd::allowAvx2 (true);
}
}

// DenseRange(0, 3) registers four runs, one for each drive type from 0 to 3.
BENCHMARK (drive)->ArgName ("type")->DenseRange (0, 3);
// Registers chorus runs with 2, 3 and 4 voices.
BENCHMARK (chorus)->ArgName ("voices")->DenseRange (2, 4);
BENCHMARK (delay)->ArgName ("pingPong")->DenseRange (0, 1);
BENCHMARK (reverb);
BENCHMARK (dcBlocker);
BENCHMARK (chain);
BENCHMARK (chainSse2);
