#include "ModSlotTestHelpers.h"
#include "WidgetProbes.h"

#include "Editor/Widgets/VyrnModDest.h"
#include "Processor/ParameterLayout.h"

#include <gtest/gtest.h>

using namespace vyrn::test;

namespace
{
const juce::Colour key (0xff17e906);

struct DestSlot
{
    ProcessorFixture fixture;
    juce::RangedAudioParameter& destination = *fixture.tree().getParameter ("modslot2_dest");
    juce::RangedAudioParameter& amount = *fixture.tree().getParameter ("modslot2_amount");
    VyrnModDest widget { fixture.tree(), "modslot2_dest", "modslot2_amount", Vyrn::modDestinationChoices(),
                         "DESTINATION" };
    int menusShown = 0;
    std::function<void (int)> lastHandler;

    DestSlot()
    {
        widget.setSize (133, 18);
        recordPresentedMenus (widget, menusShown, lastHandler);
    }

    static void set (juce::RangedAudioParameter& p, float realValue) { p.setValueNotifyingHost (p.convertTo0to1 (realValue)); }
    float amountValue() { return fixture.realValue ("modslot2_amount"); }

    void press (float y, bool right = false) { widget.mouseDown (mouseEventAt (widget, 60, y, right)); }
    void drag (float y, bool right = false) { widget.mouseDrag (mouseEventAt (widget, 60, y, right)); }
    void release (float y, bool right = false) { widget.mouseUp (mouseEventAt (widget, 60, y, right)); }
};
}

// A header with the title, then the 27 destinations with IDs 1..27, the current one ticked.
TEST (VyrnModDest, MenuListsTheDestinationsAndTicksTheCurrentOne)
{
    for (const auto current : { 0, 13, 26 })
    {
        DestSlot slot;
        DestSlot::set (slot.destination, (float) current);
        ASSERT_NO_FATAL_FAILURE (expectTitledChoiceMenu (slot.widget.createMenu(), "DESTINATION", Vyrn::modDestinationChoices(), 27, current));
    }
}

// Choosing the first item writes 0 and shows the title; a pick is one complete gesture, the
// current destination or a dismissed menu writes nothing.
TEST (VyrnModDest, MenuResultWritesOneCompleteGesture)
{
    DestSlot slot;
    DestSlot::set (slot.destination, 13.0f);
    EXPECT_EQ (slot.widget.getDisplayText(), "Filter Cutoff");
    GestureRecorder host (slot.destination);

    slot.widget.onMenuResult (1);
    EXPECT_EQ (host.sequence(), "BVE");
    EXPECT_FLOAT_EQ (slot.fixture.realValue ("modslot2_dest"), 0.0f);
    EXPECT_EQ (slot.widget.getDisplayText(), "DESTINATION");

    slot.widget.onMenuResult (0);
    slot.widget.onMenuResult (1);
    EXPECT_EQ (host.sequence(), "BVE");

    slot.widget.onMenuResult (27);
    EXPECT_EQ (host.sequence(), "BVEBVE");
    EXPECT_EQ (slot.widget.getDisplayText(), "OSC 2 WT W Amt");
}

// A plain left click opens the menu on release; its result writes the destination. A right
// click never opens it.
TEST (VyrnModDest, PlainClickOpensTheMenuOnRelease)
{
    DestSlot slot;
    slot.press (9);
    EXPECT_EQ (slot.menusShown, 0);
    slot.drag (12); // 3 pixels: still a click
    slot.release (12);
    EXPECT_EQ (slot.menusShown, 1);
    slot.lastHandler (3);
    EXPECT_FLOAT_EQ (slot.fixture.realValue ("modslot2_dest"), 2.0f);

    slot.press (9, true);
    slot.release (9, true);
    EXPECT_EQ (slot.menusShown, 1);
}

