#pragma once

#include "PanelPainter.h"

namespace Vyrn::Artwork
{
// The synth page: oscillators, sub, noise, ring, filter, scope, envelopes, LFOs and the
// modulation matrix, around the widgets of the layout table. Each oscillator can be painted
// in either mode; the wavetable backdrops are cut from the page painted in wavetable mode, so
// they line up with the rest of the page to the pixel.
class SynthPagePainter
{
public:
    explicit SynthPagePainter (PanelPainter& painter);

    void paint (bool osc1Wavetable, bool osc2Wavetable);

    // The rectangle of each destination box that carries the highlight key colour: where the
    // amount bar shows.
    static juce::Rectangle<int> keyStripOf (juce::Rectangle<int> destinationBox);

private:
    PanelPainter& p;

    void oscillator (int slot, bool wavetable);
    void waveButton (juce::Rectangle<int> bounds, int waveIndex);
    void subNoiseRing();
    void filter();
    void scope();
    void envelopes();
    void lfos();
    void matrix();
};
}
