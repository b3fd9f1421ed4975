#pragma once

#include "../EditorTestHelpers.h"
#include "StubProcessor.h"

#include <string>

namespace vyrn::test
{
// What a parameter told its listeners, in order: 'b' begin gesture, 'v' value, 'e' end gesture.
struct ParameterActivity : juce::AudioProcessorParameter::Listener
{
    explicit ParameterActivity (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~ParameterActivity() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { events += 'v'; }
    void parameterGestureChanged (int, bool starting) override { events += starting ? 'b' : 'e'; }

    int count (char kind) const { return (int) std::count (events.begin(), events.end(), kind); }

    // One begin, at least one value, one end, in that order.
    bool isOneCompleteGesture() const
    {
        return count ('b') == 1 && count ('e') == 1 && count ('v') >= 1 && events.front() == 'b' && events.back() == 'e';
    }

    juce::AudioProcessorParameter& parameter;
    std::string events;
};

// Sets a parameter in real units, as a host or a preset would.
inline void setReal (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* parameter = tree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A press and release at one place, without movement.
inline void click (juce::Component& component, float x, float y, bool popupMenu = false)
{
    const auto event = mouseEventAt (component, x, y, popupMenu);
    component.mouseDown (event);
    component.mouseUp (event);
}

inline void clickCentre (juce::Component& component, bool popupMenu = false)
{
    click (component, (float) component.getWidth() * 0.5f, (float) component.getHeight() * 0.5f, popupMenu);
}

// A press, a drag to (x2, y2) and a release.
inline void drag (juce::Component& component, float x1, float y1, float x2, float y2, bool popupMenu = false)
{
    component.mouseDown (mouseEventAt (component, x1, y1, popupMenu));
    component.mouseDrag (mouseEventAt (component, (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, popupMenu));
    component.mouseDrag (mouseEventAt (component, x2, y2, popupMenu));
    component.mouseUp (mouseEventAt (component, x2, y2, popupMenu));
}

// A small opaque picture of one colour, standing in for the editor's artwork.
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

inline bool isTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// A processor with a few parameters the real one lacks: a name longer than a tooltip takes,
// a continuous range (interval 0), and a range from which 0.5 and 1.5 come back a float step
// short after the trip through its normalised form.
class SmallProcessor : public StubProcessor
{
public:
    SmallProcessor() : StubProcessor (createLayout()) {}

    static juce::String longName() { return juce::String::repeatedString ("Abcdefghij", 7); }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "long_name", 1 }, longName(),
                                                                 juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "continuous", 1 }, "Continuous",
                                                                 juce::NormalisableRange<float> (0.0f, 3.5f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "long_choice", 1 }, longName(),
                                                                  juce::StringArray { "One", "Two" }, 0));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "lossy", 1 }, "Lossy",
                                                                 juce::NormalisableRange<float> (-1.6f, 4.0f), 0.0f));
        return layout;
    }
};
}
