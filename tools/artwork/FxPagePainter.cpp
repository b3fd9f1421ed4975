/*
 * Paints the FX page background through a PanelPainter. It paints the shared chrome first, then
 * four effect panels, each 580 x 268, laid out in two columns and two rows. Each panel holds a
 * bypass face, knobs labelled below by the knob helper, and a captioned view well from the view
 * helper. Controls are placed by looking up their member names in EditorLayout, so the frames sit
 * under the widgets.
 */
#include "FxPagePainter.h"

#include "ChromePainter.h"
#include "Editor/EditorLayout.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;
using Side = PanelPainter::Side;

namespace
{
juce::Rectangle<int> at (const char* member) { return EditorLayout::boundsOf (member); }
}

FxPagePainter::FxPagePainter (PanelPainter& painter) : p (painter)
{
}

void FxPagePainter::knob (const char* member, const char* label, bool large, bool bipolar)
{
    const auto bounds = at (member);
    p.knob (bounds, large, bipolar);
    // The label goes directly below the knob's bounds, with no gap.
    p.labelBeside (label, bounds, Side::below, 0);
}

void FxPagePainter::view (const char* member, const char* caption)
{
    const auto bounds = at (member);
    p.well (bounds);
    // The caption spans the well's width and sits 13 px above it, which leaves a 2 px gap.
    p.text (caption, { bounds.getX(), bounds.getY() - 13, bounds.getWidth(), 11 }, juce::Justification::centredLeft,
            Palette::label, p.artStyle().labelFont());
}

void FxPagePainter::paint()
{
    // The canvas fill covers everything, so the chrome is painted before the panels.
    ChromePainter chrome (p);
    chrome.paintCanvas();
    chrome.paintHeader();
    chrome.paintVoiceStrip();

    // Reverb.
    p.panel ({ 40, 104, 580, 268 }, "REVERB");
    p.face (at ("reverbBypassToggle"), "BYPASS");
    knob ("reverbPredelayKnob", "PRE-DELAY");
    knob ("reverbDampingKnob", "DAMPING");
    knob ("reverbWidthKnob", "WIDTH");
    knob ("reverbMixKnob", "MIX");
    knob ("reverbSizeKnob", "SIZE", true);
    view ("reverbDecayView", "DECAY");

    // Chorus.
    p.panel ({ 660, 104, 580, 268 }, "CHORUS");
    p.face (at ("chorusBypassToggle"), "BYPASS");
    knob ("chorusRateKnob", "RATE");
    const auto voices = at ("chorusVoicesSelector");
    p.selectorField (voices);
    p.labelBeside ("VOICES", voices, Side::above, 2);
    knob ("chorusSpreadKnob", "SPREAD");
    knob ("chorusMixKnob", "MIX");
    knob ("chorusDepthKnob", "DEPTH", true);
    view ("chorusLfoView", "MOTION");

    // Delay.
    p.panel ({ 40, 432, 580, 268 }, "DELAY");
    p.face (at ("delayBypassToggle"), "BYPASS");
    knob ("delayTimeLKnob", "TIME L");
    knob ("delayTimeRKnob", "TIME R");
    const auto sync = at ("delaySyncLever");
    // The lever base has an empty title. Its two state labels, each 32 px wide, end 2 px left of
    // the base's centre and start 2 px right of it.
    p.leverBase (sync, {});
    const auto syncCentre = sync.getCentreX();
    p.label ("FREE", { syncCentre - 34, sync.getBottom() + 4, 32, 11 }, juce::Justification::centredRight);
    p.label ("SYNC", { syncCentre + 2, sync.getBottom() + 4, 32, 11 }, juce::Justification::centredLeft);
    const auto rate = at ("delaySyncRateSelector");
    p.selectorField (rate);
    p.labelBeside ("SYNC RATE", rate, Side::above, 2);
    knob ("delayToneKnob", "TONE", false, true);
    const auto pingPong = at ("delayPingPongLever");
    p.leverBase (pingPong, {});
    const auto pingCentre = pingPong.getCentreX();
    p.label ("OFF", { pingCentre - 34, pingPong.getBottom() + 3, 32, 11 }, juce::Justification::centredRight);
    p.label ("ON", { pingCentre + 2, pingPong.getBottom() + 3, 32, 11 }, juce::Justification::centredLeft);
    p.labelBeside ("PING-PONG", pingPong, Side::above, 2);
    knob ("delayMixKnob", "MIX");
    knob ("delayFeedbackKnob", "FEEDBACK", true);
    view ("delayTapsView", "TAPS  L / R");

    // Left and right marks for the two tap rows (left channel above, right below).
    for (const auto& row : { std::pair<float, const char*> { 0.25f, "L" }, { 0.75f, "R" } })
    {
        const auto taps = at ("delayTapsView");
        const int y = taps.getY() + 4 + juce::roundToInt ((float) (taps.getHeight() - 8) * row.first);
        p.text (row.second, { taps.getX() - 14, y - 5, 10, 11 }, juce::Justification::centredRight, Palette::dimLabel,
                p.artStyle().labelFont());
    }

    // Drive.
    p.panel ({ 660, 432, 580, 268 }, "DRIVE");
    p.face (at ("driveBypassToggle"), "BYPASS");
    const auto type = at ("driveTypeSelector");
    p.selectorField (type);
    p.labelBeside ("TYPE", type, Side::above, 2);
    knob ("driveToneKnob", "TONE", false, true);
    knob ("driveOutputKnob", "OUTPUT");
    knob ("driveMixKnob", "MIX");
    knob ("driveAmountKnob", "AMOUNT", true);
    view ("driveCurveView", "CURVE");
}
}
