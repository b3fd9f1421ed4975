#include "Editor/Widgets/VyrnChorusLFOVis.h"
#include "Editor/Widgets/VyrnLogoGlitch.h"
#include "Editor/Widgets/VyrnMeter.h"
#include "Editor/Widgets/VyrnOscilloscope.h"
#include "Editor/Widgets/VyrnWavetableViz.h"
#include "Voice/WavetableBank.h"
#include "StubProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

// The editor's animated widgets, each at its real size: one timer tick and one paint into an
// image per iteration, the way the editor's 33 ms timers drive them. Times are the benchmark
// thread's CPU time; each case is repeated and reports its median.
namespace
{
void startJuce()
{
    static juce::ScopedJuceInitialiser_GUI juce;
}

// The only parameters the benchmarked views read.
juce::AudioProcessorValueTreeState::ParameterLayout viewParameterLayout()
{
    return { std::make_unique<juce::AudioParameterInt> ("osc1_wt_table", "OSC 1 WT Table", 0, 63, 0),
             std::make_unique<juce::AudioParameterFloat> ("osc1_wt_position", "OSC 1 WT Position", 0.0f, 100.0f, 0.0f),
             std::make_unique<juce::AudioParameterFloat> ("chorus_rate", "Chorus Rate", 0.01f, 10.0f, 0.5f),
             std::make_unique<juce::AudioParameterFloat> ("chorus_depth", "Chorus Depth", 0.0f, 1.0f, 0.3f) };
}

// One tick and one paint per iteration; before is called first, outside nothing else.
template <typename Widget, typename BeforeTick>
void tickAndPaint (benchmark::State& state, Widget& widget, BeforeTick&& before)
{
    juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
    juce::Graphics g (image);
    for (auto _ : state)
    {
        before();
        widget.timerCallback();
        widget.paintEntireComponent (g, true);
    }
    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

// The scope follows a ring that a 512-sample block at a time fills with a moving chord.
void oscilloscope (benchmark::State& state)
{
    startJuce();
    constexpr int ringSize = 1024;
    std::array<float, ringSize> ring {};
    int writeIndex = 0;
    double phase = 0.0;
    VyrnOscilloscope scope ([&] { return writeIndex; }, [&] (int i) { return ring[(size_t) (i & (ringSize - 1))]; });
    scope.setSize (299, 358);

    tickAndPaint (state, scope, [&]
    {
        for (int i = 0; i < 512; ++i, phase += 1.0)
        {
            ring[(size_t) writeIndex] = (float) (0.4 * std::sin (phase * 0.031) + 0.3 * std::sin (phase * 0.047));
            writeIndex = (writeIndex + 1) & (ringSize - 1);
        }
    });
}

// The widest zone, about two thirds full, its level moving.
void meter (benchmark::State& state)
{
    startJuce();
    float level = 0.25f;
    VyrnMeter greenZone ([&] { return level; }, -30.0f, -3.0f, juce::Colour (0xff17e906));
    greenZone.setSize (100, 18);
    int tick = 0;
    tickAndPaint (state, greenZone, [&] { level = (++tick & 8) != 0 ? 0.25f : 0.2f; });
}

// Table "Saw Sweep" (32 frames) with its position sweeping: 13 rows of 65 reads each.
void wavetableView (benchmark::State& state)
{
    startJuce();
    vyrn::test::StubProcessor parameters (viewParameterLayout());
    Vyrn::WavetableBank bank;
    bank.addFactoryTables();
    VyrnWavetableViz view (parameters.apvts, bank, "osc1_wt_table", "osc1_wt_position");
    view.setSize (193, 60);
    auto* position = parameters.apvts.getRawParameterValue ("osc1_wt_position");
    float p = 50.0f;
    tickAndPaint (state, view, [&]
    {
        p = p >= 99.0f ? 50.0f : p + 0.1f;
        position->store (p);
    });
}

// Argument 0: the scan line alone; 1: a glitch burst at its strongest, every paint.
void logo (benchmark::State& state)
{
    startJuce();
    const bool burst = state.range (0) != 0;
    VyrnLogoGlitch logo;
    juce::uint32 now = 100000;
    logo.millisecondClock = [&] { return now; };
    logo.nextGlitchMs = burst ? now : now + 1000000u;
    logo.setSize (290, 40);
    tickAndPaint (state, logo, [&]
    {
        if (burst)
        {
            logo.glitchActive = false;
            logo.nextGlitchMs = now;
        }
    });
}

void chorusView (benchmark::State& state)
{
    startJuce();
    vyrn::test::StubProcessor parameters (viewParameterLayout());
    VyrnChorusLFOVis view (parameters.apvts);
    view.setSize (306, 69);
    tickAndPaint (state, view, [] {});
}

void configure (benchmark::internal::Benchmark* b)
{
    b->Unit (benchmark::kMicrosecond)->MinTime (0.1)->Repetitions (15)->ReportAggregatesOnly (true);
}
}

BENCHMARK (oscilloscope)->Apply (configure);
BENCHMARK (meter)->Apply (configure);
BENCHMARK (wavetableView)->Apply (configure);
BENCHMARK (logo)->Arg (0)->Arg (1)->Apply (configure);
BENCHMARK (chorusView)->Apply (configure);