// Vertical drags: nothing within 3 pixels, then the full distance at 100 px per unit, clamped;
// one gesture per drag, closed by the release, which opens no menu.
TEST (VyrnModDest, DragSetsTheAmountInOneGesture)
{
    struct Case { float start; std::vector<int> moves; float expected; const char* sequence; };
    const std::vector<Case> cases {
        { 0.0f, { -3 }, 0.0f, "" },
        { 0.0f, { 3 }, 0.0f, "" },
        { 0.0f, { -4 }, 0.04f, "BVE" },
        { 0.0f, { -150 }, 1.0f, "BVE" },
        { 0.0f, { 250 }, -1.0f, "BVE" },
        { 0.5f, { 10, 40 }, 0.1f, "BVVE" },
        { 0.5f, { -20, 0 }, 0.5f, "BVVE" },
    };

    for (const auto& c : cases)
    {
        DestSlot slot;
        DestSlot::set (slot.amount, c.start);
        GestureRecorder host (slot.amount);

        slot.press (9);
        for (auto dy : c.moves)
            slot.drag (9.0f + (float) dy);
        slot.release (9.0f + (float) c.moves.back());

        EXPECT_NEAR (slot.amountValue(), c.expected, 1.0e-5f) << c.sequence;
        EXPECT_NEAR (slot.widget.getAmount(), c.expected, 1.0e-5f);
        EXPECT_EQ (host.sequence(), c.sequence);
        EXPECT_FALSE (slot.widget.isGestureOpen());
        EXPECT_EQ (slot.menusShown, host.begins == 0 ? 1 : 0);
    }
}

// A right click zeroes the amount as one complete gesture and opens no menu; at 0 it notifies nobody.
TEST (VyrnModDest, RightClickZeroesTheAmount)
{
    DestSlot slot;
    DestSlot::set (slot.amount, 0.7f);
    GestureRecorder host (slot.amount);

    slot.press (9, true);
    slot.release (9, true);
    EXPECT_FLOAT_EQ (slot.amountValue(), 0.0f);
    EXPECT_EQ (host.sequence(), "BVE");
    EXPECT_EQ (slot.menusShown, 0);

    slot.press (9, true);
    slot.release (9, true);
    EXPECT_EQ (host.sequence(), "BVE");

    // Dragging with the right button held moves nothing.
    slot.press (9, true);
    slot.drag (-60, true);
    slot.release (-60, true);
    EXPECT_EQ (host.sequence(), "BVE");
}

// A drag whose release never arrives is closed before anything new begins: a host never sees
// two gestures begin in a row, and every gesture ends.
TEST (VyrnModDest, LostReleaseClosesTheGestureBeforeTheNextOne)
{
    struct Case { const char* what; std::function<void (DestSlot&)> after; const char* sequence; float amount; };
    const std::vector<Case> cases {
        { "right press during the drag", [] (DestSlot& s) { s.press (-31, true); s.release (-31, true); },
          "BVVEBVE", 0.0f },
        { "new left press and drag", [] (DestSlot& s) { s.press (50); s.drag (40); s.release (40); },
          "BVVEBVE", 0.5f },
        { "new left click", [] (DestSlot& s) { s.press (50); s.release (50); }, "BVVE", 0.4f },
        { "release with another button", [] (DestSlot& s) { s.release (-31, true); }, "BVVE", 0.4f },
    };

    for (const auto& c : cases)
    {
        DestSlot slot;
        GestureRecorder host (slot.amount);
        slot.press (9);
        slot.drag (0);
        slot.drag (-31); // amount 0.4, gesture open; its release is lost
        ASSERT_TRUE (slot.widget.isGestureOpen());

        c.after (slot);
        EXPECT_FALSE (host.beganWhileOpen) << c.what;
        EXPECT_FALSE (host.open) << c.what;
        EXPECT_EQ (host.begins, host.ends) << c.what;
        EXPECT_EQ (host.sequence(), c.sequence) << c.what;
        EXPECT_NEAR (slot.amountValue(), c.amount, 1.0e-5f) << c.what;
        EXPECT_FALSE (slot.widget.isGestureOpen()) << c.what;
    }
}

