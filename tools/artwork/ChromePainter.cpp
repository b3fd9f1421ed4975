/*
 * Paints the parts of the background that both pages share, through the PanelPainter it holds by
 * reference. paintCanvas fills the whole canvas, so it must run before paintHeader and
 * paintVoiceStrip, or it would paint over them. The header covers the band from y 0 to 76, and the
 * voice strip covers the band from y 780 to the canvas bottom. Every control's frame is placed
 * with EditorLayout bounds looked up by member name, so the art lines up with the widgets drawn
 * over it.
 */
#include "ChromePainter.h"

#include "Editor/EditorLayout.h"
#include "Processor/ParameterLayout.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;
using Side = PanelPainter::Side;

namespace
{
// Looks up a widget's bounds in EditorLayout by its member name.
juce::Rectangle<int> at (const char* member) { return EditorLayout::boundsOf (member); }
}

ChromePainter::ChromePainter (PanelPainter& painter) : p (painter)
{
}

void ChromePainter::paintCanvas()
{
    auto& g = p.graphics();
    // A vertical gradient runs from a slightly brighter canvas colour at y 0 to the plain canvas
    // colour at the canvas height.
    g.setGradientFill (juce::ColourGradient (juce::Colour (Palette::canvas).brighter (0.06f), 0.0f, 0.0f,
                                             juce::Colour (Palette::canvas), 0.0f, (float) EditorLayout::canvasHeight, false));
    g.fillAll();
}

void ChromePainter::paintHeader()
{
    auto& g = p.graphics();
    g.setColour (juce::Colour (Palette::header));
    // The header band is 76 px tall, and the rule drawn at y 76 marks its lower edge.
    g.fillRect (0, 0, EditorLayout::canvasWidth, 76);
    p.rule (0, EditorLayout::canvasWidth, 76, Palette::panelEdge);

    paintLogo (at ("logoGlitch"));

    // Preset: name frame between the two step arrows.
    const auto name = at ("presetNameDisplay");
    // The caption sits 13 px above the name well and is 11 px tall, which leaves a 2 px gap.
    p.label ("PRESET", { name.getX(), name.getY() - 13, 80, 11 }, juce::Justification::centredLeft);
    p.well (name);
    const auto prev = at ("prevPresetButton").toFloat(), next = at ("nextPresetButton").toFloat();
    // Both arrows are 6 x 9 and centred on their buttons' click areas; the flag differs between
    // the previous and next arrows.
    p.arrow (juce::Rectangle<float> (6.0f, 9.0f).withCentre (prev.getCentre()), true, Palette::faceText);
    p.arrow (juce::Rectangle<float> (6.0f, 9.0f).withCentre (next.getCentre()), false, Palette::faceText);

    // A/B snapshot face: A on the left half, B on the right; the indicator underlines one.
    const auto ab = at ("abButton");
    // The face is 4 px wider and 6 px taller than the button's bounds.
    p.well (ab.withTrimmedBottom (0).expanded (2, 3), Palette::face);
    const auto font = p.artStyle().faceFont();
    // Each letter takes half the button's width. For a width of 40, A spans x to x + 20 and B
    // spans x + 20 to x + 40. Trimming 2 px from the bottom lifts the letters off the indicator
    // underneath.
    p.text ("A", ab.withWidth (ab.getWidth() / 2).withTrimmedBottom (2), juce::Justification::centred, Palette::faceText, font);
    p.text ("B", ab.withTrimmedLeft (ab.getWidth() / 2).withTrimmedBottom (2), juce::Justification::centred, Palette::faceText, font);
    g.setColour (juce::Colour (Palette::wellEdge));
    // A 1 px divider runs down the button's centre, starting 2 px below its top and ending 3 px
    // above its bottom.
    g.fillRect (ab.getCentreX(), ab.getY() + 2, 1, ab.getHeight() - 5);

    smallFace (at ("initButton"), "INIT");
    smallFace (at ("saveButton"), "SAVE");

    // Status slots, each a well with its name above.
    struct Slot { const char* member; const char* name; };
    // Each slot's name is drawn at a fixed y of 22, in a box 50 px wide centred on the slot. For a
    // slot centred at x 600, the box spans 575 to 625.
    const Slot slots[] = { { "midiLed", "MIDI" }, { "voiceCountDisplay", "VOICES" }, { "cpuBar", "CPU" },
                           { "tempoDisplay", "BPM" }, { "heartbeat", "OUT" } };
    for (const auto& slot : slots)
    {
        const auto area = at (slot.member);
        p.well (area.expanded (2));
        p.text (slot.name, { area.getCentreX() - 25, 22, 50, 11 }, juce::Justification::centred, Palette::dimLabel,
                p.artStyle().labelFont());
    }

    p.face (at ("fxButton"), "FX");
    paintGear (at ("settingsButton"));
}

