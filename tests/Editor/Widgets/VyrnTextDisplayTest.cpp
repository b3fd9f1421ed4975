#include "WidgetProbes.h"

#include "Editor/Fonts.h"
#include "Editor/Widgets/VyrnTextDisplay.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

// The period is 1000 / rate in whole milliseconds; a rate below 1 polls never.
TEST (VyrnTextDisplay, PollsAtItsRateAndNotAtAllBelowOne)
{
    struct Case { int rate; bool running; int period; };
    for (const auto c : { Case { 15, true, 66 }, Case { 10, true, 100 }, Case { 5, true, 200 },
                          Case { 1, true, 1000 }, Case { 0, false, 0 }, Case { -3, false, 0 } })
    {
        VyrnTextDisplay display ([] { return juce::String ("x"); }, editorRed, 12.0f, c.rate);
        EXPECT_EQ (display.isTimerRunning(), c.running) << c.rate;
        EXPECT_EQ (display.getTimerInterval(), c.period) << c.rate;
    }
}

// The source's first result shows before any tick; at rate 0 it stays that way.
TEST (VyrnTextDisplay, ShowsTheSourcesTextAtOnceAndKeepsItWithoutATimer)
{
    juce::String source = "Init";
    VyrnTextDisplay display ([&] { return source; }, editorRed, 17.0f, 0);
    EXPECT_EQ (display.getCurrentText(), "Init");

    // Without a timer (the poll table shows none runs at rate 0) only a queued update could change it.
    source = "Later";
    EXPECT_TRUE (vyrn::test::runPostedMessages());
    EXPECT_EQ (display.getCurrentText(), "Init");

    VyrnTextDisplay withoutSource ({}, editorGreen, 12.0f, 5);
    withoutSource.timerCallback();
    EXPECT_TRUE (withoutSource.getCurrentText().isEmpty());
}

// Equal text costs no repaint; only a change repaints, once.
TEST (VyrnTextDisplay, RepaintsOnlyWhenTheTextChanges)
{
    juce::String source = "00";
    VyrnTextDisplay display ([&] { return source; }, editorRed, 12.0f, 15);
    display.setSize (22, 20);
    RepaintCounter repaints (display);

    for (int i = 0; i < 5; ++i)
        display.timerCallback();
    EXPECT_EQ (repaints.count(), 0);

    source = "01";
    display.timerCallback();
    display.timerCallback();
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (display.getCurrentText(), "01");
}

// A press of either button runs the click action; without one nothing happens.
TEST (VyrnTextDisplay, AnyPressRunsTheClickAction)
{
    VyrnTextDisplay display ([] { return juce::String ("Pad"); }, editorRed, 17.0f, 10);
    display.setSize (250, 29);
    display.mouseDown (mouseEventAt (display, 5, 5));

    int clicks = 0;
    display.onClick = [&] { ++clicks; };
    display.mouseDown (mouseEventAt (display, 5, 5));
    display.mouseDown (mouseEventAt (display, 5, 5, true));
    EXPECT_EQ (clicks, 2);
}

// The text is drawn in its colour and changes the picture when it changes.
TEST (VyrnTextDisplay, DrawsItsTextInItsColour)
{
    juce::String source = "120";
    VyrnTextDisplay display ([&] { return source; }, editorGreen, 12.0f, 5);
    display.setSize (22, 20);
    const auto before = snapshot (display);

    int greenPixels = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt (x, y) == editorGreen)
                ++greenPixels;
    EXPECT_GT (greenPixels, 10);

    source = "90";
    display.timerCallback();
    EXPECT_GT (countDifferentPixels (before, snapshot (display)), 0);
}

namespace
{
// How a display lays out text: the fitted line of the fonts layer, in the display's font.
juce::GlyphArrangement fittedLine (const juce::String& text, float fontHeight, juce::Rectangle<int> box)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (Vyrn::Fonts::mono (fontHeight, juce::Font::bold), text, (float) box.getX(),
                          (float) box.getY(), (float) box.getWidth(), (float) box.getHeight(),
                          juce::Justification::centred, 1, Vyrn::Fonts::minimumHorizontalScale);
    return glyphs;
}

juce::String shownText (juce::GlyphArrangement glyphs)
{
    juce::String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text += juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return text;
}
}

// Long names are squeezed before they are shortened: every name the editor shows in these
// boxes appears whole with the installed faces, inside its box. The printed widths name the
// tight boxes.
TEST (VyrnTextDisplay, NamesShowWholeInTheirBoxes)
{
    ProcessorFixture fixture;
    struct Box { const char* what; int width, height; float fontHeight; juce::StringArray texts; };
    juce::StringArray presetNames;
    for (int i = 0; i < fixture.processor->presetManager.getNumFactoryPresets(); ++i)
        presetNames.add (fixture.processor->presetManager.getFactoryPresetName (i));

    const std::vector<Box> boxes {
        { "wavetable name", 71, 21, 11.0f, fixture.processor->wavetableBank.getNames() },
        { "wavetable name", 71, 21, 11.0f, { "Glass Shimmer", "---" } },
        { "preset name", 250, 29, 17.0f, presetNames },
        { "voice count", 22, 20, 12.0f, { "00", "16" } },
        { "tempo", 22, 20, 12.0f, { "0", "60", "120", "999" } },
    };

    for (const auto& box : boxes)
    {
        const juce::Rectangle<int> area (box.width, box.height);
        float widest = 0.0f;
        juce::String widestText;
        for (const auto& text : box.texts)
        {
            const auto natural = Vyrn::Fonts::mono (box.fontHeight, juce::Font::bold).getStringWidthFloat (text);
            if (natural > widest)
            {
                widest = natural;
                widestText = text;
            }

            auto glyphs = fittedLine (text, box.fontHeight, area);
            EXPECT_EQ (shownText (glyphs), text) << box.what;
            const auto bounds = glyphs.getBoundingBox (0, -1, false);
            EXPECT_GE (bounds.getX(), -0.01f) << box.what << " " << text;
            EXPECT_LE (bounds.getRight(), (float) box.width + 0.01f) << box.what << " " << text;
        }
        std::cout << "[ measure  ] " << box.what << " box " << box.width << " x " << box.height << " at "
                  << box.fontHeight << " (" << Vyrn::Fonts::monoFamily() << " bold): widest \"" << widestText
                  << "\" " << widest << " px" << (widest > (float) box.width ? ", squeezed" : "") << std::endl;
    }
}

// "Glass Shimmer" is drawn whole in the wavetable-name box: the display draws the fitted line.
TEST (VyrnTextDisplay, DrawsLongNamesFittedNotCut)
{
    VyrnTextDisplay display ([] { return juce::String ("Glass Shimmer"); }, editorRed, 11.0f, 10);
    display.setSize (71, 21);

    juce::Image expected (juce::Image::ARGB, 71, 21, true);
    {
        juce::Graphics g (expected);
        g.setColour (editorRed);
        fittedLine ("Glass Shimmer", 11.0f, { 71, 21 }).draw (g);
    }
    EXPECT_EQ (countDifferentPixels (snapshot (display), expected), 0);
}
