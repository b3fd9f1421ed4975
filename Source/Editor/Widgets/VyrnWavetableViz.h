#pragma once

#include "Voice/WavetableBank.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The oscillator's wavetable as a stack of frames in false perspective around the current
// position: the current frame largest, brightest and in front. Reads the bank's finished
// tables without a lock; the audio thread never waits on it.
class VyrnWavetableViz : public juce::Component,
                         public juce::SettableTooltipClient,
                         public juce::Timer
{
public:
    VyrnWavetableViz (juce::AudioProcessorValueTreeState& parameters, const Vyrn::WavetableBank& wavetableBank,
                      const juce::String& tableParameterID, const juce::String& positionParameterID);
    ~VyrnWavetableViz() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // The table the view shows now, or null when there is nothing to draw.
    const Vyrn::Wavetable* getShownTable() const noexcept;

    // Draws table's frames around position (0..1) into width x height. Draws nothing for a
    // table without frames or levels.
    static void drawFrames (juce::Graphics& g, const Vyrn::Wavetable& table, float position, float width, float height);

    static constexpr int rowsEachSide = 6;
    static constexpr int pointsPerRow = 65;
    // The current frame's stroke, the thickest. Its joints are rounded, so no stroke reaches
    // further than half its thickness from the wave, even at a sharp peak.
    static constexpr float frontThickness = 1.6f;
    // Space kept clear around the stack: half the thickest stroke and a pixel to spare.
    static constexpr float strokeMargin = frontThickness * 0.5f + 1.0f;

    const Vyrn::WavetableBank* bank = nullptr;
    std::atomic<float>* tableValue = nullptr;
    std::atomic<float>* positionValue = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnWavetableViz)
};
