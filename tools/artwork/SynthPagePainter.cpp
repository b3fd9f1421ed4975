/*
 * Paints the synth page's printed art through a PanelPainter. ChromePainter first lays down the
 * canvas, the header and the voice strip, then each section's panel is drawn with its widgets'
 * bases and labels. Widget positions come from EditorLayout::boundsOf, by member names built from
 * prefixes such as "osc1" or "lfo2" plus a suffix, while the section rectangles are fixed numbers
 * here. The two flags choose analog or wavetable art for each oscillator, so the page is painted
 * separately for each combination. The mod matrix puts a key-colour strip from keyStripOf under
 * each destination.
 */
#include "SynthPagePainter.h"

#include "ChromePainter.h"
#include "ControlPictures.h"
#include "Editor/EditorLayout.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;
using Side = PanelPainter::Side;

namespace
{
// Shorthand for a widget's bounds by its member name.
juce::Rectangle<int> at (const juce::String& member) { return EditorLayout::boundsOf (member); }

// Glyphs of the oscillator and sub waveform buttons, by the waveform's own name.
enum WaveGlyph { sawGlyph, squareGlyph, triangleGlyph, sineGlyph, noiseGlyph };

// Any glyph not listed, sineGlyph included, maps to the sine wave.
ControlPictures::Wave waveOf (int glyph)
{
    switch (glyph)
    {
        case sawGlyph:      return ControlPictures::Wave::rampUp;
        case squareGlyph:   return ControlPictures::Wave::square;
        case triangleGlyph: return ControlPictures::Wave::triangle;
        case noiseGlyph:    return ControlPictures::Wave::noise;
        default:            return ControlPictures::Wave::sine;
    }
}
}

SynthPagePainter::SynthPagePainter (PanelPainter& painter) : p (painter)
{
}

// Two pixel rows starting 4 px above the box's bottom, inset 2 px at each side: the box (100, 50,
// 80, 20) gives (102, 66, 76, 2).
juce::Rectangle<int> SynthPagePainter::keyStripOf (juce::Rectangle<int> box)
{
    return { box.getX() + 2, box.getBottom() - 4, box.getWidth() - 4, 2 };
}

void SynthPagePainter::paint (bool osc1Wavetable, bool osc2Wavetable)
{
    // The chrome is painted first, so the sections drawn after it sit on top of the canvas.
    ChromePainter chrome (p);
    chrome.paintCanvas();
    chrome.paintHeader();
    chrome.paintVoiceStrip();

    oscillator (1, osc1Wavetable);
    oscillator (2, osc2Wavetable);
    subNoiseRing();
    filter();
    scope();
    envelopes();
    lfos();
    matrix();
}

