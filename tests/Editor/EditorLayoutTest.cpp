/*
 * Checks the editor's static layout table: every entry's name, bounds, kind and page, the bands
 * each page keeps to, per-page entry counts, and that no two widgets shown at the same time
 * overlap except in named cases. Every test reads EditorLayout's static functions alone, with no
 * editor or processor built. pagesShowTogether decides which page pairs are compared for overlap,
 * and its answers are tested directly in both argument orders.
 */
#include "Editor/EditorLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using Vyrn::EditorLayout;
using Kind = EditorLayout::Kind;
using Page = EditorLayout::Page;

TEST (EditorLayout, HoldsEveryWidgetOnceWithinTheCanvas)
{
    const auto& entries = EditorLayout::entries();
    // 188 entries in all; the per-page counts tested below add up to this.
    EXPECT_EQ (entries.size(), 188u);

    std::set<juce::String> names;
    const juce::Rectangle<int> canvas (0, 0, EditorLayout::canvasWidth, EditorLayout::canvasHeight);
    for (const auto& entry : entries)
    {
        // insert returns false as its second value when the name is already present, which flags a
        // duplicate.
        EXPECT_TRUE (names.insert (entry.member).second) << entry.member;
        EXPECT_FALSE (entry.bounds.isEmpty()) << entry.member;
        // contains requires the whole rectangle inside the canvas, not just its corner.
        EXPECT_TRUE (canvas.contains (entry.bounds)) << entry.member;
    }

    // Header and the voice/master strip keep to their bands, every page widget to the page band.
    for (const auto& entry : entries)
    {
        const auto top = entry.bounds.getY(), bottom = entry.bounds.getBottom();
        // Widgets on both pages must lie within the header band (y 15 to 65) or the bottom strip
        // (y 798 to 828); every other widget must lie within y 115 to 759.
        if (entry.page == Page::both)
            EXPECT_TRUE ((top >= 15 && bottom <= 65) || (top >= 798 && bottom <= 828)) << entry.member;
        else
            EXPECT_TRUE (top >= 115 && bottom <= 759) << entry.member;
    }
}

