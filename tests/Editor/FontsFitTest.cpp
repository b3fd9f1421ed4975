/*
 * Checks by measurement alone that the longest text each editor text box shows fits that box's
 * width and height in the editor's fonts, with one parameterised case per box built by
 * textBoxes(). Value texts must fit at full width; only the wavetable and preset name displays may
 * be squeezed down to the fitted-name scale. A second test draws one long wavetable name with
 * drawFittedName and checks, through a glyph layout with the same font, box and limit, that every
 * character is kept and that ink spans most of the box.
 */
#include "EditorTestHelpers.h"
#include "Editor/Fonts.h"
#include "Editor/Widgets/VyrnModDest.h"

#include <gtest/gtest.h>

namespace
{
// One kind of text box of the editor: the font it draws in, its size, the longest texts it shows,
// and how far a text may be squeezed sideways (1 = not at all: the text must fit as it is).
struct TextBox
{
    const char* what;
    juce::Font font;
    int width, height;
    juce::StringArray texts;
    float minimumScale;
};

// Lets gtest name a failing parameter by its description instead of printing the struct's bytes.
void PrintTo (const TextBox& box, std::ostream* os) { *os << box.what; }

// Inclusive range as text, zero-padded on the left when padding is given: numbers (0, 16, 2) gives
// "00", "01" up to "16".
juce::StringArray numbers (int from, int to, int padding = 0)
{
    juce::StringArray result;
    for (int i = from; i <= to; ++i)
        result.add (padding > 0 ? juce::String (i).paddedLeft ('0', padding) : juce::String (i));
    return result;
}

// A throwaway processor is built only to read its factory preset names, so the preset name box is
// checked against every factory name.
juce::StringArray factoryPresetNames()
{
    vyrn::test::ProcessorFixture fixture;
    juce::StringArray names;
    auto& presets = fixture.processor->presetManager;
    for (int i = 0; i < presets.getNumFactoryPresets(); ++i)
        names.add (presets.getFactoryPresetName (i));
    return names;
}

const juce::StringArray syncLabels { "1/64", "1/64T", "1/64D", "1/32", "1/32T", "1/32D", "1/16", "1/16T", "1/16D",
                                     "1/8", "1/8T", "1/8D", "1/4", "1/4T", "1/4D", "1/2", "1/2T", "1/2D",
                                     "1B", "1BT", "1BD", "2B", "2BT", "2BD", "4B" };

// Entries with minimumScale 1 must show their longest text unsqueezed; the two name displays use
// the fitted-name limit because they are drawn fitted.
std::vector<TextBox> textBoxes()
{
    using Vyrn::Fonts;
    const auto valueFont = Fonts::mono (12.0f, juce::Font::bold);
    return {
        { "octave and semitone selectors", valueFont, 58, 14, numbers (-12, 12), 1.0f },
        { "unison voices selector", valueFont, 58, 14, numbers (1, 8), 1.0f },
        { "sub octave selector", valueFont, 58, 14, numbers (-2, 0), 1.0f },
        { "chorus voices selector", valueFont, 58, 14, numbers (2, 4), 1.0f },
        { "LFO sync rate selector", valueFont, 58, 14, syncLabels, 1.0f },
        { "delay sync rate selector", valueFont, 75, 13, syncLabels, 1.0f },
        { "voice count selector", valueFont, 77, 13, numbers (1, 16), 1.0f },
        { "pitch bend range selector", valueFont, 59, 14, numbers (1, 24), 1.0f },
        { "drive type selector", valueFont, 88, 16, { "Soft", "Hard", "Tube", "Fold" }, 1.0f },
        { "filter type drop-down text", Fonts::mono (11.0f, juce::Font::bold), 42, 20, { "LP12", "LP24", "HP", "BP", "Notch" }, 1.0f },
        { "active voice count display", valueFont, 22, 20, numbers (0, 16, 2), 1.0f },
        { "tempo display", valueFont, 22, 20, { "60", "99", "120", "174", "200", "999" }, 1.0f },
        { "wavetable name display", Fonts::mono (11.0f, juce::Font::bold), 71, 21,
          { "Saw Sweep", "PWM Sweep", "Vocal", "Bell", "Glass Shimmer", "Reso Sweep" }, Fonts::minimumHorizontalScale },
        { "preset name display", Fonts::mono (17.0f, juce::Font::bold), 250, 29, factoryPresetNames(), Fonts::minimumHorizontalScale },
        { "mod source slot", Fonts::mono (11.0f, juce::Font::bold), 119, 23,
          { "Off", "LFO 1", "LFO 2", "Amp Env", "Filter Env", "Mod Env", "Velocity", "Aftertouch", "Mod Wheel", "Pitch Bend", "Note", "Random" }, 1.0f },
        // The narrowest slot, between its amount marks.
        { "mod destination slot", Fonts::mono (11.0f, juce::Font::bold), 118 - 2 * (VyrnModDest::amountMarkReach + 1), 18,
          { "Filter Resonance", "OSC 1 WT W Amt", "Filter Env Amt", "Master Volume", "OSC 2 Detune" }, 1.0f },
    };
}

class TextBoxFit : public ::testing::TestWithParam<TextBox> {};
}

