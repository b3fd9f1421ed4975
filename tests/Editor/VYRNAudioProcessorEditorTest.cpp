/*
 * Drives the plugin editor through EditorFixture and its EditorTestAccess to check the whole
 * surface. It covers the bounds of every named widget against EditorLayout and hand-written spot
 * checks, parameter binding and tooltips, and which widgets each page and oscillator mode shows.
 * It also covers the painted artwork and failure text, the tooltips setting read from and saved to
 * the settings file, refresh timer periods and header hit testing. Most tests build a fresh
 * fixture, set parameters through setParameter, then inspect widgets by member name. Settings
 * tests write the file first and delete it through SettingsCleanup when they end.
 */
#include "EditorTestWidgets.h"
#include "Processor/SettingsFileTestHelpers.h"

#include "Editor/EditorLayout.h"
#include "Editor/SettingsMenu.h"
#include "Processor/SettingsFileOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace vyrn::test;
using Vyrn::EditorLayout;
using R = juce::Rectangle<int>;

namespace
{
// One spot check: a label for failure messages, a matcher over the editor's children and the
// bounds that every matching child must occupy. Duplicate bounds are kept because widgets on the
// two oscillator mode pages can share a spot.
struct SpotCheck
{
    const char* what;
    ComponentMatcher matches;
    std::vector<R> bounds; // every widget that matches, in any order
};
}

//==============================================================================
TEST (Editor, BuildsEveryWidgetAsAChildAtItsLayoutBounds)
{
    EditorFixture f;
    // The editor has a fixed 1280 by 853 size, the same size the painting tests below use for
    // their expected canvases.
    EXPECT_EQ (f.editor->getWidth(), 1280);
    EXPECT_EQ (f.editor->getHeight(), 853);
    EXPECT_FALSE (f.editor->isResizable());

    const auto widgets = f.access.namedWidgets();
    // There are 188 named widgets, and the two sets built below must also reach 188, so no name
    // repeats and no component is listed under two names.
    ASSERT_EQ (widgets.size(), 188u);

    std::set<juce::String> names;
    std::set<juce::Component*> components;
    for (const auto& [name, component] : widgets)
    {
        ASSERT_NE (component, nullptr) << name;
        EXPECT_EQ (component->getParentComponent(), f.editor.get()) << name;
        // Bounds come straight from the layout table, and each widget must be a direct child of
        // the editor, not nested inside another component.
        EXPECT_EQ (component->getBounds(), EditorLayout::boundsOf (name)) << name;
        EXPECT_FALSE (component->getBounds().isEmpty()) << name;
        names.insert (name);
        components.insert (component);
    }
    EXPECT_EQ (names.size(), 188u);
    EXPECT_EQ (components.size(), 188u);

    // The layout table and the editor name the same members.
    std::set<juce::String> layoutNames;
    for (const auto& entry : EditorLayout::entries())
        layoutNames.insert (entry.member);
    EXPECT_EQ (layoutNames, names);

    // A second layout and a page switch change no bounds.
    f.editor->resized();
    // Widgets hidden by the page switch are checked too, since the loop below walks all 188 again.
    f.access.toggleFxPanel();
    for (const auto& [name, component] : widgets)
        EXPECT_EQ (component->getBounds(), EditorLayout::boundsOf (name)) << name;
}