TEST (EditorLayout, SpotChecksOverEverySection)
{
    // Expected position, size, kind and page of one named widget.
    struct Case { const char* member; int x, y, w, h; Kind kind; Page page; };
    const Case cases[] = {
        // header and the strip shown on both pages
        { "logoGlitch",             15,   15,  290, 40,  Kind::logo,          Page::both },
        { "presetNameDisplay",      392,  34,  250, 29,  Kind::textDisplay,   Page::both },
        { "nextPresetButton",       649,  41,  13,  14,  Kind::actionButton,  Page::both },
        { "abIndicator",            731,  41,  30,  14,  Kind::abIndicator,   Page::both },
        { "saveButton",             829,  42,  40,  11,  Kind::actionButton,  Page::both },
        { "cpuBar",                 1013, 36,  23,  20,  Kind::cpuBar,        Page::both },
        { "settingsButton",         1197, 30,  35,  35,  Kind::actionButton,  Page::both },
        { "voiceCountSelector",     304,  807, 77,  13,  Kind::stepSelector,  Page::both },
        { "pitchBendRangeSelector", 649,  806, 59,  14,  Kind::stepSelector,  Page::both },
        { "masterVolumeKnob",       1052, 798, 30,  30,  Kind::smallKnob,     Page::both },
        { "outputMeterHigh",        1208, 805, 14,  18,  Kind::meter,         Page::both },
        // oscillators
        { "osc1ModeLever",          306,  124, 31,  32,  Kind::lever2,        Page::synth },
        { "osc2ModeLever",          755,  124, 31,  32,  Kind::lever2,        Page::synth },
        { "osc1TriangleButton",     64,   137, 50,  24,  Kind::choiceButton,  Page::osc1Subtractive },
        { "osc2NoiseButton",        512,  271, 50,  24,  Kind::choiceButton,  Page::osc2Subtractive },
        { "osc2UnisonSpreadKnob",   679,  130, 39,  39,  Kind::smallKnob,     Page::osc2Subtractive },
        { "osc1UnisonVoicesSelector", 193, 290, 58, 14,  Kind::stepSelector,  Page::osc1Subtractive },
        { "osc1LevelKnob",          287,  165, 69,  69,  Kind::largeKnob,     Page::osc1Subtractive },
        { "osc2PhaseResetLever",    767,  279, 31,  32,  Kind::lever2,        Page::osc2Subtractive },
        { "osc2WtOctaveSelector",   819,  153, 58,  14,  Kind::stepSelector,  Page::osc2Wavetable },
        { "osc1SemiSelector",       370,  198, 58,  14,  Kind::stepSelector,  Page::osc1Subtractive },
        { "osc1WtFineKnob",         379,  217, 39,  39,  Kind::smallKnob,     Page::osc1Wavetable },
        { "osc2WavetableViz",       509,  143, 193, 60,  Kind::wavetableView, Page::osc2Wavetable },
        { "osc1WtNameDisplay",      116,  234, 71,  21,  Kind::textDisplay,   Page::osc1Wavetable },
        { "osc2WtNextButton",       651,  237, 13,  14,  Kind::actionButton,  Page::osc2Wavetable },
        { "osc1WtPositionKnob",     278,  164, 69,  69,  Kind::largeKnob,     Page::osc1Wavetable },
        { "osc2WarpMirrorButton",   660,  267, 50,  24,  Kind::choiceButton,  Page::osc2Wavetable },
        { "osc1WtWarpAmountKnob",   264,  259, 39,  39,  Kind::smallKnob,     Page::osc1Wavetable },
        { "osc2WtLevelKnob",        779,  258, 39,  39,  Kind::smallKnob,     Page::osc2Wavetable },
        // sub, noise, ring, filter, scope
        { "subSquareButton",        52,   441, 50,  24,  Kind::choiceButton,  Page::synth },
        { "subOctaveSelector",      111,  397, 58,  14,  Kind::stepSelector,  Page::synth },
        { "noiseFilteredButton",    233,  443, 50,  24,  Kind::choiceButton,  Page::synth },
        { "noiseLevelKnob",         303,  420, 39,  39,  Kind::smallKnob,     Page::synth },
        { "ringEnabledLed",         463,  392, 18,  15,  Kind::led,           Page::synth },
        { "ringLevelKnob",          448,  410, 51,  50,  Kind::smallKnob,     Page::synth },
        { "filterTypeDropdown",     638,  474, 60,  20,  Kind::dropdown,      Page::synth },
        { "filterCutoffKnob",       606,  373, 69,  69,  Kind::largeKnob,     Page::synth },
        { "filterKeyTrackKnob",     838,  374, 39,  39,  Kind::smallKnob,     Page::synth },
        { "oscilloscope",           941,  115, 299, 358, Kind::oscilloscope,  Page::synth },
        // envelopes
        { "ampAttackSlider",        56,   535, 21,  102, Kind::slider,        Page::synth },
        { "ampCurveLever",          203,  596, 30,  29,  Kind::lever3,        Page::synth },
        { "filterEnvSustainSlider", 384,  535, 21,  102, Kind::slider,        Page::synth },
        { "filterEnvVelocityKnob",  453,  531, 39,  39,  Kind::smallKnob,     Page::synth },
        { "modEnvReleaseSlider",    670,  535, 21,  102, Kind::slider,        Page::synth },
        { "modEnvCurveLever",       703,  596, 30,  29,  Kind::lever3,        Page::synth },
        // LFOs
        { "lfo1ShapeDropdown",      906,  531, 71,  21,  Kind::waveDropdown,  Page::synth },
        { "lfo2ShapeDropdown",      1156, 531, 71,  21,  Kind::waveDropdown,  Page::synth },
        { "lfo1RetriggerToggle",    806,  638, 64,  24,  Kind::toggleButton,  Page::synth },
        { "lfo2FadeInKnob",         1201, 567, 39,  39,  Kind::smallKnob,     Page::synth },
        { "lfo2RateSyncSelector",   1179, 645, 58,  14,  Kind::stepSelector,  Page::synth },
        // modulation matrix
        { "modSources[0]",          29,   709, 124, 25,  Kind::modSource,     Page::synth },
        { "modDests[1]",            183,  739, 133, 18,  Kind::modDest,       Page::synth },
        { "modSources[4]",          669,  710, 119, 24,  Kind::modSource,     Page::synth },
        { "modDests[6]",            974,  739, 125, 20,  Kind::modDest,       Page::synth },
        { "modDests[7]",            1128, 739, 126, 19,  Kind::modDest,       Page::synth },
        // FX page
        { "reverbBypassToggle",     88,   160, 50,  24,  Kind::toggleButton,  Page::fx },
        { "reverbSizeKnob",         481,  258, 69,  69,  Kind::largeKnob,     Page::fx },
        { "reverbDecayView",        120,  266, 306, 69,  Kind::effectView,    Page::fx },
        { "chorusVoicesSelector",   910,  172, 58,  14,  Kind::stepSelector,  Page::fx },
        { "chorusDepthKnob",        1111, 257, 69,  69,  Kind::largeKnob,     Page::fx },
        { "delaySyncLever",         284,  498, 31,  32,  Kind::lever2,        Page::fx },
        { "delaySyncRateSelector",  329,  509, 75,  13,  Kind::stepSelector,  Page::fx },
        { "delayPingPongLever",     481,  499, 31,  32,  Kind::lever2,        Page::fx },
        { "delayTapsView",          120,  603, 306, 69,  Kind::effectView,    Page::fx },
        { "driveTypeSelector",      824,  509, 88,  16,  Kind::stepSelector,  Page::fx },
        { "driveOutputKnob",        990,  496, 39,  39,  Kind::smallKnob,     Page::fx },
        { "driveCurveView",         750,  603, 306, 69,  Kind::effectView,    Page::fx },
    };

    for (const auto& c : cases)
    {
        // ASSERT stops the test at an unknown name, so the entry is never dereferenced when null.
        const auto* entry = EditorLayout::find (c.member);
        ASSERT_NE (entry, nullptr) << c.member;
        EXPECT_EQ (entry->bounds, juce::Rectangle<int> (c.x, c.y, c.w, c.h)) << c.member;
        // boundsOf must agree with the bounds of the entry that find returns.
        EXPECT_EQ (EditorLayout::boundsOf (c.member), entry->bounds) << c.member;
        EXPECT_EQ ((int) entry->kind, (int) c.kind) << c.member;
        EXPECT_EQ ((int) entry->page, (int) c.page) << c.member;
    }

    // The oscillator backdrops are fixed rectangles in canvas coordinates.
    EXPECT_EQ (EditorLayout::osc1Backdrop(), juce::Rectangle<int> (15, 90, 454, 257));
    EXPECT_EQ (EditorLayout::osc2Backdrop(), juce::Rectangle<int> (468, 90, 446, 256));
    EXPECT_EQ (EditorLayout::find ("noSuchWidget"), nullptr);
}

