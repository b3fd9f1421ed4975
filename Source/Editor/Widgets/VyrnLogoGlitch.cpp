#include "VyrnLogoGlitch.h"

namespace
{
const juce::Colour scanLineColour (0x1a17e906);
const juce::Colour glitchPink (0xffff0040);
const juce::Colour glitchCyan (0xff00ffd5);

// Whether a comes at or after b on a counter that wraps.
bool isAtOrAfter (juce::uint32 a, juce::uint32 b) noexcept
{
    return (juce::int32) (a - b) >= 0;
}
}

VyrnLogoGlitch::VyrnLogoGlitch()
    : millisecondClock ([] { return juce::Time::getMillisecondCounter(); })
{
    // The bars are kept inside the bounds by paint itself.
    setPaintingIsUnclipped (true);
    setInterceptsMouseClicks (false, false);
    nextGlitchMs = now() + (juce::uint32) nextGlitchInterval();
    startTimer (33);
}

VyrnLogoGlitch::~VyrnLogoGlitch()
{
    stopTimer();
}

int VyrnLogoGlitch::nextGlitchInterval()
{
    return juce::Random::getSystemRandom().nextInt (7000) + 8000;
}

juce::uint32 VyrnLogoGlitch::now() const
{
    return millisecondClock ? millisecondClock() : juce::Time::getMillisecondCounter();
}

void VyrnLogoGlitch::timerCallback()
{
    scanY += 0.35f;
    if (scanY > (float) getHeight())
        scanY = 0.0f;

    const auto t = now();
    if (! glitchActive && isAtOrAfter (t, nextGlitchMs))
    {
        glitchActive = true;
        glitchStartMs = t;
        nextGlitchMs = t + (juce::uint32) nextGlitchInterval();
    }

    repaint();
}

void VyrnLogoGlitch::paint (juce::Graphics& g)
{
    // Painting is unclipped: everything drawn is cut to the bounds here, or the widget's own
    // repaint would never clear it.
    const auto bounds = getLocalBounds().toFloat();
    const float width = bounds.getWidth();
    const float height = bounds.getHeight();

    const auto scanLine = juce::Rectangle<float> (0.0f, scanY, width, 1.0f).getIntersection (bounds);
    if (! scanLine.isEmpty())
    {
        g.setColour (scanLineColour);
        g.fillRect (scanLine);
    }

    if (! glitchActive)
        return;

    // A counter that went back (or a start still ahead) counts as a burst already over.
    const auto elapsed = (juce::int32) (now() - glitchStartMs);
    if (elapsed >= burstLengthMs || elapsed < 0)
    {
        glitchActive = false;
        return;
    }

    const float alpha = (1.0f - (float) elapsed / (float) burstLengthMs) * burstStartAlpha;
    auto& random = juce::Random::getSystemRandom();
    const int count = random.nextInt (5) + 4;
    for (int i = 0; i < count; ++i)
    {
        const float x = random.nextFloat() * width;
        const float y = random.nextFloat() * height;
        const float w = random.nextFloat() * 28.0f + 6.0f;
        const float h = random.nextFloat() * 3.0f + 1.0f;
        const bool pink = random.nextBool();
        const auto bar = juce::Rectangle<float> (x, y, w, h).getIntersection (bounds);
        if (bar.isEmpty())
            continue;
        g.setColour ((pink ? glitchPink : glitchCyan).withAlpha (alpha));
        g.fillRect (bar);
    }
}
