#pragma once

#include "ArtStyle.h"

namespace Vyrn::Artwork
{
// The printed vocabulary of the panels: frames, titles, labels, knob bodies with their scales,
// slider tracks, lever bases, selector fields, button faces, wells. Every widget draws only what
// moves over these; so nothing here is printed inside the area where a widget draws its value.
class PanelPainter
{
public:
    enum class Side { below, above, left, right, none };

    PanelPainter (juce::Graphics& g, const ArtStyle& style);

    // A section: panel fill, 1-px frame and its title at the top left.
    void panel (juce::Rectangle<int> area, const juce::String& title);
    // A thin horizontal rule across a panel, on a pixel row.
    void rule (int x1, int x2, int y, juce::uint32 colour);

    // Text in the label font, by default in the label colour.
    void text (const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
               juce::uint32 colour, const juce::Font& font);
    void label (const juce::String& text, juce::Rectangle<int> area,
                juce::Justification justification = juce::Justification::centred);
    // A label beside a widget's bounds, one gap away.
    void labelBeside (const juce::String& text, juce::Rectangle<int> widget, Side side, int gap = 2, int width = 70);

    // Knob body with a -150..+150 degree scale; the pointer of the widget turns over its centre.
    // The scale's reference is marked: the left end, or the centre of a bipolar knob.
    void knob (juce::Rectangle<int> bounds, bool large, bool bipolar = false);
    // The same with the reference where the pointer stands at a proportion of its travel
    // (0 the left end, 1 the right end).
    void knobWithReference (juce::Rectangle<int> bounds, bool large, float referenceProportion);
    // Envelope slider track with its scale; the widget fills green below its thumb.
    void sliderTrack (juce::Rectangle<int> bounds);
    // Lever base with the names of its positions (two: 9 and 3 o'clock, three: 9, 12 and 3).
    void leverBase (juce::Rectangle<int> bounds, const juce::StringArray& positions);
    // Step selector field: a well with step arrows at both ends; the widget centres its value.
    void selectorField (juce::Rectangle<int> bounds);
    // Choice or toggle button face with its text; the widget outlines it in red when selected.
    void face (juce::Rectangle<int> bounds, const juce::String& text);
    // A button face's word, centred on faceArea (the face with its 1-px edge) and kept
    // faceLabelClearance px clear of the edge.
    void faceLabel (const juce::String& text, juce::Rectangle<int> faceArea, const juce::Font& font);
    // A display well; corner radius 2.
    void well (juce::Rectangle<int> area, juce::uint32 fill = ArtStyle::Palette::well);
    // A small step arrow (triangle) centred in area.
    void arrow (juce::Rectangle<float> area, bool pointsLeft, juce::uint32 colour);
    // LED socket under a lamp widget.
    void ledSocket (juce::Rectangle<int> bounds);

    juce::Graphics& graphics() { return g; }
    const ArtStyle& artStyle() const { return style; }

    // Radii of the knob bodies; the pointers (12 and 22 px long) reach just inside them.
    static constexpr float smallBodyRadius = 13.5f;
    static constexpr float largeBodyRadius = 24.0f;
    // Clear pixels between a face's edge and its word.
    static constexpr int faceLabelClearance = 2;

private:
    juce::Graphics& g;
    const ArtStyle& style;
};
}
