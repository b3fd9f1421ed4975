#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Vyrn
{
// Where every widget of the editor sits on the 1280 x 853 canvas, and what kind of widget it
// is. The bounds follow the background artwork; the editor places its widgets from this table
// and the artwork generator draws the panels around the same rectangles, so no bounds are
// typed twice.
class EditorLayout
{
public:
    enum class Kind { smallKnob, largeKnob, slider, lever2, lever3, stepSelector, actionButton, choiceButton,
                      toggleButton, dropdown, waveDropdown, led, modSource, modDest, textDisplay, midiLed,
                      cpuBar, heartbeat, abIndicator, meter, logo, oscilloscope, wavetableView, effectView };

    // On which page a widget shows: both pages, the synth page whatever the oscillator modes,
    // one oscillator's subtractive or wavetable page, or the FX page.
    enum class Page { both, synth, osc1Subtractive, osc1Wavetable, osc2Subtractive, osc2Wavetable, fx };

    struct Entry
    {
        const char* member;
        juce::Rectangle<int> bounds;
        Kind kind;
        Page page;
    };

    // Every widget member of the editor (188), in the order of the layout tables. The mod-matrix
    // arrays appear as "modSources[0]".."modSources[7]" and "modDests[0]".."modDests[7]".
    static const std::vector<Entry>& entries();

    // The bounds of one member by its name; an empty rectangle (and a debug assertion) for an unknown name.
    static juce::Rectangle<int> boundsOf (const juce::String& member);

    // The entry of one member by its name, or null for an unknown name.
    static const Entry* find (const juce::String& member);

    // Where the wavetable-mode backdrops are drawn.
    static juce::Rectangle<int> osc1Backdrop(); // 15, 90, 454, 257
    static juce::Rectangle<int> osc2Backdrop(); // 468, 90, 446, 256

    // True when two pages can be on screen at the same time.
    static bool pagesShowTogether (Page a, Page b) noexcept;

    static constexpr int canvasWidth = 1280;
    static constexpr int canvasHeight = 853;
};
}
