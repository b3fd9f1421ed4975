/*
 * Builds a preview image of one editor page from pictures looked up by file name, placed at the
 * EditorLayout entries' bounds. render draws the page background and, on the synth page, the
 * backdrop of each oscillator that is in wavetable mode. It then walks every layout entry, skips
 * those whose page is not shown, and draws a mark for each widget kind. Knob angles, slider
 * heights, lever positions and similar values come from the entry's position in the list, not from
 * any state, so the same flags always give the same image. The renderer keeps references to the
 * style and the picture map, which must outlive it.
 */
#include "PreviewRenderer.h"

#include "Editor/EditorLayout.h"

namespace Vyrn::Artwork
{
using Kind = EditorLayout::Kind;
using Page = EditorLayout::Page;

PreviewRenderer::PreviewRenderer (const ArtStyle& styleToUse, const Pictures& picturesToUse)
    : style (styleToUse), pictures (picturesToUse)
{
}

const juce::Image& PreviewRenderer::picture (const char* fileName) const
{
    // A missing file name yields this shared empty image. The image is static because the function
    // returns a reference to it.
    static const juce::Image none;
    const auto found = pictures.find (fileName);
    return found != pictures.end() ? found->second : none;
}

juce::Image PreviewRenderer::render (bool fxPage, bool osc1Wavetable, bool osc2Wavetable) const
{
    // A transparent ARGB canvas the size of the layout.
    juce::Image image (juce::Image::ARGB, EditorLayout::canvasWidth, EditorLayout::canvasHeight, true);
    juce::Graphics g (image);
    // The background sits at the origin; the modDest case later reads background pixels at canvas
    // coordinates and depends on this placement.
    g.drawImageAt (picture (fxPage ? "background_fx.png" : "background_main.png"), 0, 0);
    if (! fxPage && osc1Wavetable)
        g.drawImageAt (picture ("osc1WtBG.png"), EditorLayout::osc1Backdrop().getX(), EditorLayout::osc1Backdrop().getY());
    if (! fxPage && osc2Wavetable)
        g.drawImageAt (picture ("osc2WtBG.png"), EditorLayout::osc2Backdrop().getX(), EditorLayout::osc2Backdrop().getY());

    // Maps each layout page to whether it appears under the given flags. For example,
    // osc1Wavetable entries appear only on the synth page with oscillator 1 in wavetable mode.
    const auto shown = [&] (Page page)
    {
        switch (page)
        {
            case Page::both:            return true;
            case Page::fx:              return fxPage;
            case Page::synth:           return ! fxPage;
            case Page::osc1Subtractive: return ! fxPage && ! osc1Wavetable;
            case Page::osc1Wavetable:   return ! fxPage && osc1Wavetable;
            case Page::osc2Subtractive: return ! fxPage && ! osc2Wavetable;
            case Page::osc2Wavetable:   return ! fxPage && osc2Wavetable;
        }
        // Reached only if page holds a value outside the listed cases.
        return false;
    };

    const juce::Colour red (0xffff0000), green (0xff17e906);
    // Draws centred text in the value font; text too long for the box is ended with an ellipsis.
    const auto value = [&] (const juce::String& text, juce::Rectangle<int> r, float height, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (style.valueFont (height));
        g.drawText (text, r.toFloat(), juce::Justification::centred, true);
    };
    const auto outline = [&] (juce::Rectangle<int> r)
    {
        g.setColour (red);
        // The 2-px stroke on a rectangle inset 1 px stays entirely inside the bounds.
        g.drawRoundedRectangle (r.toFloat().reduced (1.0f), 3.0f, 2.0f);
    };

    int index = 0;
    for (const auto& entry : EditorLayout::entries())
    {
        // index counts every entry, shown or not, before the page test. An entry's made-up value
        // is therefore the same on every page and for every set of flags.
        ++index;
        if (! shown (entry.page))
            continue;

        const auto r = entry.bounds;
        const auto centre = r.toFloat().getCentre();
        const juce::String member (entry.member);
        switch (entry.kind)
        {
            case Kind::smallKnob:
            case Kind::largeKnob:
            {
                const auto& pointer = picture (entry.kind == Kind::largeKnob ? "knob_indicator_large.png" : "knob_indicator.png");
                // The proportion comes from the index: index 3 gives 111 % 100 = 11, so 0.11, and
                // an angle of 0.11 × 300 − 150 = −117 degrees, which the pi / 180 factor turns
                // into radians.
                const float proportion = (float) ((index * 37) % 100) / 100.0f;
                const float angle = (proportion * 300.0f - 150.0f) * 0.017453292f;
                // The first translation puts the pointer image's bottom-centre at the origin, so
                // the image turns about that point and then lands on the knob's centre.
                g.drawImageTransformed (pointer, juce::AffineTransform::translation (-pointer.getWidth() / 2.0f, (float) -pointer.getHeight())
                                                     .rotated (angle)
                                                     .translated (centre.x, centre.y));
                break;
            }
            case Kind::slider:
            {
                const auto& thumb = picture ("slider_thumb.png");
                const float proportion = (float) ((index * 29) % 100) / 100.0f;
                // top is the thumb's top edge: proportion 1 puts it at the track's top and 0 at
                // the lowest place where the thumb still fits. The green fill runs from there to
                // the bottom.
                const float top = (1.0f - proportion) * (float) (r.getHeight() - thumb.getHeight());
                g.setColour (green);
                g.fillRect (juce::Rectangle<float> ((float) r.getX(), r.getY() + top, (float) r.getWidth(), r.getHeight() - top));
                g.drawImageAt (thumb, r.getX() + r.getWidth() / 2 - thumb.getWidth() / 2, r.getY() + (int) top);
                break;
            }
            case Kind::lever2:
            case Kind::lever3:
            {
                const char* names[] = { "lever_9oclock.png", "lever_12oclock.png", "lever_3oclock.png" };
                // lever3 cycles through 9, 12 and 3 o'clock. lever2 uses only positions 0 or 2, so
                // it never shows the 12 o'clock picture.
                const int position = entry.kind == Kind::lever3 ? index % 3 : (index % 2) * 2;
                const auto& lever = picture (names[position]);
                // The lever is drawn at 90% of the picture's size, centred on the widget and
                // stretched into that rectangle.
                const juce::Rectangle<float> destination (centre.x - 0.45f * lever.getWidth(), centre.y - 0.45f * lever.getHeight(),
                                                          0.9f * lever.getWidth(), 0.9f * lever.getHeight());
                g.drawImageTransformed (lever, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                                   .getTransformToFit (lever.getBounds().toFloat(), destination));
                break;
            }
            case Kind::stepSelector:
            {
                // The text is chosen by substrings of the member name, tested in order, and the
                // first match wins. A name containing both "Octave" and "Semi" shows "-1"; a name
                // matching none shows "8".
                const juce::String text = member.contains ("Octave") ? "-1" : member.contains ("Semi") ? "+7"
                                        : member.contains ("SyncRate") || member.contains ("RateSync") ? "1/16D"
                                        : member.contains ("driveType") ? "Tube" : member.contains ("pitchBend") ? "24" : "8";
                value (text, r, 12.0f, red);
                break;
            }
            case Kind::choiceButton:
                // Only buttons whose member names contain these words get the selected outline.
                if (member.contains ("Saw") || member.contains ("WarpBend") || member.contains ("subSine") || member.contains ("Pink"))
                    outline (r);
                break;
            case Kind::toggleButton:
                if (member.contains ("Sync") || member.contains ("reverb") || member.contains ("glide"))
                    outline (r);
                break;
            case Kind::dropdown:
                // A translucent dark fill with a green frame. The value text keeps 4 px free at
                // the left and 14 px at the right.
                g.setColour (juce::Colour (0x8c000000));
                g.fillRoundedRectangle (r.toFloat(), 2.0f);
                g.setColour (green);
                g.drawRoundedRectangle (r.toFloat().reduced (0.5f), 2.0f, 1.0f);
                g.setColour (red);
                g.setFont (style.valueFont (11.0f));
                g.drawText ("LP24", r.reduced (4, 0).withTrimmedRight (10), juce::Justification::centredLeft, true);
                break;
            case Kind::waveDropdown:
                // Only lfo1's dropdown gets the triangle picture; any other wave dropdown stays as
                // the background shows it.
                if (member.startsWith ("lfo1"))
                    g.drawImageAt (picture ("triangle_wav.png"), r.getX(), r.getY());
                break;
            case Kind::led:
                // A translucent glow across the whole bounds and a solid core half its diameter.
                g.setColour (red.withAlpha ((juce::uint8) 0x59));
                g.fillEllipse (r.toFloat());
                g.setColour (red);
                g.fillEllipse (r.toFloat().reduced (r.getWidth() * 0.25f, r.getWidth() * 0.25f));
                break;
            case Kind::modSource:
                value (index % 3 == 0 ? "LFO 1" : "SOURCE", r, 11.0f, red);
                break;
            case Kind::modDest:
            {
                // The amount bar, clipped to the key-colour pixels of the background.
                const auto& background = picture ("background_main.png");
                // The amount alternates with the index parity: 0.5 for even entries, −0.7 for odd
                // ones.
                const float amount = index % 2 == 0 ? 0.5f : -0.7f;
                // half is the centre column and bar the signed length. With width 100 and amount
                // 0.5, bar is 25 and pixels whose centres lie in [50, 75) are lit white. With
                // amount −0.7, bar is −35 and [15, 50) is lit in the other colour.
                const float half = r.getWidth() * 0.5f, bar = half * amount;
                for (int y = r.getY(); y < r.getBottom(); ++y)
                    for (int x = r.getX(); x < r.getRight(); ++x)
                    {
                        const auto pixel = background.getPixelAt (x, y);
                        // Only pixels whose background colour lies within 18 of each channel of
                        // the green used above take the bar, so it shows only where the background
                        // carries the key colour.
                        if (std::abs (pixel.getRed() - 0x17) > 18 || std::abs (pixel.getGreen() - 0xe9) > 18 || std::abs (pixel.getBlue() - 0x06) > 18)
                            continue;
                        // local is the offset of the pixel's centre, hence the extra 0.5.
                        const float local = (float) (x - r.getX()) + 0.5f;
                        const bool inBar = bar > 0 ? (local >= half && local < half + bar) : (local >= half + bar && local < half);
                        if (inBar)
                            image.setPixelAt (x, y, image.getPixelAt (x, y).overlaidWith (juce::Colour (bar > 0 ? 0x8cffffffu : 0x8cff0040u)));
                        // The centre marker lights the pixel columns whose centre is within 0.6 of
                        // half. A width of 100 gives half 50, so the centres 49.5 and 50.5 both
                        // qualify and two columns are lit. A width of 101 gives half 50.5, so only
                        // one column is lit.
                        if (std::abs (local - half) < 0.6f)
                            image.setPixelAt (x, y, image.getPixelAt (x, y).overlaidWith (juce::Colour (0x8cffffffu)));
                    }
                g.setColour (red);
                // 3 px above the vertical centre: a minus sign 4 px in from the left, and a plus
                // sign made of a horizontal and a vertical bar crossing at right − 7.
                const float y = r.getHeight() * 0.5f - 3.0f + r.getY();
                g.fillRect (juce::Rectangle<float> (r.getX() + 4.0f, y - 0.75f, 6.0f, 1.5f));
                g.fillRect (juce::Rectangle<float> (r.getRight() - 10.0f, y - 0.75f, 6.0f, 1.5f));
                g.fillRect (juce::Rectangle<float> (r.getRight() - 7.75f, y - 3.0f, 1.5f, 6.0f));
                value (index % 4 == 0 ? "Filter Cutoff" : "DESTINATION", r, 11.0f, red);
                break;
            }
            case Kind::textDisplay:
                // Displays are matched by exact member name; any other display falls back to the
                // preset name at size 11.
                if (member == "presetNameDisplay")
                    value ("Glass Shimmer", r, 17.0f, red);
                else if (member == "tempoDisplay")
                    value ("120", r, 12.0f, green);
                else if (member == "voiceCountDisplay")
                    value ("12", r, 12.0f, red);
                else
                    value ("Glass Shimmer", r, 11.0f, red);
                break;
            case Kind::midiLed:
                // Like the red LED, but green, with a lower-alpha glow.
                g.setColour (juce::Colour (0x6617e906));
                g.fillEllipse (r.toFloat());
                g.setColour (green);
                g.fillEllipse (r.toFloat().reduced (r.getWidth() * 0.25f));
                break;
            case Kind::cpuBar:
                g.setColour (juce::Colour (0xd917e906));
                // Integer arithmetic: a 50-px bar is filled 20 px wide.
                g.fillRect (r.withWidth (r.getWidth() * 2 / 5));
                break;
            case Kind::heartbeat:
            {
                // The dot's diameter is 80% of the shorter side.
                const float d = juce::jmin (r.getWidth(), r.getHeight()) * 0.8f;
                g.setColour (green.withAlpha (0.7f));
                g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (centre));
                break;
            }
            case Kind::abIndicator:
                g.setColour (red);
                // A 2-px underline across the left half of the bounds.
                g.fillRect (juce::Rectangle<float> ((float) r.getX(), r.getBottom() - 2.0f, r.getWidth() * 0.5f, 2.0f));
                break;
            case Kind::meter:
            {
                // Colour and fill follow the name's ending. A meter ending in neither "Low" nor
                // "Mid" gets fill 0 and draws nothing.
                const auto colour = member.endsWith ("Low") ? juce::Colour (0xd917e906)
                                  : member.endsWith ("Mid") ? juce::Colour (0xd9fff200) : juce::Colour (0xd9ff0000);
                const float fill = member.endsWith ("Low") ? 1.0f : member.endsWith ("Mid") ? 0.6f : 0.0f;
                g.setColour (colour);
                g.fillRect (r.toFloat().withWidth (r.getWidth() * fill));
                break;
            }
            case Kind::oscilloscope:
            {
                juce::Path trace;
                // The trace uses the same 30-px inset as the graticule. The sample's peak is at
                // most 0.65, and 0.65 × 1.5 = 0.975 of the half height keeps the trace inside the
                // full-scale lines.
                const auto inner = r.toFloat().reduced (30.0f);
                for (int i = 0; i <= 400; ++i)
                {
                    const float t = (float) i / 400.0f;
                    const float sample = 0.5f * std::sin (t * 25.0f) + 0.15f * std::sin (t * 91.0f);
                    const juce::Point<float> point (inner.getX() + inner.getWidth() * t, inner.getCentreY() - inner.getHeight() * 0.5f * sample * 1.5f);
                    if (i == 0)
                        trace.startNewSubPath (point);
                    else
                        trace.lineTo (point);
                }
                g.setColour (green);
                g.strokePath (trace, juce::PathStrokeType (1.5f));
                break;
            }
            case Kind::wavetableView:
            case Kind::effectView:
            {
                juce::Path wave;
                for (int i = 0; i <= 120; ++i)
                {
                    const float t = (float) i / 120.0f;
                    // t × 18.85 spans about three sine cycles (6π is about 18.85) across the width
                    // less 2 px at each side, with an amplitude of 30% of the height.
                    const juce::Point<float> point (r.getX() + 2 + (r.getWidth() - 4) * t,
                                                    centre.y - std::sin (t * 18.85f) * r.getHeight() * 0.3f);
                    if (i == 0)
                        wave.startNewSubPath (point);
                    else
                        wave.lineTo (point);
                }
                g.setColour (juce::Colours::white);
                g.strokePath (wave, juce::PathStrokeType (1.5f));
                break;
            }
            // These kinds get no mark of their own.
            case Kind::actionButton:
            case Kind::logo:
                break;
        }
    }
    // Returns the finished image, which the caller owns.
    return image;
}
}