// Every text the editor shows fits its box in the installed faces: value texts whole and
// unsqueezed, long names squeezed no further than the fitted-name limit.
TEST_P (TextBoxFit, LongestTextFitsWithTheInstalledFaces)
{
    const auto& box = GetParam();
    ASSERT_FALSE (box.texts.isEmpty());

    // Only the widest text decides the result, so it is chosen by measured width, not by character
    // count; on a tie the first one found stays because the comparison is strict.
    juce::String widest;
    float widestWidth = 0.0f;
    for (const auto& text : box.texts)
    {
        const auto width = box.font.getStringWidthFloat (text);
        if (width > widestWidth)
        {
            widestWidth = width;
            widest = text;
        }
    }

    RecordProperty ("widest_text", widest.toStdString());
    RecordProperty ("widest_pixels", juce::String (widestWidth, 1).toStdString());
    RecordProperty ("box", (juce::String (box.width) + " x " + juce::String (box.height)).toStdString());

    // A squeezed text is drawn at no less than minimumScale of its width, so it fits when widest ×
    // minimumScale ≤ box width; with scale 1 the full width must fit.
    EXPECT_LE (widestWidth * box.minimumScale, (float) box.width) << box.what << ": \"" << widest << "\" is " << widestWidth << " px";
    EXPECT_LE (box.font.getHeight(), (float) box.height) << box.what;
}

INSTANTIATE_TEST_SUITE_P (EditorBoxes, TextBoxFit, ::testing::ValuesIn (textBoxes()),
                          [] (const auto& info)
                          {
                              // Turns the description into a valid gtest name: spaces and hyphens
                              // become underscores, so "drop-down" becomes "drop_down".
                              return juce::String (info.param.what).replaceCharacters (" -", "__").toStdString();
                          });

// "Glass Shimmer" shows whole in its 71-pixel box: squeezed, not shortened.
TEST (FittedNames, AWavetableNameIsSqueezedRatherThanShortened)
{
    juce::Image fitted (juce::Image::ARGB, 71, 21, true), plain (juce::Image::ARGB, 200, 21, true);
    {
        juce::Graphics g (fitted);
        g.setColour (juce::Colours::red);
        g.setFont (Vyrn::Fonts::mono (11.0f, juce::Font::bold));
        Vyrn::Fonts::drawFittedName (g, "Glass Shimmer", fitted.getBounds(), juce::Justification::centred);
    }

    juce::GlyphArrangement glyphs;
    // Lays the same name out on a single line in the same font, box and squeeze limit, so the
    // characters read back show whether the whole name was kept.
    glyphs.addFittedText (Vyrn::Fonts::mono (11.0f, juce::Font::bold), "Glass Shimmer", 0.0f, 0.0f, 71.0f, 21.0f,
                          juce::Justification::centred, 1, Vyrn::Fonts::minimumHorizontalScale);
    juce::String drawn;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        drawn << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    EXPECT_EQ (drawn, "Glass Shimmer");
    EXPECT_LE (glyphs.getBoundingBox (0, -1, true).getRight(), 71.0f);

    // Counts columns holding any ink, stopping at the first painted pixel in each; more than 55 of
    // the 71 columns means the drawn name spans most of the box.
    int paintedColumns = 0;
    for (int x = 0; x < 71; ++x)
        for (int y = 0; y < 21; ++y)
            if (fitted.getPixelAt (x, y).getAlpha() > 0)
            {
                ++paintedColumns;
                break;
            }
    EXPECT_GT (paintedColumns, 55);
}