TEST (EditorLayout, CountsPerPageMatchTheEditorsVisibilityLists)
{
    std::map<Page, int> counts;
    for (const auto& entry : EditorLayout::entries())
        ++counts[entry.page];

    EXPECT_EQ (counts[Page::both], 23);            // header 14, voice section 4, master knob, 3 meters, logo
    EXPECT_EQ (counts[Page::osc1Subtractive], 17);
    EXPECT_EQ (counts[Page::osc2Subtractive], 17);
    EXPECT_EQ (counts[Page::osc1Wavetable], 14);
    EXPECT_EQ (counts[Page::osc2Wavetable], 14);
    EXPECT_EQ (counts[Page::fx], 31);
    // The synth page's 134 widgets: the oscillator pages above plus everything else of the page.
    EXPECT_EQ (counts[Page::synth] + 17 * 2 + 14 * 2, 134);
}

TEST (EditorLayout, WidgetsShownTogetherNeverOverlap)
{
    // The only places that share pixels on purpose: the A/B indicator over its button, the three
    // meter segments, which meet on one shared pixel column so they read as one bar, and the
    // tuning controls that the two pages of one oscillator put at one spot (never shown together).
    const auto sharedOnPurpose = [] (const EditorLayout::Entry& a, const EditorLayout::Entry& b)
    {
        // Matches a pair of names in either order.
        const auto is = [&] (const char* first, const char* second)
        {
            return (juce::String (a.member) == first && juce::String (b.member) == second)
                || (juce::String (a.member) == second && juce::String (b.member) == first);
        };
        if (is ("outputMeterLow", "outputMeterMid") || is ("outputMeterMid", "outputMeterHigh"))
            return a.bounds.getIntersection (b.bounds).getWidth() == 1;
        // The indicator may cover its button to any extent.
        return is ("abButton", "abIndicator");
    };

    const auto& entries = EditorLayout::entries();
    // Each unordered pair is checked once, j running only past i.
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j)
        {
            const auto& a = entries[i];
            const auto& b = entries[j];
            // Pairs on pages never shown together are skipped, which is where the shared tuning
            // controls fall.
            if (! EditorLayout::pagesShowTogether (a.page, b.page) || sharedOnPurpose (a, b))
                continue;
            EXPECT_FALSE (a.bounds.intersects (b.bounds)) << a.member << " overlaps " << b.member;
        }
}

TEST (EditorLayout, SubtractiveAndWavetablePagesShareTheirTuningControlsOnly)
{
    // Pairs names such as osc1OctaveSelector with osc1WtOctaveSelector, for each oscillator and
    // each tuning control.
    for (const juce::String osc : { "osc1", "osc2" })
        for (const juce::String control : { "OctaveSelector", "SemiSelector", "FineKnob" })
        {
            const auto* subtractive = EditorLayout::find (osc + control);
            const auto* wavetable = EditorLayout::find (osc + "Wt" + control);
            ASSERT_NE (subtractive, nullptr);
            ASSERT_NE (wavetable, nullptr);
            // Both pages of one oscillator put the control at the same spot, and the two are never
            // shown at once.
            EXPECT_EQ (subtractive->bounds, wavetable->bounds) << osc << control;
            EXPECT_FALSE (EditorLayout::pagesShowTogether (subtractive->page, wavetable->page));
        }

    struct Case { Page a, b; bool together; };
    // The both-page strip goes with any page, the synth page with each oscillator page, and pages
    // of different oscillators go together; the synth and FX pages, and the two pages of one
    // oscillator, exclude each other.
    const Case cases[] = {
        { Page::both, Page::fx, true },
        { Page::synth, Page::osc2Wavetable, true },
        { Page::synth, Page::fx, false },
        { Page::osc1Subtractive, Page::osc1Wavetable, false },
        { Page::osc1Subtractive, Page::osc2Wavetable, true },
        { Page::osc2Subtractive, Page::osc2Subtractive, true },
        { Page::osc2Wavetable, Page::fx, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (EditorLayout::pagesShowTogether (c.a, c.b), c.together);
        // Checked in both argument orders, so the relation must be symmetric.
        EXPECT_EQ (EditorLayout::pagesShowTogether (c.b, c.a), c.together);
    }
}
}