TEST (Editor, WidgetsSitWhereTheArtworkHasThemInEverySection)
{
    EditorFixture f;
    // These bounds are written out as numbers rather than read from EditorLayout, so a layout
    // table edit that moves a widget off its artwork fails here even though the test above still
    // passes.
    const SpotCheck checks[] = {
        // Header and both pages
        { "logo", ofType<VyrnLogoGlitch>(), { R (15, 15, 290, 40) } },
        { "previous", withTooltip<VyrnActionButton> ("Previous preset"), { R (371, 41, 20, 14) } },
        { "preset name", withTooltip<VyrnTextDisplay> ("Current preset - click for browser"), { R (392, 34, 250, 29) } },
        { "next", withTooltip<VyrnActionButton> ("Next preset"), { R (649, 41, 13, 14) } },
        { "A/B button", withTooltip<VyrnActionButton> ("Swap between A and B snapshots"), { R (731, 41, 30, 14) } },
        { "A/B indicator", ofType<VyrnABIndicator>(), { R (731, 41, 30, 14) } },
        { "init", withTooltip<VyrnActionButton> ("Initialise patch (reset to default)"), { R (781, 42, 31, 11) } },
        { "save", withTooltip<VyrnActionButton> ("Save current patch as a preset"), { R (829, 42, 40, 11) } },
        { "MIDI LED", ofType<VyrnMidiLed>(), { R (931, 36, 21, 19) } },
        { "voice count", withTooltip<VyrnTextDisplay> ("Active voice count"), { R (972, 38, 22, 20) } },
        { "CPU", ofType<VyrnCpuBar>(), { R (1013, 36, 23, 20) } },
        { "tempo", withTooltip<VyrnTextDisplay> ("Tempo (from host)"), { R (1056, 38, 22, 20) } },
        { "heartbeat", ofType<VyrnHeartbeat>(), { R (1098, 36, 21, 20) } },
        { "FX", withTooltip<VyrnActionButton> ("Toggle FX panel"), { R (1139, 36, 50, 24) } },
        { "settings", withTooltip<VyrnActionButton> ("Settings / About"), { R (1197, 30, 35, 35) } },
        { "voice mode", withID<VyrnToggleButton> ("voice_mode"), { R (164, 801, 50, 24) } },
        { "voice count selector", withID<VyrnStepSelector> ("voice_count"), { R (304, 807, 77, 13) } },
        { "glide", withID<VyrnToggleButton> ("glide_time"), { R (460, 801, 50, 24) } },
        { "bend", withID<VyrnStepSelector> ("pitch_bend_range"), { R (649, 806, 59, 14) } },
        { "master volume", withID<VyrnKnob> ("master_volume"), { R (1052, 798, 30, 30) } },
        { "meters", ofType<VyrnMeter>(), { R (1089, 805, 100, 18), R (1188, 805, 21, 18), R (1208, 805, 14, 18) } },
        // Oscillators: the fine, octave and semitone controls of both pages share their spots
        { "osc 2 mode", withID<VyrnLever> ("osc2_mode"), { R (755, 124, 31, 32) } },
        { "osc 1 waves", withID<VyrnChoiceButton> ("osc1_waveform"),
          { R (63, 171, 50, 24), R (63, 204, 50, 24), R (63, 238, 50, 24), R (63, 271, 50, 24), R (64, 137, 50, 24) } },
        { "osc 2 drift", withID<VyrnKnob> ("osc2_drift"), { R (573, 130, 39, 39) } },
        { "osc 1 unison voices", withID<VyrnStepSelector> ("osc1_unison_voices"), { R (193, 290, 58, 14) } },
        { "osc 1 level", withID<VyrnKnob> ("osc1_level"), { R (287, 165, 69, 69), R (327, 258, 39, 39) } },
        { "osc 1 fine", withID<VyrnKnob> ("osc1_fine"), { R (379, 217, 39, 39), R (379, 217, 39, 39) } },
        { "osc 2 octave", withID<VyrnStepSelector> ("osc2_octave"), { R (819, 153, 58, 14), R (819, 153, 58, 14) } },
        { "osc 2 phase reset", withID<VyrnLever> ("osc2_unison_phase"), { R (767, 279, 31, 32) } },
        { "wavetable views", ofType<VyrnWavetableViz>(), { R (57, 143, 193, 60), R (509, 143, 193, 60) } },
        { "osc 1 next table", withTooltip<VyrnActionButton> ("Next wavetable (OSC 1)"), { R (199, 237, 13, 14) } },
        { "osc 2 previous table", withTooltip<VyrnActionButton> ("Previous wavetable (OSC 2)"), { R (544, 237, 13, 14) } },
        { "osc 2 table name", withTooltip<VyrnTextDisplay> ("OSC 2 current wavetable - click for browser"), { R (568, 234, 71, 21) } },
        { "osc 1 position", withID<VyrnKnob> ("osc1_wt_position"), { R (278, 164, 69, 69) } },
        { "osc 2 warps", withID<VyrnChoiceButton> ("osc2_wt_warp_mode"),
          { R (501, 267, 50, 24), R (553, 267, 50, 24), R (607, 267, 50, 24), R (660, 267, 50, 24) } },
        { "osc 2 warp amount", withID<VyrnKnob> ("osc2_wt_warp_amount"), { R (716, 259, 39, 39) } },
        // Sub, noise, ring, filter, scope
        { "sub waves", withID<VyrnChoiceButton> ("sub_waveform"), { R (51, 376, 50, 24), R (51, 410, 50, 24), R (52, 441, 50, 24) } },
        { "sub level", withID<VyrnKnob> ("sub_level"), { R (122, 417, 39, 39) } },
        { "noise filter", withID<VyrnKnob> ("noise_filter"), { R (303, 368, 39, 39) } },
        { "ring LED", withID<VyrnLed> ("ring_enabled"), { R (463, 392, 18, 15) } },
        { "ring level", withID<VyrnKnob> ("ring_level"), { R (448, 410, 51, 50) } },
        { "filter type", withID<VyrnDropdown> ("filter_type"), { R (638, 474, 60, 20) } },
        { "cutoff", withID<VyrnKnob> ("filter_cutoff"), { R (606, 373, 69, 69) } },
        { "key track", withID<VyrnKnob> ("filter_key_track"), { R (838, 374, 39, 39) } },
        { "scope", ofType<VyrnOscilloscope>(), { R (941, 115, 299, 358) } },
        // Envelopes and LFOs
        { "amp attack", withID<VyrnSlider> ("amp_attack"), { R (56, 535, 21, 102) } },
        { "filter env sustain", withID<VyrnSlider> ("filterEnv_sustain"), { R (384, 535, 21, 102) } },
        { "mod env velocity", withID<VyrnKnob> ("modEnv_velocity"), { R (701, 531, 39, 39) } },
        { "mod env curve", withID<VyrnLever> ("modEnv_curve"), { R (703, 596, 30, 29) } },
        { "LFO 2 shape", withID<VyrnWaveDropdown> ("lfo2_shape"), { R (1156, 531, 71, 21) } },
        { "LFO 1 rate", withID<VyrnKnob> ("lfo1_rate_free"), { R (795, 567, 39, 39) } },
        { "LFO 2 retrigger", withID<VyrnToggleButton> ("lfo2_retrigger"), { R (1055, 638, 64, 24) } },
        { "LFO 1 sync rate", withID<VyrnStepSelector> ("lfo1_rate_sync"), { R (930, 645, 58, 14) } },
        // Modulation matrix
        { "mod sources", ofType<VyrnModSource>(),
          { R (29, 709, 124, 25), R (181, 709, 136, 25), R (345, 710, 132, 24), R (507, 709, 131, 23),
            R (669, 710, 119, 24), R (815, 710, 131, 24), R (973, 711, 126, 23), R (1128, 710, 126, 24) } },
        { "mod destinations", ofType<VyrnModDest>(),
          { R (30, 739, 122, 19), R (183, 739, 133, 18), R (346, 739, 131, 19), R (507, 739, 131, 18),
            R (669, 739, 118, 19), R (816, 739, 129, 19), R (974, 739, 125, 20), R (1128, 739, 126, 19) } },
        // FX page
        { "reverb bypass", withID<VyrnToggleButton> ("reverb_bypass"), { R (88, 160, 50, 24) } },
        { "reverb size", withID<VyrnKnob> ("reverb_size"), { R (481, 258, 69, 69) } },
        { "reverb view", ofType<VyrnReverbDecay>(), { R (120, 266, 306, 69) } },
        { "chorus voices", withID<VyrnStepSelector> ("chorus_voices"), { R (910, 172, 58, 14) } },
        { "chorus view", ofType<VyrnChorusLFOVis>(), { R (750, 265, 306, 69) } },
        { "delay sync", withID<VyrnLever> ("delay_sync"), { R (284, 498, 31, 32) } },
        { "delay sync rate", withID<VyrnStepSelector> ("delay_sync_rate_l"), { R (329, 509, 75, 13) } },
        { "delay feedback", withID<VyrnKnob> ("delay_feedback"), { R (481, 595, 69, 69) } },
        { "delay view", ofType<VyrnDelayTaps>(), { R (120, 603, 306, 69) } },
        { "drive type", withID<VyrnStepSelector> ("drive_type"), { R (824, 509, 88, 16) } },
        { "drive amount", withID<VyrnKnob> ("drive_amount"), { R (1111, 595, 69, 69) } },
        { "drive view", ofType<VyrnDriveCurve>(), { R (750, 603, 306, 69) } },
    };

    for (const auto& check : checks)
    {
        // This is a copy, because checks is const and the expected list has to be sorted in place.
        auto expected = check.bounds;
        EXPECT_EQ (sortedBounds (findChildren (*f.editor, check.matches)), [&]
        {
            // Sorted by x, then y, width and height, so the order in which a check lists its
            // bounds does not matter. Equal rectangles, such as the shared fine and octave spots,
            // stay as two entries.
            std::sort (expected.begin(), expected.end(), [] (auto a, auto b)
            {
                return std::make_tuple (a.getX(), a.getY(), a.getWidth(), a.getHeight())
                       < std::make_tuple (b.getX(), b.getY(), b.getWidth(), b.getHeight());
            });
            return expected;
        }()) << check.what;
    }
}

