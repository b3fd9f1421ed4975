// What the editor's own timers cost on the message thread: the synth page, left alone for a
// while, then with a held 16-voice chord sounding. Every widget timer is run at its own
// period in real time; what the callbacks invalidate is painted as a window would paint it,
// in one pass clipped to the invalidated rectangles, into an image the size of the editor.
// Reported: the thread CPU time of the painting (and of the timer callbacks) per second of
// editor time, as a percentage of one core.
#include "Editor/VYRNAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <map>
#include <typeinfo>
#include <memory>
#include <thread>
#include <vector>

namespace
{
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// Collects the areas the editor's children invalidate, as the window's peer would.
class InvalidatedArea : public juce::CachedComponentImage
{
public:
    explicit InvalidatedArea (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { area.add (owner.getLocalBounds()); ++wholeEditor; return false; }
    bool invalidate (const juce::Rectangle<int>& r) override { area.add (r); return false; }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> area;
    int wholeEditor = 0;
};

struct Figures
{
    double seconds = 0, paintCpu = 0, timerCpu = 0;
    long frames = 0, paintedPixels = 0;
    int wholeEditorRepaints = 0;
    std::map<juce::String, double> paintCpuByWidget; // only with VYRN_EDITOR_BENCH_DETAIL set
};

// Each invalidated widget's area painted once more on its own, to see where the time goes.
void attributePaint (juce::Component& editor, const juce::RectangleList<int>& area, juce::Image& canvas, Figures& figures)
{
    {
        const double start = threadCpuSeconds();
        {
            juce::Graphics g (canvas);
            g.reduceClipRegion (area);
            editor.paint (g);
        }
        figures.paintCpuByWidget["(editor background)"] += threadCpuSeconds() - start;
    }

    for (auto* child : editor.getChildren())
    {
        if (! child->isVisible() || ! area.intersectsRectangle (child->getBounds()))
            continue;

        juce::RectangleList<int> part (area);
        part.clipTo (child->getBounds());
        const double start = threadCpuSeconds();
        {
            juce::Graphics g (canvas);
            g.reduceClipRegion (part);
            editor.paintEntireComponent (g, true);
        }
        auto name = juce::String (typeid (*child).name()).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        figures.paintCpuByWidget[name] += threadCpuSeconds() - start;
    }
}

Figures runEditor (bool playing, double seconds)
{
    // An empty DISPLAY would send the framework to display :0; without one it runs headless.
    if (const char* display = std::getenv ("DISPLAY"); display != nullptr && *display == 0)
        unsetenv ("DISPLAY");
    static juce::ScopedJuceInitialiser_GUI gui;

    auto processor = std::make_unique<VYRNAudioProcessor>();
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;
    processor->prepareToPlay (sampleRate, blockSize);
    auto editor = std::make_unique<VYRNAudioProcessorEditor> (*processor);
    editor->setVisible (true);

    auto* invalidated = new InvalidatedArea (*editor);
    editor->setCachedComponentImage (invalidated);

    struct Tick
    {
        juce::Timer* timer;
        double periodMs, dueMs;
    };
    std::vector<Tick> ticks;
    const double start = juce::Time::getMillisecondCounterHiRes();
    for (auto* child : editor->getChildren())
        if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
            if (const int period = timer->getTimerInterval(); period > 0)
            {
                timer->stopTimer(); // run here at its period instead of by the message loop
                ticks.push_back ({ timer, (double) period, start + period });
            }

    juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
    }
    invalidated->area.clear();
    invalidated->wholeEditor = 0;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer chord;
    for (int note = 0; note < 16; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * note, (juce::uint8) 100), 0);
    double audioMs = start;
    bool chordSent = false;

    Figures figures;
    const bool detail = juce::SystemStats::getEnvironmentVariable ("VYRN_EDITOR_BENCH_DETAIL", {}).isNotEmpty();
    const double end = start + seconds * 1000.0;
    for (;;)
    {
        double due = end;
        for (const auto& tick : ticks)
            due = juce::jmin (due, tick.dueMs);
        if (due >= end)
            break;

        // The audio device's blocks up to this moment.
        while (playing && audioMs < due)
        {
            juce::MidiBuffer none;
            processor->processBlock (buffer, chordSent ? none : chord);
            chordSent = true;
            audioMs += 1000.0 * blockSize / sampleRate;
        }

        if (const double now = juce::Time::getMillisecondCounterHiRes(); now < due)
            std::this_thread::sleep_for (std::chrono::microseconds ((long) ((due - now) * 1000.0)));

        const double timerStart = threadCpuSeconds();
        for (auto& tick : ticks)
            if (tick.dueMs <= due)
            {
                tick.timer->timerCallback();
                tick.dueMs += tick.periodMs;
            }
        figures.timerCpu += threadCpuSeconds() - timerStart;

        if (! invalidated->area.isEmpty())
        {
            const double paintStart = threadCpuSeconds();
            {
                juce::Graphics g (canvas);
                g.reduceClipRegion (invalidated->area);
                editor->paintEntireComponent (g, true);
            }
            figures.paintCpu += threadCpuSeconds() - paintStart;

            for (const auto& r : invalidated->area)
                figures.paintedPixels += (long) r.getWidth() * r.getHeight();
            if (detail)
                attributePaint (*editor, invalidated->area, canvas, figures);
            ++figures.frames;
            invalidated->area.clear();
        }
    }

    figures.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    figures.wholeEditorRepaints = invalidated->wholeEditor;
    editor->setCachedComponentImage (nullptr);
    editor.reset();
    processor->releaseResources();
    return figures;
}

void report (benchmark::State& state, const Figures& f)
{
    state.counters["paint_cpu_pct"] = 100.0 * f.paintCpu / f.seconds;
    state.counters["timer_cpu_pct"] = 100.0 * f.timerCpu / f.seconds;
    state.counters["frames_per_s"] = (double) f.frames / f.seconds;
    state.counters["pixels_per_frame"] = f.frames > 0 ? (double) f.paintedPixels / (double) f.frames : 0.0;
    state.counters["whole_editor_repaints"] = f.wholeEditorRepaints;
    for (const auto& [name, seconds] : f.paintCpuByWidget)
        std::printf ("  %-24s %6.3f %% of a core\n", name.toRawUTF8(), 100.0 * seconds / f.seconds);
}

// The editor's time in seconds: 10 by default, VYRN_EDITOR_BENCH_SECONDS to change it.
double editorSeconds()
{
    return juce::jmax (1.0, juce::SystemStats::getEnvironmentVariable ("VYRN_EDITOR_BENCH_SECONDS", "10").getDoubleValue());
}

void IdleSynthPage (benchmark::State& state)
{
    for (auto _ : state)
        report (state, runEditor (false, editorSeconds()));
}

void SixteenVoiceChord (benchmark::State& state)
{
    for (auto _ : state)
        report (state, runEditor (true, editorSeconds()));
}
}

BENCHMARK (IdleSynthPage)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (SixteenVoiceChord)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