void ChromePainter::smallFace (juce::Rectangle<int> area, const juce::String& text)
{
    // The click areas are small; the face around them is a little larger so the word reads.
    const auto r = area.expanded (3, 3).toFloat();
    auto& g = p.graphics();
    g.setColour (juce::Colour (Palette::face));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (Palette::faceEdge));
    g.drawRoundedRectangle (r.reduced (0.5f), 3.0f, 1.0f);
    p.faceLabel (text, area.expanded (3, 3), p.artStyle().labelFont());
}

void ChromePainter::stripPanel (juce::Rectangle<int> area, const juce::String& title)
{
    // The strip is low: its sections carry their titles at the left, centred on the controls.
    p.panel (area, {});
    auto& g = p.graphics();
    g.setColour (juce::Colour (Palette::accent));
    // The 2 x 9 red mark starts 4 px above the vertical centre, and the title starts 6 px to its
    // right.
    g.fillRect (area.getX() + 9, area.getCentreY() - 4, 2, 9);
    p.text (title, { area.getX() + 15, area.getCentreY() - 7, 80, 15 }, juce::Justification::centredLeft, Palette::title,
            p.artStyle().titleFont());
}

void ChromePainter::paintLogo (juce::Rectangle<int> area)
{
    // Wordmark in cream with wide tracking, a red bar as the product's mark, a quiet subtitle.
    auto& g = p.graphics();
    const auto& style = p.artStyle();
    g.setColour (juce::Colour (Palette::accent));
    // A 3 x 24 red bar sits at the logo area's left edge, 8 px down.
    g.fillRect (area.getX() + 2, area.getY() + 8, 3, 24);
    p.text ("VYRN", { area.getX() + 12, area.getY() + 2, 130, 36 }, juce::Justification::centredLeft, Palette::title,
            style.sans (32.0f, true).withExtraKerningFactor (0.22f));
    // The subtitle starts at x + 142, which is where the wordmark's 130 px box ends. Its y of 19
    // puts it near the wordmark's lower half.
    p.text ("HYBRID SYNTHESIZER", { area.getX() + 142, area.getY() + 19, 148, 12 }, juce::Justification::centredLeft,
            Palette::dimLabel, style.labelFont().withExtraKerningFactor (0.16f));
}

void ChromePainter::paintGear (juce::Rectangle<int> area)
{
    auto& g = p.graphics();
    const auto centre = area.toFloat().getCentre();
    juce::Path gear;
    constexpr int teeth = 8;
    const float outer = 12.0f, inner = 9.5f;
    // The outline has 32 vertices, four per tooth. Indices with i % 4 of 0 or 1 lie on the outer
    // radius, and those of 2 or 3 lie on the inner radius. One step is 360 / 32 = 11.25 degrees.
    // The half-step offset puts vertices 0 and 1 at -5.6 and +5.6 degrees, so the first tooth is
    // centred at 12 o'clock. Using sin for x and minus cos for y makes angle 0 point up and makes
    // the angle grow clockwise.
    for (int i = 0; i < teeth * 4; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * ((float) i - 0.5f) / (float) (teeth * 4);
        const float radius = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const juce::Point<float> point (centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle));
        if (i == 0)
            gear.startNewSubPath (point);
        else
            gear.lineTo (point);
    }
    gear.closeSubPath();
    gear.addEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre));
    // The even-odd fill rule leaves the 9 px centre circle as a hole instead of filling it with
    // the gear.
    gear.setUsingNonZeroWinding (false);
    g.setColour (juce::Colour (Palette::faceText));
    g.fillPath (gear);
}

