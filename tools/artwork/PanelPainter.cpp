/*
 * Draws the panels' printed art onto one juce::Graphics, taking every colour from the ArtStyle
 * palette and every font from the ArtStyle. The higher-level calls are built from lower ones:
 * panel, label, labelBeside and faceLabel end in text, knob goes through knobWithReference,
 * sliderTrack and selectorField start from well, and face ends in faceLabel. The painter keeps
 * references to the Graphics and the style, so both must outlive it. Each call leaves the
 * Graphics' colour, fill or font changed, and the next call sets its own. Angles passed to polar
 * are in radians, measured from 12 o'clock and growing clockwise.
 */
#include "PanelPainter.h"

namespace Vyrn::Artwork
{
using Palette = ArtStyle::Palette;

namespace
{
juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

// Converts degrees to radians; being constexpr, it folds angles that are known at compile time.
constexpr float degrees (float d) { return d * juce::MathConstants<float>::pi / 180.0f; }

// Angle 0 points straight up and positive angles turn clockwise, because screen y grows downward:
// polar (c, 10, degrees (90)) gives (c.x + 10, c.y), the 3 o'clock point.
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
}

PanelPainter::PanelPainter (juce::Graphics& graphicsToUse, const ArtStyle& styleToUse)
    : g (graphicsToUse), style (styleToUse)
{
}

void PanelPainter::panel (juce::Rectangle<int> area, const juce::String& title)
{
    const auto r = area.toFloat();
    // The fill runs from the panel colour at the top edge to the shade colour at the bottom edge.
    // Both ends use x 0 because only the vertical direction matters.
    g.setGradientFill (juce::ColourGradient (colour (Palette::panel), 0.0f, r.getY(),
                                             colour (Palette::panelShade), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (colour (Palette::panelEdge));
    // Reducing the rectangle by half a pixel puts the 1-px stroke on whole pixel rows and columns
    // inside the fill.
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);

    if (title.isNotEmpty())
    {
        // A short red mark before the title ties the sections to the widgets' red.
        g.setColour (colour (Palette::accent));
        // The mark covers columns x+9 and x+10 and rows y+8 to y+16. The title box starts 4 px
        // after the mark and ends 5 px short of the panel's right edge.
        g.fillRect (area.getX() + 9, area.getY() + 8, 2, 9);
        text (title, { area.getX() + 15, area.getY() + 5, area.getWidth() - 20, 15 },
              juce::Justification::centredLeft, Palette::title, style.titleFont());
    }
}

void PanelPainter::rule (int x1, int x2, int y, juce::uint32 argb)
{
    g.setColour (colour (argb));
    // A rule is one pixel high and covers columns x1 up to, but not including, x2.
    g.fillRect (x1, y, x2 - x1, 1);
}

void PanelPainter::text (const juce::String& s, juce::Rectangle<int> area, juce::Justification justification,
                         juce::uint32 argb, const juce::Font& font)
{
    g.setColour (colour (argb));
    g.setFont (font);
    g.drawText (s, area, justification, false);
}

void PanelPainter::label (const juce::String& s, juce::Rectangle<int> area, juce::Justification justification)
{
    // Shortcut for text in the label colour and the label font.
    text (s, area, justification, Palette::label, style.labelFont());
}

void PanelPainter::labelBeside (const juce::String& s, juce::Rectangle<int> widget, Side side, int gap, int width)
{
    // Every side label is 11 px tall. Labels above or below are centred on the widget's centre x,
    // and labels to the left or right are centred on its centre y.
    constexpr int height = 11;
    switch (side)
    {
        case Side::below:
            // Example: a widget at (100, 40, 30, 30) with gap 0 and width 70 gets the label box
            // (80, 70, 70, 11), which starts at the widget's bottom.
            label (s, { widget.getCentreX() - width / 2, widget.getBottom() + gap, width, height });
            break;
        case Side::above:
            label (s, { widget.getCentreX() - width / 2, widget.getY() - gap - height, width, height });
            break;
        case Side::left:
            // Left labels are right-justified and right labels left-justified, so the text hugs
            // the widget from either side. A negative gap pulls the label into the widget's
            // bounds.
            label (s, { widget.getX() - gap - width, widget.getCentreY() - height / 2, width, height },
                   juce::Justification::centredRight);
            break;
        case Side::right:
            label (s, { widget.getRight() + gap, widget.getCentreY() - height / 2, width, height },
                   juce::Justification::centredLeft);
            break;
        // Side::none draws nothing.
        case Side::none:
            break;
    }
}

void PanelPainter::knob (juce::Rectangle<int> bounds, bool large, bool bipolar)
{
    // A plain knob's reference is the left end (proportion 0); a bipolar knob's reference is the
    // centre (0.5).
    knobWithReference (bounds, large, bipolar ? 0.5f : 0.0f);
}

void PanelPainter::knobWithReference (juce::Rectangle<int> bounds, bool large, float referenceProportion)
{
    const auto centre = bounds.toFloat().getCentre();
    // Small knob: body 13.5, ticks from 16 to 19, major ticks out to 20.5. Large knob: body 24,
    // ticks from 28 to 32, major ticks out to 34.
    const float body = large ? largeBodyRadius : smallBodyRadius;
    const float tickInner = body + (large ? 4.0f : 2.5f);
    const float tickOuter = tickInner + (large ? 4.0f : 3.0f);
    const float majorOuter = tickOuter + (large ? 2.0f : 1.5f);
    const int steps = large ? 20 : 10;
    // The knob's pointer sweeps -150..+150 degrees over its travel.
    const auto angleOf = [] (float proportion) { return degrees (-150.0f + 300.0f * proportion); };

    // Scale: ticks every 30 degrees (15 on the large knobs), longer at both ends and at the
    // centre. The reference is marked in cream; a tick closer to it than half a step gives way.
    for (int i = 0; i <= steps; ++i)
    {
        // i runs from 0 to steps inclusive, so a small knob gets 11 positions and a large knob 21.
        const float proportion = (float) i / (float) steps;
        // Skips the tick that falls on the reference, so the title-coloured mark drawn below does
        // not sit on a grey tick. With reference 0.5 on a small knob, i = 5 differs by 0 and is
        // skipped, while i = 4 differs by 0.1, above the 0.05 limit.
        if (std::abs (proportion - referenceProportion) < 0.5f / (float) steps)
            continue;
        const float angle = angleOf (proportion);
        // The major ticks are the two ends and, only when steps is even, the middle. Both step
        // counts used here are even.
        const bool major = i == 0 || i == steps || i * 2 == steps;
        g.setColour (colour (major ? Palette::majorTick : Palette::tick));
        g.drawLine (juce::Line<float> (polar (centre, tickInner, angle), polar (centre, major ? majorOuter : tickOuter, angle)),
                    major ? 1.3f : 1.0f);
    }
    // The reference mark is always drawn, from the tick ring's inner radius out to the major
    // length, whether or not a tick was skipped.
    const float reference = angleOf (referenceProportion);
    g.setColour (colour (Palette::title));
    g.drawLine (juce::Line<float> (polar (centre, tickInner, reference), polar (centre, majorOuter, reference)), 1.3f);

    // Body: a soft shadow, a vertical gradient cap and a rim lit from above.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow disc is 2 px wider than the body and 1.5 px lower, so it shows as a dark rim
    // along the bottom.
    g.fillEllipse (juce::Rectangle<float> (body * 2.0f + 2.0f, body * 2.0f + 2.0f).withCentre (centre.translated (0.0f, 1.5f)));
    const auto cap = juce::Rectangle<float> (body * 2.0f, body * 2.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (colour (Palette::knobTop), centre.x, cap.getY(),
                                             colour (Palette::knobBottom), centre.x, cap.getBottom(), false));
    g.fillEllipse (cap);
    // The rim stroke fades from the rim colour at the top to the bottom colour, which lights the
    // edge from above.
    g.setGradientFill (juce::ColourGradient (colour (Palette::knobRim), centre.x, cap.getY(),
                                             colour (Palette::knobBottom), centre.x, cap.getBottom(), false));
    g.drawEllipse (cap.reduced (0.5f), 1.0f);
    // A darker inner disc makes the cap read as a skirted knob.
    const auto inner = cap.reduced (large ? 6.0f : 3.5f);
    // This gradient runs opposite to the cap's, with the bottom colour at the top.
    g.setGradientFill (juce::ColourGradient (colour (Palette::knobBottom), centre.x, inner.getY(),
                                             colour (Palette::knobTop), centre.x, inner.getBottom(), false));
    g.fillEllipse (inner);
}

void PanelPainter::sliderTrack (juce::Rectangle<int> bounds)
{
    // The well is the slider's own area: the widget's green fill covers it from the thumb down.
    well (bounds);
    g.setColour (colour (Palette::wellEdge).withAlpha (0.6f));
    // A faint 1-px centre line runs down the track, stopping 4 px short of each end.
    g.fillRect (bounds.getCentreX(), bounds.getY() + 4, 1, bounds.getHeight() - 8);

    // Scale at the thumb's centre line, on the left: 0 at the bottom, 10 steps to the top.
    constexpr int thumbHeight = 17;
    // travel is how far the thumb's top edge can move. thumbHeight / 2 is the integer 8, so the
    // ticks run from y + 8 to y + 8 + travel. With a 117-px track, travel is 100: i = 0 lands at y
    // + 108, i = 5 at y + 58 and i = 10 at y + 8.
    const float travel = (float) (bounds.getHeight() - thumbHeight);
    for (int i = 0; i <= 10; ++i)
    {
        const int y = bounds.getY() + (int) std::floor (thumbHeight / 2 + travel * (1.0f - (float) i / 10.0f));
        // The major ticks are at 0, 5 and 10.
        const bool major = i % 5 == 0;
        g.setColour (colour (major ? Palette::majorTick : Palette::tick));
        const int length = major ? 5 : 3;
        // Minor ticks span from 6 to 3 px left of the track and major ticks from 8 to 3 px left,
        // so every tick ends 3 px short of the track's left edge.
        g.fillRect (bounds.getX() - 6 - (length - 3), y, length, 1);
    }
}

void PanelPainter::leverBase (juce::Rectangle<int> bounds, const juce::StringArray& positions)
{
    const auto centre = bounds.toFloat().getCentre();

    // Mounting plate and recess; the lever picture draws the bat handle over the centre.
    const auto plate = juce::Rectangle<float> (30.0f, 30.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillEllipse (plate.expanded (1.0f).translated (0.0f, 1.0f));
    g.setGradientFill (juce::ColourGradient (colour (Palette::knobBottom), centre.x, plate.getY(),
                                             colour (Palette::knobTop), centre.x, plate.getBottom(), false));
    g.fillEllipse (plate);
    g.setColour (colour (Palette::panelEdge));
    g.drawEllipse (plate.reduced (0.5f), 1.0f);

    // Position marks and names: 9 o'clock, (12 o'clock,) 3 o'clock, at the handle's tip.
    const bool three = positions.size() == 3;
    const float angles[] = { -90.0f, 0.0f, 90.0f };
    for (int i = 0; i < positions.size(); ++i)
    {
        const float angle = degrees (three ? angles[i] : (i == 0 ? -90.0f : 90.0f));
        g.setColour (colour (Palette::majorTick));
        // The marks run from radius 17 to 20, just outside the 15-px plate radius.
        g.drawLine (juce::Line<float> (polar (centre, 17.0f, angle), polar (centre, 20.0f, angle)), 1.3f);

        // Labels are anchored at radius 24, 4 px beyond the marks. Each 40 by 11 box opens away
        // from the centre.
        const auto anchor = polar (centre, 24.0f, angle);
        constexpr int w = 40, h = 11;
        juce::Rectangle<int> area;
        // sin (angle) is 0 at 12 o'clock, -1 at 9 o'clock and +1 at 3 o'clock, so the 0.5
        // threshold tells the three positions apart.
        if (std::abs (std::sin (angle)) < 0.5f) // 12 o'clock: above
            area = { juce::roundToInt (anchor.x) - w / 2, juce::roundToInt (anchor.y) - h, w, h };
        else if (std::sin (angle) < 0.0f)       // 9 o'clock: to the left
            area = { juce::roundToInt (anchor.x) - w, juce::roundToInt (anchor.y) - h / 2, w, h };
        else                                    // 3 o'clock: to the right
            area = { juce::roundToInt (anchor.x), juce::roundToInt (anchor.y) - h / 2, w, h };

        // The justification follows the same test, so the text sits against the anchor side of its
        // box.
        const auto justification = std::abs (std::sin (angle)) < 0.5f ? juce::Justification::centredBottom
                                 : std::sin (angle) < 0.0f           ? juce::Justification::centredRight
                                                                      : juce::Justification::centredLeft;
        label (positions[i], area, justification);
    }
}

void PanelPainter::selectorField (juce::Rectangle<int> bounds)
{
    well (bounds);
    const auto r = bounds.toFloat();
    const float arrowWidth = 4.0f, arrowHeight = 6.0f;
    // The arrows are 4 by 6 px, 3 px in from each end and vertically centred, in the dim label
    // colour.
    arrow ({ r.getX() + 3.0f, r.getCentreY() - arrowHeight / 2, arrowWidth, arrowHeight }, true, Palette::dimLabel);
    arrow ({ r.getRight() - 3.0f - arrowWidth, r.getCentreY() - arrowHeight / 2, arrowWidth, arrowHeight }, false,
           Palette::dimLabel);
}

void PanelPainter::face (juce::Rectangle<int> bounds, const juce::String& s)
{
    // Inset by one pixel: the widget's 2-px red outline covers this face's edge exactly.
    const auto area = bounds.reduced (1);
    const auto r = area.toFloat();
    g.setGradientFill (juce::ColourGradient (colour (Palette::face).brighter (0.08f), 0.0f, r.getY(),
                                             colour (Palette::face).darker (0.15f), 0.0f, r.getBottom(), false));
    // The face gradient runs from a slightly brighter to a darker tone of the face colour, top to
    // bottom, with a 3-px corner radius.
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (colour (Palette::faceEdge));
    g.drawRoundedRectangle (r.reduced (0.5f), 3.0f, 1.0f);
    faceLabel (s, area, style.faceFont());
}

void PanelPainter::faceLabel (const juce::String& s, juce::Rectangle<int> faceArea, const juce::Font& font)
{
    // A word that would come nearer the edge is squeezed sideways, never cut or shrunk in height,
    // so it lines up with its neighbours and a lit button's outline never covers a letter.
    const float room = (float) (faceArea.getWidth() - 2 * (1 + faceLabelClearance));
    const float width = font.getStringWidthFloat (s);
    const auto fitted = width > room ? font.withHorizontalScale (font.getHorizontalScale() * room / width) : font;
    text (s, faceArea, juce::Justification::centred, Palette::faceText, fitted);
}

void PanelPainter::well (juce::Rectangle<int> area, juce::uint32 fill)
{
    const auto r = area.toFloat();
    g.setColour (colour (fill));
    // The fill and the half-pixel-inset edge share the 2-px corner radius.
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (colour (Palette::wellEdge));
    g.drawRoundedRectangle (r.reduced (0.5f), 2.0f, 1.0f);
}

void PanelPainter::arrow (juce::Rectangle<float> area, bool pointsLeft, juce::uint32 argb)
{
    juce::Path p;
    if (pointsLeft)
        p.addTriangle (area.getRight(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getCentreY());
    else
        p.addTriangle (area.getX(), area.getY(), area.getX(), area.getBottom(), area.getRight(), area.getCentreY());
    g.setColour (colour (argb));
    g.fillPath (p);
}

void PanelPainter::ledSocket (juce::Rectangle<int> bounds)
{
    const auto r = bounds.toFloat();
    g.setColour (juce::Colours::black);
    // The socket is a black disc with the well's edge colour around it.
    g.fillEllipse (r);
    g.setColour (colour (Palette::wellEdge));
    g.drawEllipse (r.reduced (0.5f), 1.0f);
    // The lamp's glass when dark.
    g.setColour (juce::Colour (0xff3a1010));
    // The glass is inset by a quarter of the width and of the height, so it is half the socket's
    // size and centred in it.
    g.fillEllipse (r.reduced (r.getWidth() * 0.25f, r.getHeight() * 0.25f));
}
}
