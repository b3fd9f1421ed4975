#pragma once

#include "TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vyrn::test
{
// The editor's two signal colours: red for values, toggles and failures, green for
// highlights, meters and the tempo.
const juce::Colour editorRed (0xffff0000);
const juce::Colour editorGreen (0xff17e906);

// The mod destination's highlight key: within 18 of the editor's green on red, green and blue.
inline bool isHighlightKey (juce::Colour c)
{
    return std::abs (c.getRed() - editorGreen.getRed()) <= 18 && std::abs (c.getGreen() - editorGreen.getGreen()) <= 18
        && std::abs (c.getBlue() - editorGreen.getBlue()) <= 18;
}

// A processor for widgets to bind to. TestMain already points HOME at a fresh folder.
struct ProcessorFixture
{
    std::unique_ptr<VYRNAudioProcessor> processor = std::make_unique<VYRNAudioProcessor>();

    juce::AudioProcessorValueTreeState& tree() { return processor->apvts; }

    float realValue (const juce::String& id)
    {
        auto* parameter = processor->apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }
};

// A mouse event at position (x, y) in component's own coordinates, as if from the main
// mouse source. popupMenu gives the right button (the platform's context-menu press).
inline juce::MouseEvent mouseEventAt (juce::Component& component, float x, float y,
                                      bool popupMenu = false, int numberOfClicks = 1)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto mods = popupMenu ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)
                                : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, { x, y }, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, { x, y }, now,
                             numberOfClicks, false);
}

// The component painted on its own, at its own size, into an ARGB image.
inline juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

// How many pixels differ between two images of the same size.
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int differences = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++differences;
    return differences;
}

// Sends one controller message on channel 1 through the processor, as a MIDI device would.
inline void sendController (VYRNAudioProcessor& processor, int number, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    processor.processBlock (buffer, midi);
}
}
