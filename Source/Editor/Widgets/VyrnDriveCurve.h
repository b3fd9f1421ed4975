#pragma once

#include "Processor/DriveEffect.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The drive's transfer curve for the selected type and amount, input -1..1 across, output
// -1..1 up: the drive stage's own shaping function, so the picture has the shape the audio
// gets. It leaves out the stage's make-up gain, so the curve fills the view at every amount.
class VyrnDriveCurve : public juce::Component,
                       public juce::SettableTooltipClient,
                       public juce::Timer
{
public:
    explicit VyrnDriveCurve (juce::AudioProcessorValueTreeState& parameters);
    ~VyrnDriveCurve() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int numCurvePoints = 81;

    // The drawn output (clamped to -1..1) for input x at the current type and amount.
    float curveValue (float x) noexcept;

    std::atomic<float>* typeValue = nullptr;
    std::atomic<float>* amountValue = nullptr;

private:
    // Takes the type and amount into the shaper once per paint.
    void followParameters() noexcept;
    float shapedValue (float x) const noexcept;

    // The drive stage itself, never prepared: only its shaping function is used.
    Vyrn::DriveEffect shaper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnDriveCurve)
};
