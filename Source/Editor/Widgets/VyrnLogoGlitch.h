#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The animated logo strip: a faint scan line creeping down, and every 8 to 15 seconds a short
// burst of coloured glitch bars over the printed logo.
class VyrnLogoGlitch : public juce::Component,
                       public juce::Timer
{
public:
    VyrnLogoGlitch();
    ~VyrnLogoGlitch() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // 8000 to 14999 ms.
    static int nextGlitchInterval();

    static constexpr int burstLengthMs = 220;
    static constexpr float burstStartAlpha = 0.55f;

    // Milliseconds from a monotonic counter (juce::Time::getMillisecondCounter): a wall clock
    // set back must neither hold the next burst off nor keep one running. The counter may wrap,
    // so times are compared by their wrapped difference. Replaceable for tests.
    std::function<juce::uint32()> millisecondClock;

    float scanY = 0.0f;
    bool glitchActive = false;
    juce::uint32 nextGlitchMs = 0;
    juce::uint32 glitchStartMs = 0;

private:
    juce::uint32 now() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnLogoGlitch)
};