// A widget deleted in the middle of a drag ends its gesture: the host is not left inside it.
TEST (VyrnModDest, DeletionMidDragEndsTheGesture)
{
    ProcessorFixture fixture;
    GestureRecorder host (*fixture.tree().getParameter ("modslot4_amount"));
    auto widget = std::make_unique<VyrnModDest> (fixture.tree(), "modslot4_dest", "modslot4_amount",
                                                 Vyrn::modDestinationChoices(), "DESTINATION");
    widget->setSize (131, 18);
    widget->mouseDown (mouseEventAt (*widget, 60, 9));
    widget->mouseDrag (mouseEventAt (*widget, 60, -11));
    ASSERT_TRUE (host.open);

    widget.reset();
    EXPECT_EQ (host.sequence(), "BVE");
    EXPECT_FALSE (host.open);
}

// The amount and destination follow their parameters; the title stands for "Off" and an
// index past the list shows nothing.
TEST (VyrnModDest, FollowsItsParameters)
{
    ProcessorFixture fixture;
    auto& destination = *fixture.tree().getParameter ("modslot8_dest");
    auto& amount = *fixture.tree().getParameter ("modslot8_amount");
    VyrnModDest widget (fixture.tree(), "modslot8_dest", "modslot8_amount", { "Off", "OSC 1 Pitch" }, "DESTINATION");

    struct Case { float value; const char* text; };
    for (const auto c : { Case { 0.0f, "DESTINATION" }, Case { 1.0f, "OSC 1 Pitch" }, Case { 2.0f, "" },
                          Case { 26.0f, "" } })
    {
        destination.setValueNotifyingHost (destination.convertTo0to1 (c.value));
        EXPECT_FLOAT_EQ (widget.getDestinationValue(), c.value);
        EXPECT_EQ (widget.getDisplayText(), c.text);
    }

    amount.setValueNotifyingHost (amount.convertTo0to1 (-0.25f));
    EXPECT_NEAR (widget.getAmount(), -0.25f, 1.0e-6f);

    EXPECT_EQ (widget.getTooltip(), "Click: pick destination | Drag up/down: amount (-/+) | Right-click: zero");
    EXPECT_TRUE (widget.getComponentID().isEmpty());
}

// A widget deleted while its menu is open is never touched by the menu's result.
TEST (VyrnModDest, MenuResultAfterDeletionTouchesNothing)
{
    ProcessorFixture fixture;
    auto widget = std::make_unique<VyrnModDest> (fixture.tree(), "modslot1_dest", "modslot1_amount",
                                                 Vyrn::modDestinationChoices(), "DESTINATION");
    widget->setSize (122, 19);
    std::function<void (int)> handler;
    widget->presentMenu = [&] (juce::PopupMenu, std::function<void (int)> h) { handler = std::move (h); };
    widget->mouseDown (mouseEventAt (*widget, 5, 5));
    widget->mouseUp (mouseEventAt (*widget, 5, 5));
    ASSERT_TRUE (handler != nullptr);

    widget.reset();
    handler (5);
    EXPECT_FLOAT_EQ (fixture.realValue ("modslot1_dest"), 0.0f);
}