void ChromePainter::paintVoiceStrip()
{
    auto& g = p.graphics();
    g.setColour (juce::Colour (Palette::header));
    // The strip band runs from y 780 to the bottom of the canvas, with a rule along its top edge.
    g.fillRect (0, 780, EditorLayout::canvasWidth, EditorLayout::canvasHeight - 780);
    p.rule (0, EditorLayout::canvasWidth, 780, Palette::panelEdge);

    const auto& style = p.artStyle();
    // Both strip panels are 57 px tall, starting 6 px below the strip's top rule.
    stripPanel ({ 15, 786, 735, 57 }, "VOICE");
    stripPanel ({ 935, 786, 330, 57 }, "MASTER");

    const auto mode = at ("voiceModeToggle");
    p.face (mode, "MONO");
    // POLY is placed to the left of the face that reads MONO, so the toggle shows both of its
    // states.
    p.labelBeside ("POLY", mode, Side::left, 8, 40);

    const auto voices = at ("voiceCountSelector");
    p.selectorField (voices);
    p.labelBeside ("VOICES", voices, Side::left, 8);

    p.face (at ("glideToggle"), "GLIDE");

    const auto bend = at ("pitchBendRangeSelector");
    p.selectorField (bend);
    p.labelBeside ("BEND RANGE", bend, Side::left, 8, 90);
    p.labelBeside ("ST", bend, Side::right, 6, 20);

    // The master volume's reference is unity gain: where the pointer stands at 0 dB.
    const auto volumeRange = Vyrn::floatParameterRange (Vyrn::parameterSpec (Vyrn::ParamIndex::master_volume));
    // convertTo0to1 turns the value 0 into its normalised position in the parameter's range, which
    // is where the reference mark goes.
    p.knobWithReference (at ("masterVolumeKnob"), false, volumeRange.convertTo0to1 (0.0f));

    // Output meter: one well over the three segments, with its scale below.
    const auto low = at ("outputMeterLow"), mid = at ("outputMeterMid"), high = at ("outputMeterHigh");
    // One well spans the three segments, from the low segment's left edge to the high segment's
    // right edge, using the low segment's height.
    const juce::Rectangle<int> meter (low.getX(), low.getY(), high.getRight() - low.getX(), low.getHeight());
    g.setColour (juce::Colour (Palette::well));
    g.fillRect (meter);
    g.setColour (juce::Colour (Palette::wellEdge));
    g.drawRect (meter.expanded (1), 1);

    const int zoneY = meter.getBottom() + 2;
    g.setColour (juce::Colour (Palette::meterGreen));
    // Each colour runs from the start of its segment to the start of the next one, so any gap
    // between segments takes the colour of the lower zone.
    g.fillRect (low.getX(), zoneY, mid.getX() - low.getX(), 2);
    g.setColour (juce::Colour (Palette::meterYellow));
    g.fillRect (mid.getX(), zoneY, high.getX() - mid.getX(), 2);
    g.setColour (juce::Colour (Palette::meterRed));
    g.fillRect (high.getX(), zoneY, high.getRight() - high.getX(), 2);

    // dB marks where the segments place them.
    struct Mark { float dB; const char* text; };
    const Mark marks[] = { { -30.0f, "-30" }, { -20.0f, "-20" }, { -10.0f, "-10" }, { -3.0f, "-3" }, { 0.0f, "0" }, { 6.0f, "+6" } };
    // The meter maps dB piecewise onto its segments: -30 to -3 dB across the low segment, -3 to 0
    // dB across the mid segment, and 0 to +6 dB across the high segment. For example, with a low
    // segment 54 px wide, -20 dB maps to low.x + 10 / 27 * 54 = low.x + 20.
    const auto xOf = [&] (float dB)
    {
        if (dB <= -3.0f)
            return (float) low.getX() + (dB + 30.0f) / 27.0f * (float) low.getWidth();
        if (dB <= 0.0f)
            return (float) mid.getX() + (dB + 3.0f) / 3.0f * (float) mid.getWidth();
        return (float) high.getX() + dB / 6.0f * (float) high.getWidth();
    };
    for (const auto& mark : marks)
    {
        // The +6 mark maps to high.getRight(), one pixel past the meter's last column, so the
        // clamp pulls it back inside.
        const int x = juce::jmin (juce::roundToInt (xOf (mark.dB)), meter.getRight() - 1);
        g.setColour (juce::Colour (Palette::majorTick));
        g.fillRect (x, zoneY + 2, 1, 2);
        // The last mark sits at the meter's end: its number reads to the right of it.
        const auto area = mark.dB > 0.0f ? juce::Rectangle<int> (x - 3, zoneY + 4, 24, 10) : juce::Rectangle<int> (x - 12, zoneY + 4, 24, 10);
        p.text (mark.text, area, mark.dB > 0.0f ? juce::Justification::centredLeft : juce::Justification::centred,
                Palette::dimLabel, style.labelFont());
    }
    p.labelBeside ("dB", meter, Side::right, 6, 20);
}
}