void SynthPagePainter::waveButton (juce::Rectangle<int> bounds, int glyph)
{
    // An empty string leaves the face without text. The glyph follows in the face text colour, in
    // a 24 by 9 area at the face's centre.
    p.face (bounds, {});
    const auto area = juce::Rectangle<float> (24.0f, 9.0f).withCentre (bounds.toFloat().getCentre());
    p.graphics().setColour (juce::Colour (Palette::faceText));
    // Mitered joins and butt caps keep the glyph's corners and ends sharp.
    p.graphics().strokePath (ControlPictures::wavePath (waveOf (glyph), area),
                             juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SynthPagePainter::oscillator (int slot, bool wavetable)
{
    const juce::String osc ("osc" + juce::String (slot));
    const auto backdrop = slot == 1 ? EditorLayout::osc1Backdrop() : EditorLayout::osc2Backdrop();
    // The panel is inset 3 px from the backdrop, and its title names the mode, as in "OSC 2
    // WAVETABLE".
    p.panel (backdrop.reduced (3), "OSC " + juce::String (slot) + (wavetable ? "  WAVETABLE" : "  ANALOG"));

    // Shown in both modes.
    p.leverBase (at (osc + "ModeLever"), { "VA", "WT" });

    const auto octave = at (osc + "OctaveSelector");
    p.selectorField (octave);
    p.labelBeside ("OCTAVE", octave, Side::above, 2);
    const auto semi = at (osc + "SemiSelector");
    p.selectorField (semi);
    p.labelBeside ("SEMI", semi, Side::above, 2);
    const auto fine = at (osc + "FineKnob");
    // FINE is bipolar, so its reference mark is at the centre of the scale.
    p.knob (fine, false, true);
    p.labelBeside ("FINE", fine, Side::below, 0);

    if (! wavetable)
    {
        // The WAVE label goes over the triangle button, which comes first in the row.
        const auto first = at (osc + "TriangleButton");
        p.labelBeside ("WAVE", first, Side::above, 2);
        waveButton (first, triangleGlyph);
        waveButton (at (osc + "SineButton"), sineGlyph);
        waveButton (at (osc + "SawButton"), sawGlyph);
        waveButton (at (osc + "SquareButton"), squareGlyph);
        waveButton (at (osc + "NoiseButton"), noiseGlyph);

        struct Knob { const char* member; const char* label; bool bipolar; };
        // Of these knobs, only PAN is bipolar.
        const Knob knobs[] = { { "DriftKnob", "DRIFT", false },         { "PulseWidthKnob", "PW", false },
                               { "UnisonDetuneKnob", "DETUNE", false }, { "UnisonBlendKnob", "BLEND", false },
                               { "UnisonSpreadKnob", "SPREAD", false }, { "PanKnob", "PAN", true } };
        for (const auto& knob : knobs)
        {
            const auto bounds = at (osc + knob.member);
            p.knob (bounds, false, knob.bipolar);
            p.labelBeside (knob.label, bounds, Side::below, 0);
        }

        // The unison group: detune, blend, spread and the voice count.
        const auto detune = at (osc + "UnisonDetuneKnob"), spread = at (osc + "UnisonSpreadKnob");
        // UNISON spans from the detune knob's left edge to the spread knob's right edge, 13 px
        // above the detune knob, in the dim colour.
        p.text ("UNISON", { detune.getX(), detune.getY() - 13, spread.getRight() - detune.getX(), 11 },
                juce::Justification::centred, Palette::dimLabel, p.artStyle().labelFont());
        const auto voices = at (osc + "UnisonVoicesSelector");
        p.selectorField (voices);
        p.labelBeside ("VOICES", voices, Side::above, 2);

        const auto level = at (osc + "LevelKnob");
        p.knob (level, true);
        p.labelBeside ("LEVEL", level, Side::below, 0);

        const auto phase = at (osc + "PhaseResetLever");
        // With two names, FREE goes to 9 o'clock and RESET to 3 o'clock.
        p.leverBase (phase, { "FREE", "RESET" });
        p.labelBeside ("PHASE", phase, Side::above, 4);
        // The analog art ends here; everything below is painted only in wavetable mode.
        return;
    }

    const auto view = at (osc + "WavetableViz");
    p.well (view);
    // Floor line of the frame stack: the current frame stands on it.
    p.rule (view.getX() + 6, view.getRight() - 6, view.getY() + juce::roundToInt (view.getHeight() * 0.82f), 0xff1f2226);

    const auto name = at (osc + "WtNameDisplay");
    p.well (name);
    const auto prev = at (osc + "WtPrevButton").toFloat(), next = at (osc + "WtNextButton").toFloat();
    // The arrows are 6 by 9 px, centred on the previous and next buttons.
    p.arrow (juce::Rectangle<float> (6.0f, 9.0f).withCentre (prev.getCentre()), true, Palette::faceText);
    p.arrow (juce::Rectangle<float> (6.0f, 9.0f).withCentre (next.getCentre()), false, Palette::faceText);
    // The TABLE label runs from the view's left edge to 4 px short of the previous button, 3 px
    // below the top of the name well.
    p.text ("TABLE", { view.getX(), name.getY() + 3, prev.toNearestInt().getX() - view.getX() - 4, 15 },
            juce::Justification::centredLeft, Palette::label, p.artStyle().labelFont());

    const auto position = at (osc + "WtPositionKnob");
    p.knob (position, true);
    p.labelBeside ("POSITION", position, Side::below, 0);

    // The four warp faces carry their own words, unlike the glyph-only wave buttons.
    p.face (at (osc + "WarpOffButton"), "OFF");
    p.face (at (osc + "WarpBendButton"), "BEND");
    p.face (at (osc + "WarpSyncButton"), "SYNC");
    p.face (at (osc + "WarpMirrorButton"), "MIRROR");

    const auto warp = at (osc + "WtWarpAmountKnob");
    p.knob (warp, false, true);
    p.labelBeside ("WARP", warp, Side::below, 0);
    const auto level = at (osc + "WtLevelKnob");
    p.knob (level, false);
    p.labelBeside ("LEVEL", level, Side::below, 0);
}

void SynthPagePainter::subNoiseRing()
{
    // The SUB, NOISE and RING panels share one row: y 352, 150 px tall.
    p.panel ({ 18, 352, 167, 150 }, "SUB");
    waveButton (at ("subTriangleButton"), triangleGlyph);
    waveButton (at ("subSineButton"), sineGlyph);
    waveButton (at ("subSquareButton"), squareGlyph);
    const auto octave = at ("subOctaveSelector");
    p.selectorField (octave);
    p.labelBeside ("OCTAVE", octave, Side::above, 2);
    const auto level = at ("subLevelKnob");
    p.knob (level, false);
    p.labelBeside ("LEVEL", level, Side::below, 0);

    p.panel ({ 193, 352, 205, 150 }, "NOISE");
    p.face (at ("noiseWhiteButton"), "WHITE");
    p.face (at ("noisePinkButton"), "PINK");
    p.face (at ("noiseFilteredButton"), "FILTERED");
    const auto tone = at ("noiseFilterKnob");
    p.knob (tone, false);
    // Right-side labels are 40 px wide, 2 px from the knob.
    p.labelBeside ("TONE", tone, Side::right, 2, 40);
    const auto level2 = at ("noiseLevelKnob");
    p.knob (level2, false);
    p.labelBeside ("LEVEL", level2, Side::right, 2, 40);

    p.panel ({ 405, 352, 147, 150 }, "RING");
    const auto led = at ("ringEnabledLed");
    p.ledSocket (led);
    p.labelBeside ("ON", led, Side::right, 4, 24);
    const auto ring = at ("ringLevelKnob");
    p.knob (ring, false);
    // A gap of −4 pulls the LEVEL label 4 px up into the knob's bounds.
    p.labelBeside ("LEVEL", ring, Side::below, -4);
}

void SynthPagePainter::filter()
{
    p.panel ({ 560, 352, 352, 150 }, "FILTER");
    const auto cutoff = at ("filterCutoffKnob");
    p.knob (cutoff, true);
    p.labelBeside ("CUTOFF", cutoff, Side::below, 0);

    struct Knob { const char* member; const char* label; bool bipolar; };
    // ENV and KEY are bipolar, so they are marked at the centre.
    const Knob knobs[] = { { "filterResonanceKnob", "RESO", false }, { "filterDriveKnob", "DRIVE", false },
                           { "filterVelEnvKnob", "VEL", false },     { "filterEnvAmountKnob", "ENV", true },
                           { "filterKeyTrackKnob", "KEY", true } };
    for (const auto& knob : knobs)
    {
        const auto bounds = at (knob.member);
        p.knob (bounds, false, knob.bipolar);
        p.labelBeside (knob.label, bounds, Side::below, 0, 40);
    }
    // The TYPE label sits 6 px left of the dropdown and is right-justified against it.
    p.labelBeside ("TYPE", at ("filterTypeDropdown"), Side::left, 6, 40);
}

void SynthPagePainter::scope()
{
    p.panel ({ 929, 93, 336, 392 }, "SCOPE");
    const auto area = at ("oscilloscope");
    p.well (area);

    // Graticule inside the trace's 30-px margin: centre line, full-scale lines, time divisions.
    auto& g = p.graphics();
    const auto inner = area.reduced (30);
    g.setColour (juce::Colour (0xff24282e));
    // The centre line is solid and in a lighter colour than the dashed divisions.
    g.fillRect (inner.getX(), inner.getCentreY(), inner.getWidth(), 1);
    g.setColour (juce::Colour (0xff1a1d21));
    // Nine vertical dashed lines at i / 8 of the width, including both edges; each dash is 2 px on
    // and 2 px off.
    for (int i = 0; i <= 8; ++i)
    {
        const int x = inner.getX() + juce::roundToInt ((float) inner.getWidth() * (float) i / 8.0f);
        for (int y = inner.getY(); y < inner.getBottom(); y += 4)
            g.fillRect (x, y, 1, 2);
    }
    // The full-scale lines are dashed the same way along the top row and along getBottom () − 1,
    // which keeps the bottom line inside the area.
    for (const int y : { inner.getY(), inner.getBottom() - 1 })
        for (int x = inner.getX(); x < inner.getRight(); x += 4)
            g.fillRect (x, y, 2, 1);
}

void SynthPagePainter::envelopes()
{
    struct Envelope { const char* prefix; const char* title; juce::Rectangle<int> panel; };
    // The three envelope panels sit side by side at y 508, each 160 px tall.
    const Envelope envelopes[] = { { "amp", "AMP ENV", { 18, 508, 246, 160 } },
                                   { "filterEnv", "FILTER ENV", { 272, 508, 244, 160 } },
                                   { "modEnv", "MOD ENV", { 524, 508, 244, 160 } } };
    const char* sliders[] = { "AttackSlider", "DecaySlider", "SustainSlider", "ReleaseSlider" };
    const char* letters[] = { "A", "D", "S", "R" };

    for (const auto& envelope : envelopes)
    {
        const juce::String prefix (envelope.prefix);
        p.panel (envelope.panel, envelope.title);
        for (int i = 0; i < 4; ++i)
        {
            const auto bounds = at (prefix + sliders[i]);
            p.sliderTrack (bounds);
            // The letters A, D, S and R sit 3 px below their sliders, in boxes 20 px wide.
            p.labelBeside (letters[i], bounds, Side::below, 3, 20);
        }
        const auto velocity = at (prefix + "VelocityKnob");
        p.knob (velocity, false);
        p.labelBeside ("VEL", velocity, Side::below, 0);
        const auto curve = at (prefix + "CurveLever");
        // With an empty positions array leverBase draws only the plate; the marks and names are
        // drawn here instead.
        p.leverBase (curve, {});
        // The three curve names in a row under the lever, on the sliders' label line (the
        // release slider leaves no room at the lever's side), dimmer than the slider letters so
        // the two groups do not run together.
        const int y = at (prefix + "ReleaseSlider").getBottom() + 3;
        // cx is 4 px right of the lever's centre, and the three 24-px boxes are centred at cx −
        // 22, cx and cx + 22.
        const int cx = curve.getCentreX() + 4;
        const auto font = p.artStyle().labelFont();
        p.text ("LIN", { cx - 34, y, 24, 11 }, juce::Justification::centred, Palette::dimLabel, font);
        p.text ("EXP", { cx - 12, y, 24, 11 }, juce::Justification::centred, Palette::dimLabel, font);
        p.text ("LOG", { cx + 10, y, 24, 11 }, juce::Justification::centred, Palette::dimLabel, font);
        // Marks where the handle points for each position.
        auto& g = p.graphics();
        const auto centre = curve.toFloat().getCentre();
        g.setColour (juce::Colour (Palette::majorTick));
        // The marks at 9, 12 and 3 o'clock run from 17 to 20 px out, the same radii leverBase uses
        // for its marks.
        g.drawLine (centre.x - 20.0f, centre.y, centre.x - 17.0f, centre.y, 1.3f);
        g.drawLine (centre.x, centre.y - 20.0f, centre.x, centre.y - 17.0f, 1.3f);
        g.drawLine (centre.x + 17.0f, centre.y, centre.x + 20.0f, centre.y, 1.3f);
    }
}

void SynthPagePainter::lfos()
{
    for (int lfo = 1; lfo <= 2; ++lfo)
    {
        const juce::String prefix ("lfo" + juce::String (lfo));
        // Two LFO panels at y 508; the second is 5 px narrower.
        p.panel (lfo == 1 ? juce::Rectangle<int> (776, 508, 244, 160) : juce::Rectangle<int> (1026, 508, 239, 160),
                 "LFO " + juce::String (lfo));

        const auto shape = at (prefix + "ShapeDropdown");
        // The shape dropdown's well shows the sine picture from ControlPictures.
        ControlPictures::paintWaveWell (p.graphics(), shape, ControlPictures::Wave::sine);
        p.labelBeside ("SHAPE", shape, Side::left, 6, 40);

        struct Knob { const char* member; const char* label; bool bipolar; };
        const Knob knobs[] = { { "RateKnob", "RATE", false }, { "PhaseKnob", "PHASE", true },
                               { "AmountKnob", "AMOUNT", false }, { "FadeInKnob", "FADE IN", false } };
        for (const auto& knob : knobs)
        {
            const auto bounds = at (prefix + knob.member);
            p.knob (bounds, false, knob.bipolar);
            // Of these knobs, only PHASE is bipolar. The labels use 50-px boxes.
            p.labelBeside (knob.label, bounds, Side::below, 0, 50);
        }
        p.face (at (prefix + "RetriggerToggle"), "RETRIG");
        p.face (at (prefix + "SyncToggle"), "SYNC");
        const auto rate = at (prefix + "RateSyncSelector");
        p.selectorField (rate);
        p.labelBeside ("SYNC RATE", rate, Side::above, 1);
    }
}

void SynthPagePainter::matrix()
{
    p.panel ({ 18, 676, 1247, 94 }, "MOD MATRIX");
    auto& g = p.graphics();
    // Eight slots, with member names indexed from modSources[0] to modSources[7].
    for (int slot = 0; slot < 8; ++slot)
    {
        const auto source = at ("modSources[" + juce::String (slot) + "]");
        const auto destination = at ("modDests[" + juce::String (slot) + "]");
        p.well (source);
        // The slot number, from 1 to 8, is right-justified in the last 20 px of the source well at
        // the fixed row y 697.
        p.text (juce::String (slot + 1), { source.getRight() - 20, 697, 20, 11 },
                juce::Justification::centredRight, Palette::dimLabel, p.artStyle().labelFont());

        // Destination: a well whose bottom strip carries the key colour, exactly where the amount
        // bar shows. Whole pixels only, so no blended edge comes near the key.
        p.well (destination);
        g.setColour (juce::Colour (Palette::keyGreen));
        // The key strip is painted in whole pixels on top of the destination well.
        g.fillRect (keyStripOf (destination));

        // The link from source to destination.
        g.setColour (juce::Colour (Palette::wellEdge));
        // A 1-px link at the destination's centre x, running from the source's bottom to the
        // destination's top.
        g.fillRect (destination.getCentreX(), source.getBottom(), 1, destination.getY() - source.getBottom());
    }
}
}