// Unknown IDs leave their part inert: no menu, no drag, no zeroing, no null dereference, and
// the widget draws as an unset slot. A drag still never opens the menu.
TEST (VyrnModDest, UnknownParametersAreInert)
{
    struct Case { const char* destination; const char* amount; };
    for (const auto c : { Case { "modslot9_dest", "modslot9_amount" }, Case { "modslot1_dest", "nope" },
                          Case { "nope", "modslot1_amount" } })
    {
        ProcessorFixture fixture;
        GestureRecorder destinationHost (*fixture.tree().getParameter ("modslot1_dest"));
        GestureRecorder amountHost (*fixture.tree().getParameter ("modslot1_amount"));
        VyrnModDest widget (fixture.tree(), c.destination, c.amount, Vyrn::modDestinationChoices(), "DESTINATION");
        widget.setSize (122, 19);
        widget.setHighlightImage (juce::Image (juce::Image::RGB, 200, 100, true), key);
        int menusShown = 0;
        widget.presentMenu = [&] (juce::PopupMenu, std::function<void (int)>) { ++menusShown; };

        const auto unset = snapshot (widget);
        widget.mouseDown (mouseEventAt (widget, 60, 9));
        widget.mouseDrag (mouseEventAt (widget, 60, -40));
        widget.mouseUp (mouseEventAt (widget, 60, -40));
        widget.mouseDown (mouseEventAt (widget, 60, 9));
        widget.mouseUp (mouseEventAt (widget, 60, 9));
        widget.mouseDown (mouseEventAt (widget, 60, 9, true));
        widget.mouseUp (mouseEventAt (widget, 60, 9, true));
        widget.onMenuResult (4);

        const bool destinationKnown = widget.isDestinationBound();
        const bool amountKnown = widget.isAmountBound();
        EXPECT_EQ (menusShown, destinationKnown ? 1 : 0) << c.destination;
        EXPECT_EQ (destinationHost.begins, destinationKnown ? 1 : 0) << c.destination;
        EXPECT_EQ (amountHost.begins, amountKnown ? 2 : 0) << c.amount; // the drag, then the zeroing
        EXPECT_FALSE (amountHost.beganWhileOpen);
        if (! destinationKnown)
            EXPECT_EQ (widget.getDisplayText(), "DESTINATION");
        if (! destinationKnown && ! amountKnown)
            EXPECT_EQ (countDifferentPixels (unset, snapshot (widget)), 0);
    }
}

namespace
{
// Artwork 60 x 40 in black with two key-green columns bands under a widget at (10, 10) 40 x 19:
// widget columns 5..14 and 25..34.
juce::Image artworkWithKeyBands (juce::Colour band = key)
{
    juce::Image artwork (juce::Image::RGB, 60, 40, true);
    juce::Graphics g (artwork);
    g.fillAll (juce::Colours::black);
    g.setColour (band);
    g.fillRect (15, 0, 10, 40);
    g.setColour (key);
    g.fillRect (35, 0, 10, 40);
    return artwork;
}

struct MaskedSlot
{
    ProcessorFixture fixture;
    juce::RangedAudioParameter& amount = *fixture.tree().getParameter ("modslot1_amount");
    // No names and no title: only the bar, the centre line and the marks are drawn.
    VyrnModDest widget { fixture.tree(), "modslot1_dest", "modslot1_amount", {}, {} };

    explicit MaskedSlot (const juce::Image& artwork)
    {
        widget.setHighlightImage (artwork, key);
        widget.setBounds (10, 10, 40, 19);
    }

    juce::Image at (float value)
    {
        amount.setValueNotifyingHost (amount.convertTo0to1 (value));
        return snapshot (widget);
    }
};

// The columns in which two snapshots differ anywhere.
std::vector<int> changedColumns (const juce::Image& a, const juce::Image& b)
{
    std::vector<int> columns;
    for (int x = 0; x < a.getWidth(); ++x)
        for (int y = 0; y < a.getHeight(); ++y)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                columns.push_back (x);
                break;
            }
    return columns;
}

std::vector<int> range (int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back (i);
    return r;
}
}

