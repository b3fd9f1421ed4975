/*
 * Builds the table of every editor widget's name, rectangle, kind and page once, and answers
 * lookups on it. buildEntries adds some widgets with flat calls. It fills the paired sections
 * (oscillators, envelopes, LFOs, mod slots) from row tables, and each row becomes one entry per
 * column. entries() keeps the result in a function-local static, and find and boundsOf search it
 * by name. pagesShowTogether decides which pages can share the screen, so widgets that reuse one
 * rectangle on different pages never collide.
 */
#include "EditorLayout.h"

namespace Vyrn
{
namespace
{
using Kind = EditorLayout::Kind;
using Page = EditorLayout::Page;
using Entry = EditorLayout::Entry;

// Which oscillator page of its slot a member of the oscillator table is shown on.
enum class OscPage { modeIndependent, subtractive, wavetable };

// One row of the oscillator table: a widget that both oscillators have. It is named and placed
// once per slot, but the two entries share y, size, kind and page choice. Example: osc1DriftKnob
// sits at x 124 and osc2DriftKnob at x 573, both at y 130 and 39 by 39.
struct OscillatorRow
{
    const char* osc1Member;
    const char* osc2Member;
    // x1 and x2 are the two columns' left edges; y, w and h are shared by both slots.
    int x1, x2, y, w, h;
    Kind kind;
    OscPage page;
};

// The same idea for the LFOs, but without a page field: every LFO row lands on Page::synth.
struct PairRow // the two LFOs
{
    const char* lfo1Member;
    const char* lfo2Member;
    int x1, x2, y, w, h;
    Kind kind;
};

// Maps a row's page choice to the slot's own Page. Slot 1 picks the osc1 pages and any other slot
// number picks the osc2 pages. modeIndependent falls through to Page::synth for either slot.
// Example: slot 2 with wavetable gives osc2Wavetable.
Page oscillatorPage (int slot, OscPage page)
{
    switch (page)
    {
        case OscPage::subtractive: return slot == 1 ? Page::osc1Subtractive : Page::osc2Subtractive;
        case OscPage::wavetable:   return slot == 1 ? Page::osc1Wavetable : Page::osc2Wavetable;
        case OscPage::modeIndependent: break;
    }
    // Reached by modeIndependent, since the other two cases return.
    return Page::synth;
}

// Assembles all 188 entries in a fixed order. The header and shared footer come first, then
// oscillator 1's rows and oscillator 2's rows, then sub, noise, ring, filter and scope. The three
// envelopes, LFO 1 and LFO 2, and the mod slots follow, each source before its destination, and
// the FX page comes last. entries() returns them in this order.
std::vector<Entry> buildEntries()
{
    std::vector<Entry> table;
    // Matches the count asserted at the end; adding or removing a widget means changing both
    // numbers.
    table.reserve (188);
    // Every entry except the mod slots goes through this helper, which packs x, y, w and h into
    // the Rectangle.
    const auto add = [&table] (const char* member, int x, int y, int w, int h, Kind kind, Page page)
    {
        table.push_back ({ member, { x, y, w, h }, kind, page });
    };

    // Header and the elements shown on both pages.
    add ("logoGlitch",             15,   15, 290, 40, Kind::logo,          Page::both);
    add ("prevPresetButton",       371,  41, 20,  14, Kind::actionButton,  Page::both);
    add ("presetNameDisplay",      392,  34, 250, 29, Kind::textDisplay,   Page::both);
    add ("nextPresetButton",       649,  41, 13,  14, Kind::actionButton,  Page::both);
    add ("abButton",               731,  41, 30,  14, Kind::actionButton,  Page::both);
    // The indicator takes exactly the abButton rectangle; both are on Page::both, so they are
    // always on screen together and overlap.
    add ("abIndicator",            731,  41, 30,  14, Kind::abIndicator,   Page::both);
    add ("initButton",             781,  42, 31,  11, Kind::actionButton,  Page::both);
    add ("saveButton",             829,  42, 40,  11, Kind::actionButton,  Page::both);
    add ("midiLed",                931,  36, 21,  19, Kind::midiLed,       Page::both);
    add ("voiceCountDisplay",      972,  38, 22,  20, Kind::textDisplay,   Page::both);
    add ("cpuBar",                 1013, 36, 23,  20, Kind::cpuBar,        Page::both);
    add ("tempoDisplay",           1056, 38, 22,  20, Kind::textDisplay,   Page::both);
    add ("heartbeat",              1098, 36, 21,  20, Kind::heartbeat,     Page::both);
    add ("fxButton",               1139, 36, 50,  24, Kind::actionButton,  Page::both);
    add ("settingsButton",         1197, 30, 35,  35, Kind::actionButton,  Page::both);
    // These footer widgets, near the bottom edge at y 798 to 807, also show on every page.
    add ("voiceModeToggle",        164, 801, 50,  24, Kind::toggleButton,  Page::both);
    add ("voiceCountSelector",     304, 807, 77,  13, Kind::stepSelector,  Page::both);
    add ("glideToggle",            460, 801, 50,  24, Kind::toggleButton,  Page::both);
    add ("pitchBendRangeSelector", 649, 806, 59,  14, Kind::stepSelector,  Page::both);
    add ("masterVolumeKnob",       1052, 798, 30, 30, Kind::smallKnob,     Page::both);
    // The meter is three adjoining rectangles, each overlapping the previous by one pixel. The low
    // part ends at 1089 + 100 = 1189 against the mid part's start of 1188. The mid part ends at
    // 1188 + 21 = 1209 against the high part's start of 1208.
    add ("outputMeterLow",         1089, 805, 100, 18, Kind::meter,        Page::both);
    add ("outputMeterMid",         1188, 805, 21, 18, Kind::meter,         Page::both);
    add ("outputMeterHigh",        1208, 805, 14, 18, Kind::meter,         Page::both);

    // The two oscillators: the same rows, oscillator 1's column, then oscillator 2's.
    static const OscillatorRow oscillatorRows[] = {
        { "osc1ModeLever",            "osc2ModeLever",            306, 755, 124, 31,  32, Kind::lever2,        OscPage::modeIndependent },
        { "osc1TriangleButton",       "osc2TriangleButton",       64,  513, 137, 50,  24, Kind::choiceButton,  OscPage::subtractive },
        { "osc1SineButton",           "osc2SineButton",           63,  512, 171, 50,  24, Kind::choiceButton,  OscPage::subtractive },
        { "osc1SawButton",            "osc2SawButton",            63,  512, 204, 50,  24, Kind::choiceButton,  OscPage::subtractive },
        { "osc1SquareButton",         "osc2SquareButton",         63,  512, 238, 50,  24, Kind::choiceButton,  OscPage::subtractive },
        { "osc1NoiseButton",          "osc2NoiseButton",          63,  512, 271, 50,  24, Kind::choiceButton,  OscPage::subtractive },
        { "osc1DriftKnob",            "osc2DriftKnob",            124, 573, 130, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1PulseWidthKnob",       "osc2PulseWidthKnob",       124, 573, 207, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1UnisonDetuneKnob",     "osc2UnisonDetuneKnob",     177, 626, 130, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1UnisonBlendKnob",      "osc2UnisonBlendKnob",      177, 626, 207, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1UnisonSpreadKnob",     "osc2UnisonSpreadKnob",     230, 679, 130, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1PanKnob",              "osc2PanKnob",              230, 679, 207, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1UnisonVoicesSelector", "osc2UnisonVoicesSelector", 193, 642, 290, 58,  14, Kind::stepSelector,  OscPage::subtractive },
        { "osc1LevelKnob",            "osc2LevelKnob",            287, 736, 165, 69,  69, Kind::largeKnob,     OscPage::subtractive },
        { "osc1PhaseResetLever",      "osc2PhaseResetLever",      318, 767, 279, 31,  32, Kind::lever2,        OscPage::subtractive },
        { "osc1OctaveSelector",       "osc2OctaveSelector",       370, 819, 153, 58,  14, Kind::stepSelector,  OscPage::subtractive },
        { "osc1WtOctaveSelector",     "osc2WtOctaveSelector",     370, 819, 153, 58,  14, Kind::stepSelector,  OscPage::wavetable },
        { "osc1SemiSelector",         "osc2SemiSelector",         370, 819, 198, 58,  14, Kind::stepSelector,  OscPage::subtractive },
        { "osc1WtSemiSelector",       "osc2WtSemiSelector",       370, 819, 198, 58,  14, Kind::stepSelector,  OscPage::wavetable },
        { "osc1FineKnob",             "osc2FineKnob",             379, 828, 217, 39,  39, Kind::smallKnob,     OscPage::subtractive },
        { "osc1WtFineKnob",           "osc2WtFineKnob",           379, 828, 217, 39,  39, Kind::smallKnob,     OscPage::wavetable },
        { "osc1WavetableViz",         "osc2WavetableViz",         57,  509, 143, 193, 60, Kind::wavetableView, OscPage::wavetable },
        { "osc1WtPrevButton",         "osc2WtPrevButton",         92,  544, 237, 13,  14, Kind::actionButton,  OscPage::wavetable },
        { "osc1WtNameDisplay",        "osc2WtNameDisplay",        116, 568, 234, 71,  21, Kind::textDisplay,   OscPage::wavetable },
        { "osc1WtNextButton",         "osc2WtNextButton",         199, 651, 237, 13,  14, Kind::actionButton,  OscPage::wavetable },
        { "osc1WtPositionKnob",       "osc2WtPositionKnob",       278, 730, 164, 69,  69, Kind::largeKnob,     OscPage::wavetable },
        { "osc1WarpOffButton",        "osc2WarpOffButton",        49,  501, 267, 50,  24, Kind::choiceButton,  OscPage::wavetable },
        { "osc1WarpBendButton",       "osc2WarpBendButton",       101, 553, 267, 50,  24, Kind::choiceButton,  OscPage::wavetable },
        { "osc1WarpSyncButton",       "osc2WarpSyncButton",       155, 607, 267, 50,  24, Kind::choiceButton,  OscPage::wavetable },
        { "osc1WarpMirrorButton",     "osc2WarpMirrorButton",     208, 660, 267, 50,  24, Kind::choiceButton,  OscPage::wavetable },
        { "osc1WtWarpAmountKnob",     "osc2WtWarpAmountKnob",     264, 716, 259, 39,  39, Kind::smallKnob,     OscPage::wavetable },
        { "osc1WtLevelKnob",          "osc2WtLevelKnob",          327, 779, 258, 39,  39, Kind::smallKnob,     OscPage::wavetable },
    };
    // Slot 1 takes every row's osc1 name and x1, then slot 2 takes every row's osc2 name and x2,
    // so all 32 osc1 entries come before all 32 osc2 entries. Some rows share a rectangle within
    // one slot, such as osc1OctaveSelector and osc1WtOctaveSelector at 370, 153. They sit on that
    // slot's subtractive and wavetable pages, which pagesShowTogether never shows at once.
    for (int slot = 1; slot <= 2; ++slot)
        for (const auto& row : oscillatorRows)
            add (slot == 1 ? row.osc1Member : row.osc2Member, slot == 1 ? row.x1 : row.x2, row.y, row.w, row.h,
                 row.kind, oscillatorPage (slot, row.page));

    // Sub, noise, ring, filter, oscilloscope.
    add ("subTriangleButton",   51,  376, 50,  24,  Kind::choiceButton, Page::synth);
    add ("subSineButton",       51,  410, 50,  24,  Kind::choiceButton, Page::synth);
    add ("subSquareButton",     52,  441, 50,  24,  Kind::choiceButton, Page::synth);
    add ("subOctaveSelector",   111, 397, 58,  14,  Kind::stepSelector, Page::synth);
    add ("subLevelKnob",        122, 417, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("noiseWhiteButton",    233, 377, 50,  24,  Kind::choiceButton, Page::synth);
    add ("noisePinkButton",     233, 410, 50,  24,  Kind::choiceButton, Page::synth);
    add ("noiseFilteredButton", 233, 443, 50,  24,  Kind::choiceButton, Page::synth);
    add ("noiseFilterKnob",     303, 368, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("noiseLevelKnob",      303, 420, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("ringEnabledLed",      463, 392, 18,  15,  Kind::led,          Page::synth);
    add ("ringLevelKnob",       448, 410, 51,  50,  Kind::smallKnob,    Page::synth);
    // Listed before the cutoff knob although it sits below it; entries() keeps this insertion
    // order, not screen order.
    add ("filterTypeDropdown",  638, 474, 60,  20,  Kind::dropdown,     Page::synth);
    add ("filterCutoffKnob",    606, 373, 69,  69,  Kind::largeKnob,    Page::synth);
    add ("filterResonanceKnob", 682, 374, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("filterDriveKnob",     724, 416, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("filterVelEnvKnob",    763, 374, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("filterEnvAmountKnob", 800, 416, 39,  39,  Kind::smallKnob,    Page::synth);
    add ("filterKeyTrackKnob",  838, 374, 39,  39,  Kind::smallKnob,    Page::synth);
    // On Page::synth, so it stays visible whichever oscillator pages are shown and is hidden only
    // by the FX page.
    add ("oscilloscope",        941, 115, 299, 358, Kind::oscilloscope, Page::synth);

    // Envelopes: four sliders, the velocity knob and the curve lever each.
    struct Envelope { const char* members[6]; int attackX, decayX, sustainX, releaseX, velocityX, curveX; };
    // The three envelopes share one geometry and differ only in their names and six x positions.
    // The sliders step 38 pixels apart, for example 56, 94, 132 and 170 for the amplitude
    // envelope.
    static const Envelope envelopes[] = {
        { { "ampAttackSlider", "ampDecaySlider", "ampSustainSlider", "ampReleaseSlider", "ampVelocityKnob", "ampCurveLever" },
          56, 94, 132, 170, 201, 203 },
        { { "filterEnvAttackSlider", "filterEnvDecaySlider", "filterEnvSustainSlider", "filterEnvReleaseSlider",
            "filterEnvVelocityKnob", "filterEnvCurveLever" },
          308, 346, 384, 422, 453, 455 },
        { { "modEnvAttackSlider", "modEnvDecaySlider", "modEnvSustainSlider", "modEnvReleaseSlider", "modEnvVelocityKnob",
            "modEnvCurveLever" },
          556, 594, 632, 670, 701, 703 },
    };
    for (const auto& envelope : envelopes)
    {
        // members[0..3] pair with attack, decay, sustain and release in this order; reordering the
        // names would misplace the sliders.
        const int sliderX[] = { envelope.attackX, envelope.decayX, envelope.sustainX, envelope.releaseX };
        for (int i = 0; i < 4; ++i)
            add (envelope.members[i], sliderX[i], 535, 21, 102, Kind::slider, Page::synth);
        // The velocity knob (y 531 to 570) and the curve lever (y 596 to 625) stack in one column
        // right of the release slider. For the filter envelope that column is at x 453 and 455.
        add (envelope.members[4], envelope.velocityX, 531, 39, 39, Kind::smallKnob, Page::synth);
        add (envelope.members[5], envelope.curveX, 596, 30, 29, Kind::lever3, Page::synth);
    }

    // The two LFOs: LFO 1's column, then LFO 2's.
    static const PairRow lfoRows[] = {
        { "lfo1ShapeDropdown",    "lfo2ShapeDropdown",    906, 1156, 531, 71, 21, Kind::waveDropdown },
        { "lfo1RateKnob",         "lfo2RateKnob",         795, 1044, 567, 39, 39, Kind::smallKnob },
        { "lfo1PhaseKnob",        "lfo2PhaseKnob",        847, 1096, 567, 39, 39, Kind::smallKnob },
        { "lfo1AmountKnob",       "lfo2AmountKnob",       900, 1149, 567, 39, 39, Kind::smallKnob },
        { "lfo1FadeInKnob",       "lfo2FadeInKnob",       952, 1201, 567, 39, 39, Kind::smallKnob },
        { "lfo1RetriggerToggle",  "lfo2RetriggerToggle",  806, 1055, 638, 64, 24, Kind::toggleButton },
        { "lfo1SyncToggle",       "lfo2SyncToggle",       874, 1123, 638, 50, 24, Kind::toggleButton },
        { "lfo1RateSyncSelector", "lfo2RateSyncSelector", 930, 1179, 645, 58, 14, Kind::stepSelector },
    };
    // All 8 rows for LFO 1 come before all 8 rows for LFO 2. The columns are 249 pixels apart,
    // except the shape dropdown at 250 (906 to 1156).
    for (int lfo = 1; lfo <= 2; ++lfo)
        for (const auto& row : lfoRows)
            add (lfo == 1 ? row.lfo1Member : row.lfo2Member, lfo == 1 ? row.x1 : row.x2, row.y, row.w, row.h,
                 row.kind, Page::synth);

    // Modulation matrix: slot n is element n - 1 of each array.
    struct Slot { const char* source; const char* dest; juce::Rectangle<int> sourceBounds, destBounds; };
    // Each slot's source and destination differ slightly in x and width, so their bounds are
    // written as whole rectangles. The member names carry the array index, so find must be given
    // "modSources[3]", not a bare name.
    static const Slot slots[] = {
        { "modSources[0]", "modDests[0]", { 29, 709, 124, 25 },   { 30, 739, 122, 19 } },
        { "modSources[1]", "modDests[1]", { 181, 709, 136, 25 },  { 183, 739, 133, 18 } },
        { "modSources[2]", "modDests[2]", { 345, 710, 132, 24 },  { 346, 739, 131, 19 } },
        { "modSources[3]", "modDests[3]", { 507, 709, 131, 23 },  { 507, 739, 131, 18 } },
        { "modSources[4]", "modDests[4]", { 669, 710, 119, 24 },  { 669, 739, 118, 19 } },
        { "modSources[5]", "modDests[5]", { 815, 710, 131, 24 },  { 816, 739, 129, 19 } },
        { "modSources[6]", "modDests[6]", { 973, 711, 126, 23 },  { 974, 739, 125, 20 } },
        { "modSources[7]", "modDests[7]", { 1128, 710, 126, 24 }, { 1128, 739, 126, 19 } },
    };
    for (const auto& slot : slots)
    {
        // Each source is pushed just before its destination, so the table interleaves
        // modSources[n] and modDests[n].
        table.push_back ({ slot.source, slot.sourceBounds, Kind::modSource, Page::synth });
        table.push_back ({ slot.dest, slot.destBounds, Kind::modDest, Page::synth });
    }

    // FX page.
    add ("reverbBypassToggle",    88,   160, 50,  24, Kind::toggleButton, Page::fx);
    add ("reverbPredelayKnob",    220,  159, 39,  39, Kind::smallKnob,    Page::fx);
    add ("reverbDampingKnob",     290,  159, 39,  39, Kind::smallKnob,    Page::fx);
    add ("reverbWidthKnob",       360,  159, 39,  39, Kind::smallKnob,    Page::fx);
    add ("reverbMixKnob",         430,  159, 39,  39, Kind::smallKnob,    Page::fx);
    add ("reverbSizeKnob",        481,  258, 69,  69, Kind::largeKnob,    Page::fx);
    // Each effect repeats one pattern: a bypass toggle, a row of small knobs, a large knob at the
    // lower right and a 306 by 69 view at the lower left.
    add ("reverbDecayView",       120,  266, 306, 69, Kind::effectView,   Page::fx);
    add ("chorusBypassToggle",    718,  157, 50,  24, Kind::toggleButton, Page::fx);
    add ("chorusRateKnob",        850,  158, 39,  39, Kind::smallKnob,    Page::fx);
    add ("chorusVoicesSelector",  910,  172, 58,  14, Kind::stepSelector, Page::fx);
    add ("chorusSpreadKnob",      994,  158, 39,  39, Kind::smallKnob,    Page::fx);
    add ("chorusMixKnob",         1060, 158, 39,  39, Kind::smallKnob,    Page::fx);
    add ("chorusDepthKnob",       1111, 257, 69,  69, Kind::largeKnob,    Page::fx);
    add ("chorusLfoView",         750,  265, 306, 69, Kind::effectView,   Page::fx);
    add ("delayBypassToggle",     89,   499, 50,  24, Kind::toggleButton, Page::fx);
    add ("delayTimeLKnob",        152,  494, 39,  39, Kind::smallKnob,    Page::fx);
    add ("delayTimeRKnob",        222,  494, 39,  39, Kind::smallKnob,    Page::fx);
    add ("delaySyncLever",        284,  498, 31,  32, Kind::lever2,       Page::fx);
    add ("delaySyncRateSelector", 329,  509, 75,  13, Kind::stepSelector, Page::fx);
    add ("delayToneKnob",         418,  494, 39,  39, Kind::smallKnob,    Page::fx);
    add ("delayPingPongLever",    481,  499, 31,  32, Kind::lever2,       Page::fx);
    add ("delayMixKnob",          531,  494, 39,  39, Kind::smallKnob,    Page::fx);
    add ("delayFeedbackKnob",     481,  595, 69,  69, Kind::largeKnob,    Page::fx);
    add ("delayTapsView",         120,  603, 306, 69, Kind::effectView,   Page::fx);
    add ("driveBypassToggle",     719,  497, 50,  24, Kind::toggleButton, Page::fx);
    add ("driveTypeSelector",     824,  509, 88,  16, Kind::stepSelector, Page::fx);
    add ("driveToneKnob",         920,  497, 39,  39, Kind::smallKnob,    Page::fx);
    add ("driveOutputKnob",       990,  496, 39,  39, Kind::smallKnob,    Page::fx);
    add ("driveMixKnob",          1060, 496, 39,  39, Kind::smallKnob,    Page::fx);
    add ("driveAmountKnob",       1111, 595, 69,  69, Kind::largeKnob,    Page::fx);
    add ("driveCurveView",        750,  603, 306, 69, Kind::effectView,   Page::fx);

    // Checked only in debug builds; release builds return whatever was built.
    jassert (table.size() == 188);
    return table;
}
}

// The table is built on the first call and kept for the program's life, so the references and the
// pointers that find returns stay valid. C++ initialises a function-local static once, even under
// concurrent first calls.
const std::vector<EditorLayout::Entry>& EditorLayout::entries()
{
    static const std::vector<Entry> table = buildEntries();
    return table;
}

// A linear search by name over all 188 entries. It compares the juce::String against each const
// char* member, exactly and case-sensitively, and returns the first match.
const EditorLayout::Entry* EditorLayout::find (const juce::String& member)
{
    for (const auto& entry : entries())
        if (member == entry.member)
            return &entry;
    return nullptr;
}

juce::Rectangle<int> EditorLayout::boundsOf (const juce::String& member)
{
    if (const auto* entry = find (member))
        return entry->bounds;

    jassertfalse; // a member the layout does not know
    return {};
}

// A fixed rectangle kept outside the widget table. osc1's right edge at 15 + 454 = 469 overlaps
// osc2's left edge at 468 by one pixel.
juce::Rectangle<int> EditorLayout::osc1Backdrop()
{
    return { 15, 90, 454, 257 };
}

juce::Rectangle<int> EditorLayout::osc2Backdrop()
{
    return { 468, 90, 446, 256 };
}

// The rules are checked in order. Both or equal pages always match, fx pairs with nothing else,
// synth pairs with any oscillator page, and two oscillator pages pair only across slots. Examples:
// both and fx give true, synth and fx false, osc1Subtractive and osc2Wavetable true,
// osc1Subtractive and osc1Wavetable false.
bool EditorLayout::pagesShowTogether (Page a, Page b) noexcept
{
    if (a == Page::both || b == Page::both || a == b)
        return true;
    // Must come before the synth test, or synth and fx would count as shown together.
    if (a == Page::fx || b == Page::fx)
        return false;
    if (a == Page::synth || b == Page::synth)
        return true;

    // Two oscillator pages: together unless they are the two pages of one oscillator.
    const auto isOsc1 = [] (Page p) { return p == Page::osc1Subtractive || p == Page::osc1Wavetable; };
    // Only oscillator pages get this far, because every other value returned above. Two pages of
    // the same slot give equal results, and so false.
    return isOsc1 (a) != isOsc1 (b);
}
}
