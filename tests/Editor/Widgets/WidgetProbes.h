#pragma once

#include "Editor/EditorTestHelpers.h"

#include <vector>

namespace vyrn::test
{
namespace
{
// Counts a component's repaint requests: JUCE tells a component's cached image about every
// repaint, display or not. The component owns the probe; release it before a snapshot.
struct RepaintProbe : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int count = 0;
};

struct RepaintCounter
{
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (probe);
        probe->count = 0;
    }
    ~RepaintCounter() { release(); }

    void release()
    {
        if (probe != nullptr && component.getCachedComponentImage() == probe)
            component.setCachedComponentImage (nullptr);
        probe = nullptr;
    }

    int count() const { return probe != nullptr ? probe->count : 0; }

    juce::Component& component;
    RepaintProbe* probe = new RepaintProbe();
};

// Records what a host would see of one parameter: gesture begins and ends, value changes,
// and whether a gesture ever began while another was still open.
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        ++valueChanges;
        events.push_back ('V');
    }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
        {
            if (open)
                beganWhileOpen = true;
            open = true;
            ++begins;
            events.push_back ('B');
        }
        else
        {
            open = false;
            ++ends;
            events.push_back ('E');
        }
    }

    std::string sequence() const { return std::string (events.begin(), events.end()); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, valueChanges = 0;
    bool open = false, beganWhileOpen = false;
    std::vector<char> events;
};

// Two colours equal up to the rounding of premultiplied pixels.
inline bool nearlyEqual (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Every pixel of image outside area is fully transparent.
inline bool nothingOutside (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! area.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// A parent of the given size holding child at bounds, painted whole: shows any overhang.
inline juce::Image snapshotInParent (juce::Component& child, juce::Rectangle<int> bounds, int width, int height)
{
    juce::Component parent;
    parent.setSize (width, height);
    child.setBounds (bounds);
    parent.addAndMakeVisible (child);
    auto image = snapshot (parent);
    parent.removeChildComponent (&child);
    return image;
}
}
}