// Amount +-0.5: the bar covers a quarter of the width beside the centre, but shows only on
// the key-green pixels beneath; the marks are never clipped.
TEST (VyrnModDest, AmountBarShowsOnlyInsideTheKeyColourMask)
{
    MaskedSlot slot (artworkWithKeyBands());
    const auto zero = slot.at (0.0f);

    // +0.5: bar over columns 20..29, visible on 25..29 only (the whole height, white).
    const auto plus = slot.at (0.5f);
    EXPECT_EQ (changedColumns (zero, plus), range (25, 29));
    for (int y = 0; y < 19; ++y)
        EXPECT_TRUE (nearlyEqual (plus.getPixelAt (27, y), juce::Colour (0x8cffffff))) << y;

    // -0.5: bar over columns 10..19, visible on 10..14 only (pink-red).
    const auto minus = slot.at (-0.5f);
    EXPECT_EQ (changedColumns (zero, minus), range (10, 14));
    EXPECT_TRUE (nearlyEqual (minus.getPixelAt (12, 15), juce::Colour (0x8cff0040)));

    // The centre line (column 19..20) lies on black artwork here: it is not drawn either.
    EXPECT_EQ (zero.getPixelAt (19, 15).getAlpha(), 0);
    EXPECT_EQ (zero.getPixelAt (20, 15).getAlpha(), 0);

    // The marks are drawn in red whatever the mask: the minus at x 4..9, the plus around x 32.
    EXPECT_EQ (zero.getPixelAt (6, 6), juce::Colour (0xffff0000));
    EXPECT_EQ (zero.getPixelAt (31, 6), juce::Colour (0xffff0000));
    EXPECT_GT (zero.getPixelAt (32, 4).getAlpha(), 0);
}

// Without artwork there is no mask: the bar and centre line show over the whole height.
TEST (VyrnModDest, WithoutArtworkTheBarIsUnclipped)
{
    ProcessorFixture fixture;
    auto& amount = *fixture.tree().getParameter ("modslot1_amount");
    VyrnModDest widget (fixture.tree(), "modslot1_dest", "modslot1_amount", {}, {});
    widget.setSize (40, 19);
    EXPECT_FALSE (widget.getHighlightMask().isValid());

    const auto zero = snapshot (widget);
    EXPECT_TRUE (nearlyEqual (zero.getPixelAt (19, 15), juce::Colour (0x8cffffff).withMultipliedAlpha (0.5f), 4)
                 || nearlyEqual (zero.getPixelAt (20, 15), juce::Colour (0x8cffffff).withMultipliedAlpha (0.5f), 4));

    amount.setValueNotifyingHost (amount.convertTo0to1 (1.0f));
    const auto full = snapshot (widget);
    EXPECT_EQ (changedColumns (zero, full), range (20, 39));

    amount.setValueNotifyingHost (amount.convertTo0to1 (-1.0f));
    const auto empty = snapshot (widget);
    EXPECT_EQ (changedColumns (zero, empty), range (0, 19));
    EXPECT_TRUE (nearlyEqual (empty.getPixelAt (2, 18), juce::Colour (0x8cff0040)));
}

// The key colour matches within 18 per channel; alpha is not compared; artwork with no key
// pixels gives an empty mask, so the bar is invisible.
TEST (VyrnModDest, MaskTakesTheKeyColourWithinTolerance)
{
    struct Case { juce::Colour band; bool inMask; };
    for (const auto c : { Case { key, true }, Case { juce::Colour (0xff17e906 + 0x120000), true },
                          Case { juce::Colour (0xff17e906 + 0x130000), false },
                          Case { juce::Colour (0xff17e906 - 0x1200), true }, Case { juce::Colour (0xff17e906 - 0x1300), false },
                          Case { juce::Colour (0xff17e906 + 0x12), true }, Case { juce::Colour (0xff17e906 + 0x13), false },
                          Case { juce::Colours::white, false } })
    {
        MaskedSlot slot (artworkWithKeyBands (c.band));
        const auto& mask = slot.widget.getHighlightMask();
        ASSERT_TRUE (mask.isValid());
        EXPECT_EQ (mask.getWidth(), 40);
        EXPECT_EQ (mask.getHeight(), 19);
        EXPECT_EQ (mask.getPixelAt (8, 3), c.inMask ? juce::Colour (0xffffffff) : juce::Colour (0x00000000))
            << c.band.toDisplayString (true);
        EXPECT_EQ (mask.getPixelAt (30, 3), juce::Colour (0xffffffff));
        EXPECT_EQ (mask.getPixelAt (20, 3).getAlpha(), 0);
    }

    juce::Image translucent (juce::Image::ARGB, 60, 40, true);
    translucent.clear (translucent.getBounds(), key.withAlpha ((juce::uint8) 0x40));
    MaskedSlot slot (translucent);
    EXPECT_EQ (slot.widget.getHighlightMask().getPixelAt (0, 0), juce::Colour (0xffffffff));

    juce::Image noKey (juce::Image::RGB, 60, 40, true);
    MaskedSlot blank (noKey);
    EXPECT_EQ (countDifferentPixels (blank.at (0.0f), blank.at (0.8f)), 0);
    EXPECT_EQ (countDifferentPixels (blank.at (0.0f), blank.at (-0.8f)), 0);
}