TEST (Editor, ParameterWidgetsCarryTheirIDAndNameAndTheOthersTheirFixedTooltips)
{
    EditorFixture f;
    auto& tree = f.tree();

    std::set<juce::String> boundIDs;
    int withID = 0;
    // Only direct children with a non-empty component ID count as parameter widgets, and each ID
    // must name a parameter of the tree.
    for (auto* child : f.editor->getChildren())
    {
        const auto id = child->getComponentID();
        if (id.isEmpty())
            continue;

        ++withID;
        boundIDs.insert (id);
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;

        // getName(64) asks for the name cut to at most 64 characters, which is the form the
        // tooltip is compared against.
        const auto name = parameter->getName (64);
        const auto tooltip = tooltipOf (*child);
        // A choice button's tooltip is the parameter name followed by ": " and further text. Every
        // other bound widget shows exactly the parameter name.
        if (auto* choice = dynamic_cast<VyrnChoiceButton*> (child))
            EXPECT_TRUE (tooltip.startsWith (name + ": ")) << id << ": " << tooltip;
        else
            EXPECT_EQ (tooltip, name) << id;
    }

    // Every parameter but the master pan, the glide mode, the right delay division, the two
    // table indices (arrows and menus) and the mod slots (their own widgets) has a control.
    EXPECT_EQ (withID, 141);
    std::set<juce::String> expectedIDs;
    // The expected set starts from every ranged parameter of the processor. The five listed IDs
    // and the 24 mod slot IDs (8 slots times source, dest and amount) are then removed.
    for (auto* parameter : f.processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            expectedIDs.insert (ranged->getParameterID());
    for (const char* uncontrolled : { "master_pan", "glide_mode", "delay_sync_rate_r", "osc1_wt_table", "osc2_wt_table" })
        expectedIDs.erase (uncontrolled);
    for (int slot = 1; slot <= 8; ++slot)
        for (const auto& id : { Vyrn::ParamIDs::modSlotSource (slot), Vyrn::ParamIDs::modSlotDest (slot), Vyrn::ParamIDs::modSlotAmount (slot) })
            expectedIDs.erase (id);
    // withID counts widgets while boundIDs holds distinct IDs. Widgets sharing a parameter, like
    // the two osc1_fine knobs of the spot checks, count twice in the 141 but once here.
    EXPECT_EQ (boundIDs, expectedIDs);

    // Widgets that are not parameter controls, keyed by member name, with the tooltip each must
    // show. An empty string means the widget shows no tooltip.
    const std::map<juce::String, juce::String> fixedTooltips {
        { "prevPresetButton", "Previous preset" },
        { "nextPresetButton", "Next preset" },
        { "initButton", "Initialise patch (reset to default)" },
        { "saveButton", "Save current patch as a preset" },
        { "abButton", "Swap between A and B snapshots" },
        { "fxButton", "Toggle FX panel" },
        { "settingsButton", "Settings / About" },
        { "presetNameDisplay", "Current preset - click for browser" },
        { "midiLed", "MIDI activity indicator" },
        { "voiceCountDisplay", "Active voice count" },
        { "tempoDisplay", "Tempo (from host)" },
        { "cpuBar", "CPU load" },
        { "heartbeat", "Output level" },
        { "abIndicator", "Active snapshot indicator (A or B)" },
        { "oscilloscope", "Live audio oscilloscope" },
        { "reverbDecayView", "Reverb decay shape (size + damping)" },
        { "chorusLfoView", "Chorus LFO motion" },
        { "delayTapsView", "Delay taps L (top) / R (bottom) with feedback decay" },
        { "driveCurveView", "Drive transfer curve for the selected type" },
        { "osc1WavetableViz", "OSC 1 wavetable scroll display" },
        { "osc2WavetableViz", "OSC 2 wavetable scroll display" },
        { "osc1WtPrevButton", "Previous wavetable (OSC 1)" },
        { "osc1WtNextButton", "Next wavetable (OSC 1)" },
        { "osc2WtPrevButton", "Previous wavetable (OSC 2)" },
        { "osc2WtNextButton", "Next wavetable (OSC 2)" },
        { "osc1WtNameDisplay", "OSC 1 current wavetable - click for browser" },
        { "osc2WtNameDisplay", "OSC 2 current wavetable - click for browser" },
        { "outputMeterLow", "" },
        { "outputMeterMid", "" },
        { "outputMeterHigh", "" },
        { "logoGlitch", "" },
    };
    for (const auto& [member, tooltip] : fixedTooltips)
    {
        auto* widget = f.access.widget (member);
        ASSERT_NE (widget, nullptr) << member;
        EXPECT_EQ (tooltipOf (*widget), tooltip) << member;
        // A fixed-tooltip widget must carry no component ID, or the parameter loop above would
        // treat it as a control.
        EXPECT_TRUE (widget->getComponentID().isEmpty()) << member;
    }

    // The fixed tooltips are each found once by walking the children.
    for (const auto& [member, tooltip] : fixedTooltips)
        if (tooltip.isNotEmpty())
            EXPECT_EQ (findChildren (*f.editor, [t = tooltip] (juce::Component& c) { return tooltipOf (c) == t; }).size(), 1u) << tooltip;
}

//==============================================================================
namespace
{
// One visibility case: the oscillator modes, which the cases set to 0 or 1 on osc1_mode and
// osc2_mode, and whether the FX page is shown.
struct VisibilityCase
{
    const char* what;
    int osc1Mode, osc2Mode;
    bool fxPage;
};

// Whether a widget on the given page shows for these modes and this page.
bool shows (EditorLayout::Page page, const VisibilityCase& c)
{
    using Page = EditorLayout::Page;
    // Mode 0 selects an oscillator's subtractive page and 1 its wavetable page. The plain synth
    // page and all mode pages hide while the FX page shows. Example: osc1Wavetable with modes 1
    // and 0, off the FX page, gives true.
    switch (page)
    {
        case Page::both:            return true;
        case Page::synth:           return ! c.fxPage;
        case Page::osc1Subtractive: return ! c.fxPage && c.osc1Mode == 0;
        case Page::osc1Wavetable:   return ! c.fxPage && c.osc1Mode == 1;
        case Page::osc2Subtractive: return ! c.fxPage && c.osc2Mode == 0;
        case Page::osc2Wavetable:   return ! c.fxPage && c.osc2Mode == 1;
        case Page::fx:              return c.fxPage;
    }
    // Reached only for a page value outside the listed enumerators.
    return false;
}
}

//==============================================================================
namespace
{
// Parameterised over the mod slot number, which runs from 1 to 8 through the instantiation below.
class EditorModSlot : public ::testing::TestWithParam<int> {};

// Builds a slot parameter ID: slot 3 with "amount" gives modslot3_amount.
juce::String slotParameter (int slot, const char* part) { return "modslot" + juce::String (slot) + "_" + part; }
}

// The pair at layout slot n shows and edits "modslotn_source", "modslotn_dest" and
// "modslotn_amount", and the destination widget's amount mask is the key green of the
// synth-page background beneath it.
TEST_P (EditorModSlot, PairEditsItsOwnSlotAndMasksWithTheSynthPageBackground)
{
    const int slot = GetParam();
    EditorFixture f;
    // Layout slot n is element n - 1 of the modSources and modDests member arrays, so slot 1 is
    // modSources[0].
    const juce::String sourceName ("modSources[" + juce::String (slot - 1) + "]");
    const juce::String destinationName ("modDests[" + juce::String (slot - 1) + "]");
    auto* source = dynamic_cast<VyrnModSource*> (f.access.widget (sourceName));
    auto* destination = dynamic_cast<VyrnModDest*> (f.access.widget (destinationName));
    ASSERT_NE (source, nullptr);
    ASSERT_NE (destination, nullptr);
    EXPECT_EQ (source->getBounds(), EditorLayout::boundsOf (sourceName));
    EXPECT_EQ (destination->getBounds(), EditorLayout::boundsOf (destinationName));

    // Each slot's parameters get values of their own, so a widget on another slot would show.
    const auto amountOf = [] (int n) { return (float) n * 0.1f - 0.45f; };
    // amountOf runs from -0.35 for slot 1 to 0.35 for slot 8 in steps of 0.1, and destinations are
    // n + 10, so no two slots share any value.
    for (int n = 1; n <= 8; ++n)
    {
        setParameter (*f.processor, slotParameter (n, "source"), (float) n);
        setParameter (*f.processor, slotParameter (n, "dest"), (float) (n + 10));
        setParameter (*f.processor, slotParameter (n, "amount"), amountOf (n));
    }
    // The values are set through the processor, so these reads show that each widget follows only
    // its own slot's parameters.
    EXPECT_EQ (source->getValue(), (float) slot);
    EXPECT_EQ (destination->getDestinationValue(), (float) (slot + 10));
    EXPECT_NEAR (destination->getAmount(), amountOf (slot), 1.0e-6f);

    // And they write there: a source and a destination picked from their menus, the amount
    // zeroed by a right click.
    source->onMenuResult (12);
    destination->onMenuResult (27);
    // The last argument of mouseEventAt, true, marks this as the right-button click.
    destination->mouseDown (mouseEventAt (*destination, 5.0f, 5.0f, true));
    EXPECT_EQ (getParameter (*f.processor, slotParameter (slot, "source")), 11.0f);
    EXPECT_EQ (getParameter (*f.processor, slotParameter (slot, "dest")), 26.0f);
    EXPECT_EQ (getParameter (*f.processor, slotParameter (slot, "amount")), 0.0f);
    // The other slots keep their sources, which shows the writes reached only this slot's
    // parameters.
    for (int n = 1; n <= 8; ++n)
        if (n != slot)
            EXPECT_EQ (getParameter (*f.processor, slotParameter (n, "source")), (float) n) << "slot " << n;

    // The mask: opaque exactly where the background under the widget is key green (0x17e906,
    // 18 either way per channel).
    const auto& artwork = f.access.backgroundMainImage();
    const auto& mask = destination->getHighlightMask();
    const auto bounds = destination->getBounds();
    // The mask has the widget's size with a zero origin, so mask pixel (x, y) lies over background
    // pixel (X + x, Y + y).
    ASSERT_EQ (mask.getBounds(), bounds.withZeroOrigin());
    int keyPixels = 0, mismatches = 0;
    for (int y = 0; y < bounds.getHeight(); ++y)
        for (int x = 0; x < bounds.getWidth(); ++x)
        {
            const auto beneath = artwork.getPixelAt (bounds.getX() + x, bounds.getY() + y);
            const bool isKey = isHighlightKey (beneath);
            keyPixels += isKey ? 1 : 0;
            // A mismatch is a pixel that is fully opaque in the mask without key green beneath it,
            // or the reverse. Partial alpha counts as not opaque.
            mismatches += (mask.getPixelAt (x, y).getAlpha() == 0xff) != isKey ? 1 : 0;
        }
    // Requiring some key pixels stops the check from passing over an area that has no key green at
    // all.
    EXPECT_GT (keyPixels, 0);
    EXPECT_EQ (mismatches, 0);
}

// Range(1, 9) is half open, giving slots 1 to 8.
INSTANTIATE_TEST_SUITE_P (EverySlot, EditorModSlot, ::testing::Range (1, 9));

TEST (Editor, ShowsThePageAndEachOscillatorsModePage)
{
    const VisibilityCase cases[] = {
        { "both subtractive", 0, 0, false },
        { "both wavetable", 1, 1, false },
        { "osc 1 wavetable", 1, 0, false },
        { "osc 2 wavetable", 0, 1, false },
        { "FX page", 1, 0, true },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh fixture, so an earlier case's FX page or modes cannot carry over.
        EditorFixture f;
        setParameter (*f.processor, "osc1_mode", (float) c.osc1Mode);
        setParameter (*f.processor, "osc2_mode", (float) c.osc2Mode);
        // The modes are set before the switch, so in the FX case oscillator 1's wavetable widgets
        // must stay hidden even though its mode is 1.
        if (c.fxPage)
            f.access.toggleFxPanel();

        EXPECT_EQ (f.access.osc1Mode(), c.osc1Mode) << c.what;
        EXPECT_EQ (f.access.osc2Mode(), c.osc2Mode) << c.what;

        int visible = 0;
        for (const auto& [name, component] : f.access.namedWidgets())
        {
            // Every named widget must have a layout entry, and its page decides through shows
            // whether it is visible.
            const auto* entry = EditorLayout::find (name);
            ASSERT_NE (entry, nullptr) << name;
            EXPECT_EQ (component->isVisible(), shows (entry->page, c)) << c.what << ": " << name;
            visible += component->isVisible() ? 1 : 0;
        }

        // 23 always shown; the synth page shows both levers, 60 other synth widgets and 17
        // subtractive or 14 wavetable widgets per oscillator; the FX page 31.
        const int perOscillator = [] (int mode) { return mode == 1 ? 14 : 17; } (c.osc1Mode)
                                + [] (int mode) { return mode == 1 ? 14 : 17; } (c.osc2Mode);
        EXPECT_EQ (visible, c.fxPage ? 23 + 31 : 23 + 2 + 54 + 16 + perOscillator) << c.what;
    }
}

TEST (Editor, PageListsHoldTheirWidgetsOnce)
{
    EditorFixture f;
    const auto synth = f.access.synthPageWidgets();
    const auto fx = f.access.fxPageWidgets();
    // The 134 synth-page widgets match the counts above: 2 + 54 + 16 + 17 + 14 + 17 + 14, listing
    // both mode pages of each oscillator.
    EXPECT_EQ (synth.size(), 134u);
    EXPECT_EQ (fx.size(), 31u);

    std::set<juce::Component*> all (synth.begin(), synth.end());
    all.insert (fx.begin(), fx.end());
    // 165 distinct entries means no widget is on both lists. Adding the 23 widgets shown on both
    // pages accounts for all 188 named widgets.
    EXPECT_EQ (all.size(), 165u);
    EXPECT_EQ (all.count (nullptr), 0u);
}

TEST (Editor, OpenedWithAnOscillatorInWavetableModeShowsItsWavetablePageAtOnce)
{
    // The mode is set before the editor exists, so the editor must take it up at construction
    // rather than wait for a parameter change.
    ProcessorFixture p;
    setParameter (*p.processor, "osc1_mode", 1.0f);
    VYRNAudioProcessorEditor editor (*p.processor);
    EditorTestAccess access { editor };

    EXPECT_EQ (access.osc1Mode(), 1);
    EXPECT_EQ (access.osc2Mode(), 0);
    EXPECT_TRUE (access.widget ("osc1WavetableViz")->isVisible());
    EXPECT_TRUE (access.widget ("osc1WtPositionKnob")->isVisible());
    EXPECT_FALSE (access.widget ("osc1SawButton")->isVisible());
    EXPECT_FALSE (access.widget ("osc1LevelKnob")->isVisible());
    EXPECT_TRUE (access.widget ("osc2LevelKnob")->isVisible());
    // The mode lever belongs to the synth page, not a mode page, so it shows in either mode.
    EXPECT_TRUE (access.widget ("osc1ModeLever")->isVisible());
}

TEST (Editor, ModeChangesOnTheFxPageShowOnReturn)
{
    EditorFixture f;
    f.access.toggleFxPanel();
    // The mode changes while the FX page is up. It is recorded at once, but neither of oscillator
    // 2's pages shows until the synth page returns.
    setParameter (*f.processor, "osc2_mode", 1.0f);

    EXPECT_EQ (f.access.osc2Mode(), 1);
    EXPECT_FALSE (f.access.widget ("osc2WavetableViz")->isVisible());
    EXPECT_FALSE (f.access.widget ("osc2SawButton")->isVisible());
    EXPECT_TRUE (f.access.widget ("driveAmountKnob")->isVisible());

    f.access.toggleFxPanel();
    EXPECT_TRUE (f.access.widget ("osc2WavetableViz")->isVisible());
    EXPECT_FALSE (f.access.widget ("osc2SawButton")->isVisible());
    EXPECT_TRUE (f.access.widget ("osc1SawButton")->isVisible());
    EXPECT_FALSE (f.access.widget ("driveAmountKnob")->isVisible());
}

//==============================================================================
namespace
{
// Sample points of the canvas that no widget covers (with a margin for widgets that paint
// beyond their bounds), inside area.
std::vector<juce::Point<int>> uncoveredPoints (juce::Component& editor, R area, int step = 7)
{
    std::vector<juce::Point<int>> points;
    // Samples a grid every step pixels from the area's top-left corner. With step 7 over the 1280
    // by 853 editor that is 183 by 122 points before covered ones drop out.
    for (int y = area.getY(); y < area.getBottom(); y += step)
        for (int x = area.getX(); x < area.getRight(); x += step)
        {
            // A point counts as covered if the bounds of any visible child, grown by 12 pixels on
            // every side, contain it. Hidden widgets leave their area open.
            bool covered = false;
            for (auto* child : editor.getChildren())
                if (child->isVisible() && child->getBounds().expanded (12).contains (x, y))
                    covered = true;
            if (! covered)
                points.push_back ({ x, y });
        }
    return points;
}

// The picture drawn alone into area of a canvas of the editor's size, over black.
juce::Image drawnAlone (const juce::Image& picture, R area)
{
    // An empty ARGB canvas of the editor's size, filled black, so everything outside area matches
    // a picture painted over black.
    juce::Image image (juce::Image::ARGB, 1280, 853, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // stretchToFit scales the picture to fill area exactly.
    g.drawImage (picture, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    return image;
}

int mismatches (const juce::Image& a, const juce::Image& b, const std::vector<juce::Point<int>>& points)
{
    int count = 0;
    // Compares exact colours, alpha included, and counts the sample points that differ.
    for (auto p : points)
        if (a.getPixelAt (p.x, p.y) != b.getPixelAt (p.x, p.y))
            ++count;
    return count;
}

bool isRed (juce::Colour c)
{
    // A loose test for strong red, used to find the failure text.
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}
}

TEST (Editor, DecodesAllSixteenPictures)
{
    EditorFixture f;
    // Each decoded picture must be valid, and the main background must have the editor's exact
    // size so it maps pixel for pixel.
    for (const auto* picture : f.access.pictures())
        EXPECT_TRUE (picture->isValid());
    EXPECT_EQ (f.access.backgroundMainImage().getWidth(), 1280);
    EXPECT_EQ (f.access.backgroundMainImage().getHeight(), 853);
}

TEST (Editor, PaintsTheArtworkBeneathTheWidgets)
{
    EditorFixture f;
    ASSERT_TRUE (f.access.backgroundMainImage().isValid());

    // The snapshot is the rendered editor and expected is the main background alone. The two must
    // agree at every sample point that no widget covers.
    const auto shot = snapshot (*f.editor);
    const auto expected = drawnAlone (f.access.backgroundMainImage(), f.editor->getLocalBounds());
    const auto points = uncoveredPoints (*f.editor, f.editor->getLocalBounds());
    // More than 2000 uncovered points keeps the comparison meaningful in case widgets grow to
    // cover most of the canvas.
    ASSERT_GT (points.size(), 2000u);
    EXPECT_EQ (mismatches (shot, expected, points), 0);

    // The widgets draw over it: the whole picture is not the artwork alone.
    EXPECT_GT (countDifferentPixels (shot, expected), 0);

    // No failure text on a working canvas.
    int red = 0;
    // Row 426 from x 400 to 879 crosses where the failure text would be drawn, inside the rows 418
    // to 435 that the failure test scans. Fewer than 40 red pixels leaves room for red in the
    // artwork.
    for (int x = 400; x < 880; ++x)
        red += isRed (shot.getPixelAt (x, 426)) ? 1 : 0;
    EXPECT_LT (red, 40);
}

TEST (Editor, PaintsTheWavetableBackdropOfAnOscillatorInWavetableMode)
{
    EditorFixture f;
    ASSERT_TRUE (f.access.osc2WtBGImage().isValid());
    // Switching oscillator 2 to wavetable mode after construction must make the editor paint its
    // backdrop.
    setParameter (*f.processor, "osc2_mode", 1.0f);

    // Compared with the backdrop alone, over the background, where no widget covers it.
    juce::Image expected (juce::Image::ARGB, 1280, 853, true);
    {
        juce::Graphics g (expected);
        // The background goes first and the backdrop over it inside osc2Backdrop, which is the
        // layering the snapshot must show.
        g.drawImage (f.access.backgroundMainImage(), f.editor->getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        g.drawImage (f.access.osc2WtBGImage(), EditorLayout::osc2Backdrop().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    // A step of 3 samples the smaller backdrop area more densely, and more than 100 points must
    // remain uncovered.
    const auto points = uncoveredPoints (*f.editor, EditorLayout::osc2Backdrop(), 3);
    ASSERT_GT (points.size(), 100u);
    EXPECT_EQ (mismatches (snapshot (*f.editor), expected, points), 0);
}

TEST (Editor, WithoutItsBackgroundPaintsBlackWithTheRedFailureTextAndStillTheBackdrops)
{
    EditorFixture f;
    setParameter (*f.processor, "osc1_mode", 1.0f);
    // Clearing the background image after construction makes the next paint take the path for a
    // missing background.
    f.access.backgroundMainImage() = juce::Image();
    ASSERT_TRUE (f.access.osc1WtBGImage().isValid());

    const auto shot = snapshot (*f.editor);
    // The top-left corner and a point on the right edge lie clear of the text and the backdrop, so
    // both must be plain black.
    EXPECT_EQ (shot.getPixelAt (3, 3), juce::Colours::black);
    EXPECT_EQ (shot.getPixelAt (1275, 500), juce::Colours::black);

    // The text, centred: red on its middle line, black far above and below it.
    int red = 0;
    // Rows 418 to 435 across x 300 to 979 hold the middle of the text, and more than 100 red
    // pixels there shows it was drawn.
    for (int y = 418; y < 436; ++y)
        for (int x = 300; x < 980; ++x)
            red += isRed (shot.getPixelAt (x, y)) ? 1 : 0;
    EXPECT_GT (red, 100);

    // The backdrop of oscillator 1 over the black area.
    const auto points = uncoveredPoints (*f.editor, EditorLayout::osc1Backdrop(), 3);
    ASSERT_GT (points.size(), 100u);
    // drawnAlone paints the backdrop over black, which is what the editor must paint when there is
    // no background.
    EXPECT_EQ (mismatches (shot, drawnAlone (f.access.osc1WtBGImage(), EditorLayout::osc1Backdrop()), points), 0);
}

TEST (Editor, FailureTextDashIsAnEmDash)
{
    const auto text = VYRNAudioProcessorEditor::getBackgroundFailureText();
    EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 ("Background failed to load \xe2\x80\x94 embedded asset missing")));
    // Index 26 comes right after the 26 characters of "Background failed to load ", trailing space
    // included.
    EXPECT_EQ (text.indexOfChar ((juce::juce_wchar) 0x2014), 26);
    EXPECT_EQ (text.length(), 50);
    // The dash is one of the 50 characters but takes three bytes in UTF-8. The 49 single-byte
    // characters, the dash and the terminator that sizeInBytes counts give 49 + 3 + 1 = 53.
    EXPECT_TRUE (text.toUTF8().sizeInBytes() == 53u);
}

TEST (Editor, FxPagePaintsTheFxBackgroundAndNoBackdrop)
{
    EditorFixture f;
    ASSERT_TRUE (f.access.backgroundFxImage().isValid());
    // Oscillator 1 is in wavetable mode, so its backdrop would appear if the FX page drew it. The
    // FX background alone must match at every uncovered point.
    setParameter (*f.processor, "osc1_mode", 1.0f);
    f.access.toggleFxPanel();

    const auto points = uncoveredPoints (*f.editor, f.editor->getLocalBounds());
    EXPECT_EQ (mismatches (snapshot (*f.editor), drawnAlone (f.access.backgroundFxImage(), f.editor->getLocalBounds()), points), 0);
}

//==============================================================================
namespace
{
// Writes a settings file with a midi_learn_mappings entry and, unless showTooltipsValue is empty,
// a show_tooltips entry holding that exact text. This lets tests cover both a missing key and raw
// stored values.
void writeSettings (const juce::String& showTooltipsValue)
{
    auto file = settingsFile();
    // The folder is created first so the write has a directory to go into.
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"midi_learn_mappings\" val=\"[]\"/>\n"
                          + (showTooltipsValue.isEmpty() ? juce::String()
                                                         : "  <VALUE name=\"show_tooltips\" val=\"" + showTooltipsValue + "\"/>\n")
                          + "</PROPERTIES>\n");
}

bool hasTooltipWindow (juce::Component& editor)
{
    // True when findChildren finds a TooltipWindow among the editor's children.
    return ! findChildren (editor, ofType<juce::TooltipWindow>()).empty();
}

struct SettingsCleanup
{
    // Deletes the settings file when a test ends, including after an ASSERT returns early, so one
    // test's file never feeds the next.
    ~SettingsCleanup() { settingsFile().deleteFile(); }
};
}

TEST (Editor, ReadsShowTooltipsAsABool)
{
    SettingsCleanup cleanup;
    const struct
    {
        const char* stored; // empty: no such key
        bool shown;
    } cases[] = {
        { "", true }, { "1", true }, { "0", false }, { "true", true }, { "TRUE", true }, { "false", false }, { "2", true },
    };

    // Each case writes its file before building a new fixture, because the setting is taken up
    // when the editor is built.
    for (const auto& c : cases)
    {
        writeSettings (c.stored);
        EditorFixture f;
        // The flag, the TooltipWindow child and the access pointer must all agree. Among these
        // values "2" and "TRUE" read as on, and only "0" and "false" read as off.
        EXPECT_EQ (f.access.showTooltips(), c.shown) << c.stored;
        EXPECT_EQ (hasTooltipWindow (*f.editor), c.shown) << c.stored;
        EXPECT_EQ (f.access.tooltipWindow() != nullptr, c.shown) << c.stored;
    }

    // A missing file leaves them on and is not created by reading.
    settingsFile().deleteFile();
    EditorFixture f;
    EXPECT_TRUE (f.access.showTooltips());
    EXPECT_FALSE (settingsFile().exists());
}

TEST (Editor, TooltipWindowFollowsTheSettingAndTheChoiceIsSaved)
{
    SettingsCleanup cleanup;
    writeSettings ("1");
    EditorFixture f;
    ASSERT_TRUE (hasTooltipWindow (*f.editor));
    auto* window = f.access.tooltipWindow();
    // The window must be drawn with the editor's tooltip look-and-feel rather than the default
    // one.
    EXPECT_EQ (&window->getLookAndFeel(), f.access.tooltipLookAndFeel());

    f.access.setTooltipsEnabled (true);
    EXPECT_EQ (f.access.tooltipWindow(), window); // already there: kept

    f.access.setTooltipsEnabled (false);
    // saveSettings writes the current choice, and the file is then reopened with the same options
    // to see what reached the disk.
    f.access.saveSettings();
    EXPECT_FALSE (hasTooltipWindow (*f.editor));
    {
        juce::PropertiesFile stored (Vyrn::getSettingsFileOptions());
        // The default passed is the opposite of the expected value, so a missing key would fail
        // the check. The same holds for the read of true below.
        EXPECT_FALSE (stored.getBoolValue ("show_tooltips", true));
        EXPECT_EQ (stored.getValue ("midi_learn_mappings"), "[]"); // the other key stays
    }

    f.access.setTooltipsEnabled (true);
    f.access.saveSettings();
    EXPECT_TRUE (hasTooltipWindow (*f.editor));
    juce::PropertiesFile stored (Vyrn::getSettingsFileOptions());
    EXPECT_TRUE (stored.getBoolValue ("show_tooltips", false));
}

// A tip's rounded corners show the canvas beneath, not black squares: the editor's own tooltip
// window is drawn by the tooltip look-and-feel and is not opaque, so the editor paints under it;
// also the window made anew when tooltips are switched off and on again.
TEST (Editor, ItsTooltipWindowShowsTheCanvasInTheTipsCorners)
{
    SettingsCleanup cleanup;
    writeSettings ("1");
    EditorFixture f;

    // A tip over the synth page's artwork, clear of every widget.
    const R tip (560, 80, 80, 20);
    // A snapshot of the bare canvas where the tip will go, taken before any tip shows. Full alpha
    // confirms the editor paints an opaque canvas there.
    const auto canvas = f.editor->createComponentSnapshot (tip, true);
    ASSERT_EQ (canvas.getPixelAt (0, 0).getAlpha(), 255);

    // The second pass checks the window made anew by the off-and-on switch at the end of the first
    // pass.
    for (const char* window : { "built with the editor", "made again after switching tooltips off and on" })
    {
        SCOPED_TRACE (window);
        auto* tooltipWindow = f.access.tooltipWindow();
        ASSERT_NE (tooltipWindow, nullptr);
        EXPECT_EQ (&tooltipWindow->getLookAndFeel(), f.access.tooltipLookAndFeel());
        EXPECT_FALSE (tooltipWindow->isOpaque());

        // Placed over the tip rectangle so the editor's snapshot of that area includes the window.
        tooltipWindow->setBounds (tip);
        tooltipWindow->setVisible (true);
        const auto shown = f.editor->createComponentSnapshot (tip, true);
        // Hidden again so the window does not cover the canvas in the next pass.
        tooltipWindow->setVisible (false);

        // The corners: the canvas, at most lightly touched by the outline's rounded edge.
        for (const auto corner : { juce::Point<int> (0, 0), { 79, 0 }, { 0, 19 }, { 79, 19 } })
        {
            const auto pixel = shown.getPixelAt (corner.x, corner.y);
            const auto beneath = canvas.getPixelAt (corner.x, corner.y);
            EXPECT_EQ (pixel.getAlpha(), 255) << corner.toString();
            // A brightness within 0.25 of the bare canvas allows for the rounded outline's
            // antialiasing touching the corner pixel.
            EXPECT_LT (std::abs (pixel.getBrightness() - beneath.getBrightness()), 0.25f) << corner.toString();
        }
        // Inside: the tip's own face.
        EXPECT_EQ (shown.getPixelAt (40, 3), juce::Colour (0xfff5f1e6));

        // Switching off and on replaces the window, and the next pass checks the replacement.
        f.access.setTooltipsEnabled (false);
        f.access.setTooltipsEnabled (true);
    }
}

TEST (Editor, NeverWritesOverASettingsFileItCouldNotRead)
{
    SettingsCleanup cleanup;

    // Each case damages the settings file in its own way and returns the file's exact bytes for
    // comparison afterwards.
    struct Case
    {
        const char* damage;
        std::function<juce::MemoryBlock()> write;
    };
    const Case cases[] = {
        { "cut short",
          []
          {
              auto file = settingsFile();
              file.getParentDirectory().createDirectory();
              // The text stops inside an attribute value, so the XML never closes. The flags write
              // plain 8-bit text with no byte-order mark and newline line endings.
              file.replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"midi_learn_mappings\" val=\"[{&quot;cc&quot;:7",
                                    false, false, "\n");
              return settingsFileBytes();
          } },
        { "a stray byte before the XML", writeDamagedSettingsFile },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.damage);
        const auto damaged = c.write();

        EditorFixture f;
        EXPECT_TRUE (f.access.showTooltips()); // unreadable: tooltips on

        // Choosing the tooltips item turns tooltips off for the session, yet the damaged file's
        // bytes must stay exactly as written.
        f.access.chooseSettingsItem (Vyrn::SettingsMenu::showTooltipsItemId);
        EXPECT_FALSE (hasTooltipWindow (*f.editor)); // the choice holds for this session
        EXPECT_EQ (settingsFileBytes(), damaged);
    }
}

TEST (Editor, ConstructionWritesNoSettings)
{
    SettingsCleanup cleanup;
    writeSettings ("true");
    // The text is compared before and after, and the fixture is scoped so its destructor has
    // already run. A write during construction or destruction fails the test.
    const auto before = settingsFile().loadFileAsString();
    {
        EditorFixture f;
    }
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
}

TEST (Editor, RefreshTimersRunAtTheirPeriodsOnBothPages)
{
    EditorFixture f;
    const std::map<juce::String, int> periods {
        { "oscilloscope", 33 }, { "outputMeterLow", 33 }, { "outputMeterMid", 33 }, { "outputMeterHigh", 33 },
        { "heartbeat", 33 }, { "osc1WavetableViz", 33 }, { "osc2WavetableViz", 33 }, { "logoGlitch", 33 },
        { "chorusLfoView", 33 },
        { "delayTapsView", 66 }, { "midiLed", 66 }, { "voiceCountDisplay", 66 },
        { "reverbDecayView", 100 }, { "driveCurveView", 100 }, { "cpuBar", 100 }, { "abIndicator", 100 },
        { "presetNameDisplay", 100 }, { "osc1WtNameDisplay", 100 }, { "osc2WtNameDisplay", 100 },
        { "tempoDisplay", 200 },
    };

    // The same fixture is checked on the synth page and then after switching to the FX page, and
    // the periods must match on both.
    for (bool fxPage : { false, true })
    {
        if (fxPage)
            f.access.toggleFxPanel();

        int timers = 0;
        for (const auto& [name, component] : f.access.namedWidgets())
        {
            // Widgets are tested as juce::Timer by cast. Any named widget not in periods must be
            // either no timer or a stopped one.
            auto* timer = dynamic_cast<juce::Timer*> (component);
            const auto expected = periods.find (name);
            if (expected == periods.end())
            {
                EXPECT_TRUE (timer == nullptr || ! timer->isTimerRunning()) << name;
                continue;
            }
            ASSERT_NE (timer, nullptr) << name;
            EXPECT_TRUE (timer->isTimerRunning()) << name;
            // getTimerInterval is in milliseconds, so 33 gives about 30 refreshes a second and 200
            // gives five.
            EXPECT_EQ (timer->getTimerInterval(), expected->second) << name;
            ++timers;
        }
        // 20 is the number of entries in periods, so every listed widget was found by name with a
        // running timer.
        EXPECT_EQ (timers, 20);
    }
}

TEST (Editor, HeaderClicksReachTheirButtonsAndTheClickableDisplaysHaveActions)
{
    EditorFixture f;
    // getComponentAt finds nothing in an invisible component, so the editor is made visible as it
    // would be inside its window.
    f.editor->setVisible (true); // as in its window
    const std::pair<juce::Point<int>, const char*> clicks[] = {
        { { 745, 47 }, "abButton" }, // through the A/B indicator in front of it
        { { 380, 47 }, "prevPresetButton" },
        { { 655, 47 }, "nextPresetButton" },
        { { 795, 47 }, "initButton" },
        { { 848, 47 }, "saveButton" },
        { { 1164, 48 }, "fxButton" },
        { { 1214, 47 }, "settingsButton" },
        { { 500, 48 }, "presetNameDisplay" },
        { { 85, 183 }, "osc1SineButton" },
    };
    // Each point must hit the named widget itself, as the topmost component at that spot.
    for (const auto& [point, member] : clicks)
        EXPECT_EQ (f.editor->getComponentAt (point), f.access.widget (member)) << member;

    // With oscillator 1 in wavetable mode its arrows and name display take the clicks there.
    setParameter (*f.processor, "osc1_mode", 1.0f);
    // (205, 244) lies inside the next-table arrow at (199, 237, 13, 14), and the subtractive
    // widgets beneath are now hidden.
    EXPECT_EQ (f.editor->getComponentAt (juce::Point<int> (205, 244)), f.access.widget ("osc1WtNextButton"));
    EXPECT_EQ (f.editor->getComponentAt (juce::Point<int> (150, 244)), f.access.widget ("osc1WtNameDisplay"));

    // The preset and wavetable name displays must have an onClick handler, while the voice count
    // and tempo displays must have none.
    for (const char* clickable : { "presetNameDisplay", "osc1WtNameDisplay", "osc2WtNameDisplay" })
        EXPECT_TRUE (dynamic_cast<VyrnTextDisplay*> (f.access.widget (clickable))->onClick != nullptr) << clickable;
    for (const char* readOnly : { "voiceCountDisplay", "tempoDisplay" })
        EXPECT_TRUE (dynamic_cast<VyrnTextDisplay*> (f.access.widget (readOnly))->onClick == nullptr) << readOnly;
}