// The mask is built once per resize (and per picture), at the widget's position in its parent;
// a move, a same-size setBounds or a paint reuses it.
TEST (VyrnModDest, MaskIsBuiltOncePerResize)
{
    ProcessorFixture fixture;
    VyrnModDest widget (fixture.tree(), "modslot1_dest", "modslot1_amount", {}, {});
    widget.setHighlightImage (artworkWithKeyBands(), key);
    EXPECT_FALSE (widget.getHighlightMask().isValid()); // 0 x 0 until laid out

    widget.setBounds (10, 10, 40, 19);
    const auto* built = widget.getHighlightMask().getPixelData();
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (widget.getHighlightMask().getPixelAt (5, 0), juce::Colour (0xffffffff));
    EXPECT_EQ (widget.getHighlightMask().getPixelAt (4, 0).getAlpha(), 0);

    snapshot (widget);
    snapshot (widget);
    widget.setBounds (10, 10, 40, 19);
    widget.setTopLeftPosition (12, 10);
    EXPECT_EQ (widget.getHighlightMask().getPixelData(), built);

    widget.setSize (41, 19);
    const auto* resizedMask = widget.getHighlightMask().getPixelData();
    EXPECT_NE (resizedMask, built);
    EXPECT_EQ (widget.getHighlightMask().getWidth(), 41);
    EXPECT_EQ (widget.getHighlightMask().getPixelAt (3, 0), juce::Colour (0xffffffff)); // now at x 12

    // The artwork's pixels are shared, not copied.
    auto artwork = artworkWithKeyBands();
    widget.setHighlightImage (artwork, key);
    EXPECT_NE (widget.getHighlightMask().getPixelData(), resizedMask);
    EXPECT_EQ (artwork.getReferenceCount(), 2);

    widget.setSize (0, 0);
    EXPECT_FALSE (widget.getHighlightMask().isValid());
}

// Every destination's name is drawn between the - and + marks, which reach 10 pixels in from
// either side, and keeps a pixel clear of them: in the narrowest slot of the editor (118
// pixels), and in one so narrow (96) that the longest names must be squeezed to fit.
TEST (VyrnModDest, NamesStayBetweenTheAmountMarks)
{
    ProcessorFixture fixture;
    auto& destination = *fixture.tree().getParameter ("modslot5_dest");
    const auto names = Vyrn::modDestinationChoices();
    VyrnModDest named (fixture.tree(), "modslot5_dest", "modslot5_amount", names, "DESTINATION");
    VyrnModDest marksOnly (fixture.tree(), "modslot5_dest", "modslot5_amount", {}, {});

    for (const int width : { 118, 96 })
    {
        named.setSize (width, 19);
        marksOnly.setSize (width, 19);
        const auto marks = snapshot (marksOnly);

        for (int index = 0; index < names.size(); ++index)
        {
            destination.setValueNotifyingHost (destination.convertTo0to1 ((float) index));
            const auto columns = changedColumns (marks, snapshot (named));
            ASSERT_FALSE (columns.empty()) << names[index];
            EXPECT_GE (columns.front(), 11) << width << ": " << named.getDisplayText();
            EXPECT_LE (columns.back(), width - 12) << width << ": " << named.getDisplayText();
        }
    }
}
