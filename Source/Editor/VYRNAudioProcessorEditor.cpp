/*
 * Builds the synthesizer's fixed-size editor from the processor's parameter tree and shows it as
 * two pages, synth controls and FX controls, which share the header, master volume, voice section,
 * meters and logo. Each widget is created by a build function in the constructor, named through
 * namedWidgets and placed by EditorLayout under that name in resized. Each oscillator shows its
 * subtractive or its wavetable controls according to its mode parameter, which a
 * ParameterAttachment reports back, and the page flag together with the two stored modes decides
 * visibility and the painted backdrops. Displays, meters and the scope poll the processor through
 * small getters, while header actions open menus and dialogs through popups.
 */
#include "VYRNAudioProcessorEditor.h"

#include "AboutBox.h"
#include "EditorLayout.h"
#include "MidiLearnMenu.h"
#include "PresetFileDialogs.h"
#include "SettingsMenu.h"
#include "Widgets/ChoiceMenu.h"
#include "../Presets/EmbeddedResources.h"
#include "../Processor/ParameterLayout.h"
#include "../Processor/SettingsFileOptions.h"

namespace
{
// Shared by the text displays, toggles, LEDs and the three output meter segments.
const juce::Colour red (0xffff0000);
const juce::Colour green (0xff17e906);
const juce::Colour yellow (0xfffff200);

// The editor's fixed size in pixels; the backgrounds are drawn over this whole area and
// EditorLayout's bounds are set directly in editor coordinates.
constexpr int editorWidth = 1280;
constexpr int editorHeight = 853;
// Hover delay in milliseconds before a tooltip appears, given to each TooltipWindow that
// setTooltipsEnabled creates.
constexpr int tooltipDelayMs = 700;
// Key in the settings file, read once by readSettings and written by saveSettings whenever the
// menu item is toggled.
constexpr const char* showTooltipsKey = "show_tooltips";

// Returns an invalid image when the resource is not found, has no bytes or cannot be decoded, so
// every caller checks isValid before drawing.
juce::Image decodeResource (const char* resourceName)
{
    int size = 0;
    const auto* data = EmbeddedResources::findResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};

    // The last argument false makes the stream read the bytes where they lie instead of copying
    // them.
    juce::MemoryInputStream stream (data, (size_t) size, false);
    return juce::ImageFileFormat::loadFrom (stream);
}

// The widgets held by these members, as plain components.
template <typename... Widgets>
std::vector<juce::Component*> componentsOf (const std::unique_ptr<Widgets>&... widgets)
{
    // A member that has not been created yet gives nullptr here, so callers that dereference the
    // result pass only members already built.
    return { static_cast<juce::Component*> (widgets.get())... };
}

// A picture stretched into area. One of the area's own size is copied as it is, and only
// its part within the clip: the framework builds a clip mask over every line of a drawn
// picture, and the background is repainted under every widget that moves.
void drawStretched (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    // Only an image of exactly the area's size takes the copying path; e.g. a background as large
    // as the editor.
    if (picture.getWidth() == area.getWidth() && picture.getHeight() == area.getHeight())
    {
        // Subtracting the area's position turns the clip into picture coordinates: with the area
        // at (100, 50) and a visible rectangle at (120, 60) sized 30 by 20, the picture's part at
        // (20, 10) sized 30 by 20 is drawn at (120, 60).
        const auto visible = g.getClipBounds().getIntersection (area);
        if (! visible.isEmpty())
            g.drawImageAt (picture.getClippedImage (visible - area.getPosition()), visible.getX(), visible.getY());
    }
    else
    {
        // Any other size is scaled to fill the area exactly, without keeping the aspect ratio.
        g.drawImage (picture, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    }
}

// For example 2 gives "osc2_", the start of every parameter ID of that oscillator.
juce::String oscillatorPrefix (int number)
{
    return "osc" + juce::String (number) + "_";
}
}

//==============================================================================
std::vector<juce::Component*> VYRNAudioProcessorEditor::OscillatorWidgets::subtractivePage() const
{
    // Leaves out the mode lever, which stays visible in both modes; the list is used both to add
    // these widgets as children and to show or hide them together.
    return { sawButton.get(), squareButton.get(), triangleButton.get(), sineButton.get(), noiseButton.get(),
             pulseWidthKnob.get(), driftKnob.get(), unisonVoicesSelector.get(), unisonDetuneKnob.get(),
             unisonBlendKnob.get(), unisonSpreadKnob.get(), phaseResetLever.get(), octaveSelector.get(),
             semiSelector.get(), fineKnob.get(), levelKnob.get(), panKnob.get() };
}

std::vector<juce::Component*> VYRNAudioProcessorEditor::OscillatorWidgets::wavetablePage() const
{
    // The page shown instead of subtractivePage when the oscillator's mode is 1.
    return { wavetableViz.get(), wtPrevButton.get(), wtNextButton.get(), wtNameDisplay.get(), wtPositionKnob.get(),
             wtWarpAmountKnob.get(), wtOctaveSelector.get(), wtSemiSelector.get(), wtFineKnob.get(), wtLevelKnob.get(),
             warpOffButton.get(), warpBendButton.get(), warpSyncButton.get(), warpMirrorButton.get() };
}

// The returned fields are bound to the members of oscillator 1 or 2: the build functions assign
// through a copy of it and later code reads the osc1 and osc2 members directly, so both rely on
// this binding.
VYRNAudioProcessorEditor::OscillatorWidgets VYRNAudioProcessorEditor::oscillator (int number)
{
    // Any number other than 1 gives oscillator 2's widgets.
    if (number == 1)
        return { osc1ModeLever, osc1SawButton, osc1SquareButton, osc1TriangleButton, osc1SineButton, osc1NoiseButton,
                 osc1PulseWidthKnob, osc1DriftKnob, osc1UnisonVoicesSelector, osc1OctaveSelector, osc1SemiSelector,
                 osc1UnisonDetuneKnob, osc1UnisonBlendKnob, osc1UnisonSpreadKnob, osc1FineKnob, osc1LevelKnob,
                 osc1PanKnob, osc1PhaseResetLever, osc1WavetableViz, osc1WtPrevButton, osc1WtNextButton,
                 osc1WtNameDisplay, osc1WtPositionKnob, osc1WtWarpAmountKnob, osc1WtFineKnob, osc1WtLevelKnob,
                 osc1WtOctaveSelector, osc1WtSemiSelector, osc1WarpOffButton, osc1WarpBendButton,
                 osc1WarpSyncButton, osc1WarpMirrorButton };

    return { osc2ModeLever, osc2SawButton, osc2SquareButton, osc2TriangleButton, osc2SineButton, osc2NoiseButton,
             osc2PulseWidthKnob, osc2DriftKnob, osc2UnisonVoicesSelector, osc2OctaveSelector, osc2SemiSelector,
             osc2UnisonDetuneKnob, osc2UnisonBlendKnob, osc2UnisonSpreadKnob, osc2FineKnob, osc2LevelKnob,
             osc2PanKnob, osc2PhaseResetLever, osc2WavetableViz, osc2WtPrevButton, osc2WtNextButton,
             osc2WtNameDisplay, osc2WtPositionKnob, osc2WtWarpAmountKnob, osc2WtFineKnob, osc2WtLevelKnob,
             osc2WtOctaveSelector, osc2WtSemiSelector, osc2WarpOffButton, osc2WarpBendButton,
             osc2WarpSyncButton, osc2WarpMirrorButton };
}

//==============================================================================
VYRNAudioProcessorEditor::VYRNAudioProcessorEditor (VYRNAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), audioProcessor (owner)
{
    // Images load first, because the widgets built below take the addresses of these image
    // members.
    loadImages();

    // Every press on a child reaches the editor too: the right-click MIDI-learn menu relies on it.
    addMouseListener (this, true);

    masterVolumeKnob = std::make_unique<VyrnKnob> (audioProcessor.apvts, Vyrn::ParamIDs::master_volume, &knobIndicatorImage);
    addAndMakeVisible (*masterVolumeKnob);

    // Each call also adds its page and mode lever as children; the wavetable pages are added by
    // the loop below instead.
    buildSubtractiveControls (1);
    buildSubtractiveControls (2);

    buildWavetableControls (1);
    buildWavetableControls (2);
    for (int number : { 1, 2 })
        for (auto* widget : oscillator (number).wavetablePage())
            addAndMakeVisible (*widget);

    // Must come after both oscillators are built: the initial updates call the mode handlers,
    // which show and hide those widgets.
    buildModeAttachments();
    buildSubNoiseAndRing();
    buildFilter();
    buildEnvelopes();
    buildLfos();
    buildVoiceSection();
    buildMetersScopeAndLogo();
    buildModMatrix();
    buildFxPage();
    // The header is built last of the widgets because setFixedTooltips, called next, reaches into
    // the header, the scope, the FX views and both wavetable pages.
    buildHeader();
    setFixedTooltips();

    // Setting the size lays out every widget through resized and namedWidgets, so all of them must
    // exist by now.
    setSize (editorWidth, editorHeight);
    // Applies the page and oscillator mode visibility to the freshly built widgets.
    updateFxPanelVisibility();
    // Last, so that the tooltip window is attached to a complete, sized editor.
    readSettings();
}

VYRNAudioProcessorEditor::~VYRNAudioProcessorEditor() = default;

//==============================================================================
void VYRNAudioProcessorEditor::loadImages()
{
    // A missing resource leaves an invalid image: paint falls back to text for the backgrounds and
    // skips the oscillator backdrops.
    backgroundMainImage = decodeResource ("background_main_png");
    backgroundFxImage = decodeResource ("background_fx_png");
    knobIndicatorImage = decodeResource ("knob_indicator_png");
    knobIndicatorLargeImage = decodeResource ("knob_indicator_large_png");
    lever9oclockImage = decodeResource ("lever_9oclock_png");
    lever12oclockImage = decodeResource ("lever_12oclock_png");
    lever3oclockImage = decodeResource ("lever_3oclock_png");
    sliderThumbImage = decodeResource ("slider_thumb_png");
    triangleWavImage = decodeResource ("triangle_wav_png");
    rampDownWavImage = decodeResource ("ramp_down_wav_png");
    rampUpWavImage = decodeResource ("ramp_up_wav_png");
    squareWavImage = decodeResource ("square_wav_png");
    noiseWavImage = decodeResource ("noise_wav_png");
    snhWavImage = decodeResource ("snh_wav_png");
    osc1WtBGImage = decodeResource ("osc1WtBG_png");
    osc2WtBGImage = decodeResource ("osc2WtBG_png");
}

void VYRNAudioProcessorEditor::buildSubtractiveControls (int number)
{
    auto& tree = audioProcessor.apvts;
    const auto p = oscillatorPrefix (number);
    auto w = oscillator (number);

    // A two-position lever, so no middle picture; the envelope curve levers get a third one.
    w.modeLever = std::make_unique<VyrnLever> (tree, p + "mode", &lever9oclockImage, &lever3oclockImage, nullptr);
    // The five buttons share one choice parameter, each bound to one of its indices 0 to 4.
    w.sawButton = std::make_unique<VyrnChoiceButton> (tree, p + "waveform", 0);
    w.squareButton = std::make_unique<VyrnChoiceButton> (tree, p + "waveform", 1);
    w.triangleButton = std::make_unique<VyrnChoiceButton> (tree, p + "waveform", 2);
    w.sineButton = std::make_unique<VyrnChoiceButton> (tree, p + "waveform", 3);
    w.noiseButton = std::make_unique<VyrnChoiceButton> (tree, p + "waveform", 4);
    w.pulseWidthKnob = std::make_unique<VyrnKnob> (tree, p + "pulse_width", &knobIndicatorImage);
    w.driftKnob = std::make_unique<VyrnKnob> (tree, p + "drift", &knobIndicatorImage);
    // No text function: unlike the LFO and delay sync selectors, which use syncDivisionText.
    w.unisonVoicesSelector = std::make_unique<VyrnStepSelector> (tree, p + "unison_voices", nullptr);
    w.unisonDetuneKnob = std::make_unique<VyrnKnob> (tree, p + "unison_detune", &knobIndicatorImage);
    w.unisonBlendKnob = std::make_unique<VyrnKnob> (tree, p + "unison_blend", &knobIndicatorImage);
    w.unisonSpreadKnob = std::make_unique<VyrnKnob> (tree, p + "unison_spread", &knobIndicatorImage);
    w.phaseResetLever = std::make_unique<VyrnLever> (tree, p + "unison_phase", &lever9oclockImage, &lever3oclockImage, nullptr);
    w.octaveSelector = std::make_unique<VyrnStepSelector> (tree, p + "octave", nullptr);
    w.semiSelector = std::make_unique<VyrnStepSelector> (tree, p + "semi", nullptr);
    w.fineKnob = std::make_unique<VyrnKnob> (tree, p + "fine", &knobIndicatorImage);
    w.levelKnob = std::make_unique<VyrnKnob> (tree, p + "level", &knobIndicatorLargeImage);
    w.panKnob = std::make_unique<VyrnKnob> (tree, p + "pan", &knobIndicatorImage);

    // The mode lever is added on its own because subtractivePage leaves it out.
    addAndMakeVisible (*w.modeLever);
    for (auto* widget : w.subtractivePage())
        addAndMakeVisible (*widget);
}

void VYRNAudioProcessorEditor::buildWavetableControls (int number)
{
    auto& tree = audioProcessor.apvts;
    const auto p = oscillatorPrefix (number);
    // Captured by value in the lambdas below, so each oscillator's buttons and display act on its
    // own table parameter.
    const auto tableID = p + "wt_table";
    auto w = oscillator (number);

    w.wavetableViz = std::make_unique<VyrnWavetableViz> (tree, audioProcessor.wavetableBank, tableID, p + "wt_position");
    w.wtPrevButton = std::make_unique<VyrnActionButton> ([this, tableID] { stepWavetable (tableID, -1); });
    w.wtNextButton = std::make_unique<VyrnActionButton> ([this, tableID] { stepWavetable (tableID, +1); });
    // The display reads the table name each time it refreshes, through getWavetableName.
    w.wtNameDisplay = std::make_unique<VyrnTextDisplay> ([this, tableID] { return getWavetableName (tableID); }, red, 11.0f, 10);
    // The raw display pointer is stored in the display's own click handler, so it lives no longer
    // than the display itself.
    w.wtNameDisplay->onClick = [this, tableID, display = w.wtNameDisplay.get()] { showWavetableMenu (tableID, *display); };
    w.wtPositionKnob = std::make_unique<VyrnKnob> (tree, p + "wt_position", &knobIndicatorLargeImage);
    w.wtWarpAmountKnob = std::make_unique<VyrnKnob> (tree, p + "wt_warp_amount", &knobIndicatorImage);
    // These use the same octave, semi, fine and level parameter IDs as the subtractive page, so
    // both pages show and change the same tuning and level.
    w.wtOctaveSelector = std::make_unique<VyrnStepSelector> (tree, p + "octave", nullptr);
    w.wtSemiSelector = std::make_unique<VyrnStepSelector> (tree, p + "semi", nullptr);
    w.wtFineKnob = std::make_unique<VyrnKnob> (tree, p + "fine", &knobIndicatorImage);
    w.wtLevelKnob = std::make_unique<VyrnKnob> (tree, p + "level", &knobIndicatorImage);
    w.warpOffButton = std::make_unique<VyrnChoiceButton> (tree, p + "wt_warp_mode", 0);
    w.warpBendButton = std::make_unique<VyrnChoiceButton> (tree, p + "wt_warp_mode", 1);
    w.warpSyncButton = std::make_unique<VyrnChoiceButton> (tree, p + "wt_warp_mode", 2);
    // Not added as children here; the constructor adds both wavetable pages after this call.
    w.warpMirrorButton = std::make_unique<VyrnChoiceButton> (tree, p + "wt_warp_mode", 3);
}

void VYRNAudioProcessorEditor::buildModeAttachments()
{
    auto& tree = audioProcessor.apvts;
    // The callback gets the parameter's real value and runs on the message thread, also when the
    // change comes from the audio thread or the host.
    osc1ModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *tree.getParameter (Vyrn::ParamIDs::osc1_mode), [this] (float value) { onOsc1ModeChanged (value); }, nullptr);
    osc2ModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *tree.getParameter (Vyrn::ParamIDs::osc2_mode), [this] (float value) { onOsc2ModeChanged (value); }, nullptr);

    // Pushes the current values once, so osc1Mode, osc2Mode and the visible pages match the state
    // the editor opens on.
    osc1ModeAttachment->sendInitialUpdate();
    osc2ModeAttachment->sendInitialUpdate();
}

void VYRNAudioProcessorEditor::buildSubNoiseAndRing()
{
    auto& tree = audioProcessor.apvts;
    namespace ID = Vyrn::ParamIDs;

    // The sub oscillator's three shape buttons share one choice parameter, at indices 0 to 2.
    subSineButton = std::make_unique<VyrnChoiceButton> (tree, ID::sub_waveform, 0);
    subTriangleButton = std::make_unique<VyrnChoiceButton> (tree, ID::sub_waveform, 1);
    subSquareButton = std::make_unique<VyrnChoiceButton> (tree, ID::sub_waveform, 2);
    subOctaveSelector = std::make_unique<VyrnStepSelector> (tree, ID::sub_octave, nullptr);
    subLevelKnob = std::make_unique<VyrnKnob> (tree, ID::sub_level, &knobIndicatorImage);
    for (auto* widget : componentsOf (subSineButton, subTriangleButton, subSquareButton, subOctaveSelector,
                                      subLevelKnob))
        addAndMakeVisible (*widget);

    // The noise colour buttons likewise share noise_color, at indices 0 to 2.
    noiseWhiteButton = std::make_unique<VyrnChoiceButton> (tree, ID::noise_color, 0);
    noisePinkButton = std::make_unique<VyrnChoiceButton> (tree, ID::noise_color, 1);
    noiseFilteredButton = std::make_unique<VyrnChoiceButton> (tree, ID::noise_color, 2);
    noiseFilterKnob = std::make_unique<VyrnKnob> (tree, ID::noise_filter, &knobIndicatorImage);
    noiseLevelKnob = std::make_unique<VyrnKnob> (tree, ID::noise_level, &knobIndicatorImage);
    for (auto* widget : componentsOf (noiseWhiteButton, noisePinkButton, noiseFilteredButton, noiseFilterKnob,
                                      noiseLevelKnob))
        addAndMakeVisible (*widget);

    ringEnabledLed = std::make_unique<VyrnLed> (tree, ID::ring_enabled, red);
    ringLevelKnob = std::make_unique<VyrnKnob> (tree, ID::ring_level, &knobIndicatorImage);
    addAndMakeVisible (*ringEnabledLed);
    addAndMakeVisible (*ringLevelKnob);
}

void VYRNAudioProcessorEditor::buildFilter()
{
    auto& tree = audioProcessor.apvts;
    namespace ID = Vyrn::ParamIDs;

    filterTypeDropdown = std::make_unique<VyrnDropdown> (tree, ID::filter_type, juce::StringArray { "LP12", "LP24", "HP", "BP", "Notch" });
    filterCutoffKnob = std::make_unique<VyrnKnob> (tree, ID::filter_cutoff, &knobIndicatorLargeImage);
    filterResonanceKnob = std::make_unique<VyrnKnob> (tree, ID::filter_resonance, &knobIndicatorImage);
    filterDriveKnob = std::make_unique<VyrnKnob> (tree, ID::filter_drive, &knobIndicatorImage);
    filterKeyTrackKnob = std::make_unique<VyrnKnob> (tree, ID::filter_key_track, &knobIndicatorImage);
    filterEnvAmountKnob = std::make_unique<VyrnKnob> (tree, ID::filter_env_amount, &knobIndicatorImage);
    filterVelEnvKnob = std::make_unique<VyrnKnob> (tree, ID::filter_vel_env, &knobIndicatorImage);

    for (auto* widget : componentsOf (filterTypeDropdown, filterCutoffKnob, filterResonanceKnob, filterDriveKnob,
                                      filterKeyTrackKnob, filterEnvAmountKnob, filterVelEnvKnob))
        addAndMakeVisible (*widget);
}

void VYRNAudioProcessorEditor::buildEnvelopes()
{
    auto& tree = audioProcessor.apvts;

    // Holds references to the editor's members, so that one loop body can build all three
    // envelopes.
    struct Envelope
    {
        const char* prefix;
        std::unique_ptr<VyrnSlider>& attack;
        std::unique_ptr<VyrnSlider>& decay;
        std::unique_ptr<VyrnSlider>& sustain;
        std::unique_ptr<VyrnSlider>& release;
        std::unique_ptr<VyrnKnob>& velocity;
        std::unique_ptr<VyrnLever>& curve;
    };

    // Each Envelope is copied out of the list, but its reference fields still name the editor's
    // members, so the assignments below land on them.
    for (auto envelope : { Envelope { "amp_", ampAttackSlider, ampDecaySlider, ampSustainSlider, ampReleaseSlider, ampVelocityKnob, ampCurveLever },
                           Envelope { "filterEnv_", filterEnvAttackSlider, filterEnvDecaySlider, filterEnvSustainSlider,
                                      filterEnvReleaseSlider, filterEnvVelocityKnob, filterEnvCurveLever },
                           Envelope { "modEnv_", modEnvAttackSlider, modEnvDecaySlider, modEnvSustainSlider,
                                      modEnvReleaseSlider, modEnvVelocityKnob, modEnvCurveLever } })
    {
        // The prefix and a name make the parameter ID, e.g. "amp_" and "attack" give "amp_attack".
        const juce::String p (envelope.prefix);
        envelope.attack = std::make_unique<VyrnSlider> (tree, p + "attack", &sliderThumbImage);
        envelope.decay = std::make_unique<VyrnSlider> (tree, p + "decay", &sliderThumbImage);
        envelope.sustain = std::make_unique<VyrnSlider> (tree, p + "sustain", &sliderThumbImage);
        envelope.release = std::make_unique<VyrnSlider> (tree, p + "release", &sliderThumbImage);
        envelope.velocity = std::make_unique<VyrnKnob> (tree, p + "velocity", &knobIndicatorImage);
        // A three-position lever, with the 12 o'clock picture for its middle state.
        envelope.curve = std::make_unique<VyrnLever> (tree, p + "curve", &lever9oclockImage, &lever3oclockImage, &lever12oclockImage);

        for (auto* widget : componentsOf (envelope.attack, envelope.decay, envelope.sustain, envelope.release,
                                          envelope.velocity, envelope.curve))
            addAndMakeVisible (*widget);
    }
}

void VYRNAudioProcessorEditor::buildLfos()
{
    auto& tree = audioProcessor.apvts;

    struct Lfo
    {
        const char* prefix;
        std::unique_ptr<VyrnWaveDropdown>& shape;
        std::unique_ptr<VyrnKnob>& rate;
        std::unique_ptr<VyrnKnob>& phase;
        std::unique_ptr<VyrnKnob>& amount;
        std::unique_ptr<VyrnKnob>& fadeIn;
        std::unique_ptr<VyrnToggleButton>& sync;
        std::unique_ptr<VyrnToggleButton>& retrigger;
        std::unique_ptr<VyrnStepSelector>& rateSync;
    };

    // Seven names and seven pictures matched by index; Sine has no picture.
    const juce::StringArray shapeNames { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Random" };
    const std::vector<const juce::Image*> shapePictures { nullptr, &triangleWavImage, &rampUpWavImage, &rampDownWavImage,
                                                          &squareWavImage, &snhWavImage, &noiseWavImage };

    for (auto lfo : { Lfo { "lfo1_", lfo1ShapeDropdown, lfo1RateKnob, lfo1PhaseKnob, lfo1AmountKnob, lfo1FadeInKnob,
                            lfo1SyncToggle, lfo1RetriggerToggle, lfo1RateSyncSelector },
                      Lfo { "lfo2_", lfo2ShapeDropdown, lfo2RateKnob, lfo2PhaseKnob, lfo2AmountKnob, lfo2FadeInKnob,
                            lfo2SyncToggle, lfo2RetriggerToggle, lfo2RateSyncSelector } })
    {
        const juce::String p (lfo.prefix);
        lfo.shape = std::make_unique<VyrnWaveDropdown> (tree, p + "shape", shapeNames, shapePictures);
        lfo.rate = std::make_unique<VyrnKnob> (tree, p + "rate_free", &knobIndicatorImage);
        lfo.phase = std::make_unique<VyrnKnob> (tree, p + "phase", &knobIndicatorImage);
        lfo.amount = std::make_unique<VyrnKnob> (tree, p + "amount", &knobIndicatorImage);
        lfo.fadeIn = std::make_unique<VyrnKnob> (tree, p + "fade_in", &knobIndicatorImage);
        // The same arguments as the FX bypass toggles and the voice mode toggle; only the glide
        // toggle is given other ones.
        lfo.sync = std::make_unique<VyrnToggleButton> (tree, p + "sync_enabled", red, 0.5f, 0.0f, 1.0f);
        lfo.retrigger = std::make_unique<VyrnToggleButton> (tree, p + "retrigger", red, 0.5f, 0.0f, 1.0f);
        // The tempo-synced rate shows note divisions through syncDivisionText rather than numbers.
        lfo.rateSync = std::make_unique<VyrnStepSelector> (tree, p + "rate_sync", &VYRNAudioProcessorEditor::syncDivisionText);
    }

    // Added in one pass after both LFOs exist, LFO 1's widgets first.
    for (auto* widget : componentsOf (lfo1ShapeDropdown, lfo1RateKnob, lfo1PhaseKnob, lfo1AmountKnob, lfo1FadeInKnob,
                                      lfo1SyncToggle, lfo1RetriggerToggle, lfo1RateSyncSelector, lfo2ShapeDropdown,
                                      lfo2RateKnob, lfo2PhaseKnob, lfo2AmountKnob, lfo2FadeInKnob, lfo2SyncToggle,
                                      lfo2RetriggerToggle, lfo2RateSyncSelector))
        addAndMakeVisible (*widget);
}

void VYRNAudioProcessorEditor::buildVoiceSection()
{
    auto& tree = audioProcessor.apvts;
    namespace ID = Vyrn::ParamIDs;

    voiceModeToggle = std::make_unique<VyrnToggleButton> (tree, ID::voice_mode, red, 0.5f, 0.0f, 1.0f);
    voiceCountSelector = std::make_unique<VyrnStepSelector> (tree, ID::voice_count, nullptr);
    // Bound to glide_time with its own argument set, unlike the other toggles in the editor.
    glideToggle = std::make_unique<VyrnToggleButton> (tree, ID::glide_time, red, 0.05f, 0.0f, 0.1f);
    pitchBendRangeSelector = std::make_unique<VyrnStepSelector> (tree, ID::pitch_bend_range, nullptr);

    addAndMakeVisible (*voiceModeToggle);
    addAndMakeVisible (*voiceCountSelector);
    addAndMakeVisible (*glideToggle);
    addAndMakeVisible (*pitchBendRangeSelector);
}

void VYRNAudioProcessorEditor::buildMetersScopeAndLogo()
{
    // One level function feeds all three meter segments; the header heartbeat uses the same
    // getter.
    const auto level = [this] { return getOutputLevel(); };
    // The three segments take adjoining value pairs, each ending where the next begins, in green,
    // yellow and red.
    outputMeterLow = std::make_unique<VyrnMeter> (level, -30.0f, -3.0f, green);
    outputMeterMid = std::make_unique<VyrnMeter> (level, -3.0f, 0.0f, yellow);
    outputMeterHigh = std::make_unique<VyrnMeter> (level, 0.0f, 6.0f, red);
    addAndMakeVisible (*outputMeterLow);
    addAndMakeVisible (*outputMeterMid);
    addAndMakeVisible (*outputMeterHigh);

    // The scope pulls the write position and samples on its own; getScopeSample wraps any index it
    // is given into the buffer.
    oscilloscope = std::make_unique<VyrnOscilloscope> ([this] { return getScopeWriteIndex(); },
                                                       [this] (int index) { return getScopeSample (index); });
    addAndMakeVisible (*oscilloscope);

    logoGlitch = std::make_unique<VyrnLogoGlitch>();
    addAndMakeVisible (*logoGlitch);
}

void VYRNAudioProcessorEditor::buildModMatrix()
{
    auto& tree = audioProcessor.apvts;
    const auto sourceNames = Vyrn::modSourceChoices();
    const auto destinationNames = Vyrn::modDestinationChoices();

    // Slots count from 1, as the ID helpers take them; the arrays store slot 1 at index 0.
    for (int slot = 1; slot <= Vyrn::numModSlots; ++slot)
    {
        auto& source = modSources[(size_t) slot - 1];
        auto& destination = modDests[(size_t) slot - 1];

        source = std::make_unique<VyrnModSource> (tree, Vyrn::ParamIDs::modSlotSource (slot), sourceNames, "SOURCE");
        destination = std::make_unique<VyrnModDest> (tree, Vyrn::ParamIDs::modSlotDest (slot), Vyrn::ParamIDs::modSlotAmount (slot),
                                                     destinationNames, "DESTINATION");
        // Uses the main background, which loadImages has already decoded by the time the
        // constructor gets here.
        destination->setHighlightImage (backgroundMainImage, green);

        addAndMakeVisible (*source);
        addAndMakeVisible (*destination);
    }
}

void VYRNAudioProcessorEditor::buildFxPage()
{
    auto& tree = audioProcessor.apvts;
    namespace ID = Vyrn::ParamIDs;
    // The helpers capture the tree and the image members by reference and are used only inside
    // this function.
    const auto smallKnob = [&] (const char* id) { return std::make_unique<VyrnKnob> (tree, id, &knobIndicatorImage); };
    const auto largeKnob = [&] (const char* id) { return std::make_unique<VyrnKnob> (tree, id, &knobIndicatorLargeImage); };
    const auto bypassToggle = [&] (const char* id) { return std::make_unique<VyrnToggleButton> (tree, id, red, 0.5f, 0.0f, 1.0f); };
    const auto twoWayLever = [&] (const char* id)
    {
        return std::make_unique<VyrnLever> (tree, id, &lever9oclockImage, &lever3oclockImage, nullptr);
    };

    reverbBypassToggle = bypassToggle (ID::reverb_bypass);
    reverbPredelayKnob = smallKnob (ID::reverb_predelay);
    reverbDampingKnob = smallKnob (ID::reverb_damping);
    reverbWidthKnob = smallKnob (ID::reverb_width);
    reverbMixKnob = smallKnob (ID::reverb_mix);
    reverbSizeKnob = largeKnob (ID::reverb_size);
    reverbDecayView = std::make_unique<VyrnReverbDecay> (tree);

    chorusBypassToggle = bypassToggle (ID::chorus_bypass);
    chorusRateKnob = smallKnob (ID::chorus_rate);
    chorusVoicesSelector = std::make_unique<VyrnStepSelector> (tree, ID::chorus_voices, nullptr);
    chorusSpreadKnob = smallKnob (ID::chorus_spread);
    chorusMixKnob = smallKnob (ID::chorus_mix);
    chorusDepthKnob = largeKnob (ID::chorus_depth);
    chorusLfoView = std::make_unique<VyrnChorusLFOVis> (tree);

    delayBypassToggle = bypassToggle (ID::delay_bypass);
    delayTimeLKnob = smallKnob (ID::delay_time_l);
    delayTimeRKnob = smallKnob (ID::delay_time_r);
    delaySyncLever = twoWayLever (ID::delay_sync);
    // Only the left sync rate has a selector; each value it writes is copied to the right channel
    // by followDelaySyncRate.
    delaySyncRateSelector = std::make_unique<VyrnStepSelector> (tree, ID::delay_sync_rate_l, &VYRNAudioProcessorEditor::syncDivisionText);
    delaySyncRateSelector->onValueWritten = [this] { followDelaySyncRate(); };
    delayToneKnob = smallKnob (ID::delay_tone);
    delayPingPongLever = twoWayLever (ID::delay_ping_pong);
    delayMixKnob = smallKnob (ID::delay_mix);
    delayFeedbackKnob = largeKnob (ID::delay_feedback);
    delayTapsView = std::make_unique<VyrnDelayTaps> (tree);

    driveBypassToggle = bypassToggle (ID::drive_bypass);
    driveTypeSelector = std::make_unique<VyrnStepSelector> (tree, ID::drive_type, nullptr);
    driveToneKnob = smallKnob (ID::drive_tone);
    driveOutputKnob = smallKnob (ID::drive_output);
    driveMixKnob = smallKnob (ID::drive_mix);
    driveAmountKnob = largeKnob (ID::drive_amount);
    driveCurveView = std::make_unique<VyrnDriveCurve> (tree);

    // All FX widgets start visible; updateFxPanelVisibility in the constructor hides them while
    // the synth page is shown.
    for (auto* widget : fxPageWidgets())
        addAndMakeVisible (*widget);
}

void VYRNAudioProcessorEditor::buildHeader()
{
    prevPresetButton = std::make_unique<VyrnActionButton> ([this] { onPreviousPreset(); });
    nextPresetButton = std::make_unique<VyrnActionButton> ([this] { onNextPreset(); });
    initButton = std::make_unique<VyrnActionButton> ([this] { onInitPatch(); });
    saveButton = std::make_unique<VyrnActionButton> ([this] { onSavePreset(); });

    // Both snapshots start as the state when the editor opened; copying a tree shares it, so B
    // refers to A's tree until a swap replaces one of them.
    snapshotA = audioProcessor.apvts.copyState();
    snapshotB = snapshotA;

    abButton = std::make_unique<VyrnActionButton> ([this] { onSwapSnapshots(); });
    fxButton = std::make_unique<VyrnActionButton> ([this] { onToggleFxPanel(); });
    settingsButton = std::make_unique<VyrnActionButton> ([this] { showSettingsMenu(); });

    // Clicking the preset name opens the preset browser below it.
    presetNameDisplay = std::make_unique<VyrnTextDisplay> ([this] { return getPresetNameText(); }, red, 17.0f, 10);
    presetNameDisplay->onClick = [this] { showPresetMenu(); };
    voiceCountDisplay = std::make_unique<VyrnTextDisplay> ([this] { return getVoiceCountText(); }, red, 12.0f, 15);
    tempoDisplay = std::make_unique<VyrnTextDisplay> ([this] { return getTempoText(); }, green, 12.0f, 5);
    midiLed = std::make_unique<VyrnMidiLed> ([this] { return getMidiActivity(); });
    cpuBar = std::make_unique<VyrnCpuBar> ([this] { return getCpuLoad(); });
    heartbeat = std::make_unique<VyrnHeartbeat> ([this] { return getOutputLevel(); });
    abIndicator = std::make_unique<VyrnABIndicator> ([this] { return isSnapshotAActive(); });

    for (auto* widget : componentsOf (prevPresetButton, nextPresetButton, initButton, saveButton, abButton, fxButton,
                                      settingsButton, presetNameDisplay, midiLed, voiceCountDisplay, cpuBar,
                                      tempoDisplay, heartbeat, abIndicator))
        addAndMakeVisible (*widget);
}

void VYRNAudioProcessorEditor::setFixedTooltips()
{
    // Every widget named here must already be built, which the constructor's order guarantees.
    prevPresetButton->setTooltip ("Previous preset");
    nextPresetButton->setTooltip ("Next preset");
    initButton->setTooltip ("Initialise patch (reset to default)");
    saveButton->setTooltip ("Save current patch as a preset");
    abButton->setTooltip ("Swap between A and B snapshots");
    fxButton->setTooltip ("Toggle FX panel");
    settingsButton->setTooltip ("Settings / About");
    presetNameDisplay->setTooltip ("Current preset - click for browser");
    midiLed->setTooltip ("MIDI activity indicator");
    voiceCountDisplay->setTooltip ("Active voice count");
    tempoDisplay->setTooltip ("Tempo (from host)");
    cpuBar->setTooltip ("CPU load");
    heartbeat->setTooltip ("Output level");
    abIndicator->setTooltip ("Active snapshot indicator (A or B)");
    oscilloscope->setTooltip ("Live audio oscilloscope");
    reverbDecayView->setTooltip ("Reverb decay shape (size + damping)");
    chorusLfoView->setTooltip ("Chorus LFO motion");
    delayTapsView->setTooltip ("Delay taps L (top) / R (bottom) with feedback decay");
    driveCurveView->setTooltip ("Drive transfer curve for the selected type");

    for (int number : { 1, 2 })
    {
        // Each oscillator's wavetable widgets get its number in their tooltips, e.g. "Previous
        // wavetable (OSC 2)".
        auto w = oscillator (number);
        const auto osc = "OSC " + juce::String (number);
        w.wavetableViz->setTooltip (osc + " wavetable scroll display");
        w.wtPrevButton->setTooltip ("Previous wavetable (" + osc + ")");
        w.wtNextButton->setTooltip ("Next wavetable (" + osc + ")");
        w.wtNameDisplay->setTooltip (osc + " current wavetable - click for browser");
    }
}

void VYRNAudioProcessorEditor::readSettings()
{
    // Opened for this one read and closed again; nothing is written.
    juce::PropertiesFile settings (Vyrn::getSettingsFileOptions());

    // Read as a bool, so that a hand-edited "true" counts as on as well as a stored 1.
    bool enabled = true;
    // Without the key, tooltips stay on by default.
    if (settings.containsKey (showTooltipsKey))
        enabled = static_cast<bool> (juce::var (settings.getValue (showTooltipsKey)));

    showTooltips = enabled;
    setTooltipsEnabled (enabled);
}

//==============================================================================
void VYRNAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The FX page has its own background; the oscillator backdrops below are drawn only on the
    // synth page.
    const auto& background = fxPanelVisible ? backgroundFxImage : backgroundMainImage;
    const auto area = getLocalBounds();

    if (background.isValid())
    {
        drawStretched (g, background, area);
    }
    else
    {
        // Opaque black, so the editor still covers its whole area when the background cannot be
        // shown.
        g.fillAll (juce::Colour (0xff000000));
        g.setColour (red);
        g.setFont (juce::Font (16.0f));
        g.drawText (getBackgroundFailureText(), area, juce::Justification::centred, true);
    }

    if (fxPanelVisible)
        return;

    // Mode 1 is the wavetable mode; its backdrop goes into EditorLayout's area for that
    // oscillator.
    if (osc1Mode == 1 && osc1WtBGImage.isValid())
        drawStretched (g, osc1WtBGImage, Vyrn::EditorLayout::osc1Backdrop());

    if (osc2Mode == 1 && osc2WtBGImage.isValid())
        drawStretched (g, osc2WtBGImage, Vyrn::EditorLayout::osc2Backdrop());
}

juce::String VYRNAudioProcessorEditor::getBackgroundFailureText()
{
    // The dash is an em dash: built from UTF-8, never from a narrow literal.
    return juce::String (juce::CharPointer_UTF8 ("Background failed to load \xe2\x80\x94 embedded asset missing"));
}

void VYRNAudioProcessorEditor::resized()
{
    // Each widget's bounds are looked up by its member name, so renaming a member needs the
    // matching name in EditorLayout.
    for (const auto& [name, component] : namedWidgets())
        component->setBounds (Vyrn::EditorLayout::boundsOf (name));
}

std::vector<std::pair<juce::String, juce::Component*>> VYRNAudioProcessorEditor::namedWidgets()
{
   // The member name is turned into a string: VYRN_NAMED (cpuBar) gives { "cpuBar", cpuBar.get()
   // }.
   #define VYRN_NAMED(member) { #member, member.get() }
    std::vector<std::pair<juce::String, juce::Component*>> widgets {
        VYRN_NAMED (masterVolumeKnob),
        VYRN_NAMED (osc1ModeLever), VYRN_NAMED (osc1SawButton), VYRN_NAMED (osc1SquareButton), VYRN_NAMED (osc1TriangleButton),
        VYRN_NAMED (osc1SineButton), VYRN_NAMED (osc1NoiseButton), VYRN_NAMED (osc1PulseWidthKnob), VYRN_NAMED (osc1DriftKnob),
        VYRN_NAMED (osc1UnisonVoicesSelector), VYRN_NAMED (osc1OctaveSelector), VYRN_NAMED (osc1SemiSelector),
        VYRN_NAMED (osc1UnisonDetuneKnob), VYRN_NAMED (osc1UnisonBlendKnob), VYRN_NAMED (osc1UnisonSpreadKnob),
        VYRN_NAMED (osc1FineKnob), VYRN_NAMED (osc1LevelKnob), VYRN_NAMED (osc1PanKnob), VYRN_NAMED (osc1PhaseResetLever),
        VYRN_NAMED (osc1WavetableViz), VYRN_NAMED (osc1WtPrevButton), VYRN_NAMED (osc1WtNextButton), VYRN_NAMED (osc1WtNameDisplay),
        VYRN_NAMED (osc1WtPositionKnob), VYRN_NAMED (osc1WtWarpAmountKnob), VYRN_NAMED (osc1WtFineKnob), VYRN_NAMED (osc1WtLevelKnob),
        VYRN_NAMED (osc1WtOctaveSelector), VYRN_NAMED (osc1WtSemiSelector), VYRN_NAMED (osc1WarpOffButton),
        VYRN_NAMED (osc1WarpBendButton), VYRN_NAMED (osc1WarpSyncButton), VYRN_NAMED (osc1WarpMirrorButton),
        VYRN_NAMED (osc2ModeLever), VYRN_NAMED (osc2SawButton), VYRN_NAMED (osc2SquareButton), VYRN_NAMED (osc2TriangleButton),
        VYRN_NAMED (osc2SineButton), VYRN_NAMED (osc2NoiseButton), VYRN_NAMED (osc2PulseWidthKnob), VYRN_NAMED (osc2DriftKnob),
        VYRN_NAMED (osc2UnisonVoicesSelector), VYRN_NAMED (osc2OctaveSelector), VYRN_NAMED (osc2SemiSelector),
        VYRN_NAMED (osc2UnisonDetuneKnob), VYRN_NAMED (osc2UnisonBlendKnob), VYRN_NAMED (osc2UnisonSpreadKnob),
        VYRN_NAMED (osc2FineKnob), VYRN_NAMED (osc2LevelKnob), VYRN_NAMED (osc2PanKnob), VYRN_NAMED (osc2PhaseResetLever),
        VYRN_NAMED (osc2WavetableViz), VYRN_NAMED (osc2WtPrevButton), VYRN_NAMED (osc2WtNextButton), VYRN_NAMED (osc2WtNameDisplay),
        VYRN_NAMED (osc2WtPositionKnob), VYRN_NAMED (osc2WtWarpAmountKnob), VYRN_NAMED (osc2WtFineKnob), VYRN_NAMED (osc2WtLevelKnob),
        VYRN_NAMED (osc2WtOctaveSelector), VYRN_NAMED (osc2WtSemiSelector), VYRN_NAMED (osc2WarpOffButton),
        VYRN_NAMED (osc2WarpBendButton), VYRN_NAMED (osc2WarpSyncButton), VYRN_NAMED (osc2WarpMirrorButton),
        VYRN_NAMED (subSineButton), VYRN_NAMED (subTriangleButton), VYRN_NAMED (subSquareButton), VYRN_NAMED (subOctaveSelector),
        VYRN_NAMED (subLevelKnob), VYRN_NAMED (noiseWhiteButton), VYRN_NAMED (noisePinkButton), VYRN_NAMED (noiseFilteredButton),
        VYRN_NAMED (noiseFilterKnob), VYRN_NAMED (noiseLevelKnob), VYRN_NAMED (ringEnabledLed), VYRN_NAMED (ringLevelKnob),
        VYRN_NAMED (filterTypeDropdown), VYRN_NAMED (filterCutoffKnob), VYRN_NAMED (filterResonanceKnob), VYRN_NAMED (filterDriveKnob),
        VYRN_NAMED (filterKeyTrackKnob), VYRN_NAMED (filterEnvAmountKnob), VYRN_NAMED (filterVelEnvKnob),
        VYRN_NAMED (ampAttackSlider), VYRN_NAMED (ampDecaySlider), VYRN_NAMED (ampSustainSlider), VYRN_NAMED (ampReleaseSlider),
        VYRN_NAMED (ampVelocityKnob), VYRN_NAMED (ampCurveLever),
        VYRN_NAMED (filterEnvAttackSlider), VYRN_NAMED (filterEnvDecaySlider), VYRN_NAMED (filterEnvSustainSlider),
        VYRN_NAMED (filterEnvReleaseSlider), VYRN_NAMED (filterEnvVelocityKnob), VYRN_NAMED (filterEnvCurveLever),
        VYRN_NAMED (modEnvAttackSlider), VYRN_NAMED (modEnvDecaySlider), VYRN_NAMED (modEnvSustainSlider),
        VYRN_NAMED (modEnvReleaseSlider), VYRN_NAMED (modEnvVelocityKnob), VYRN_NAMED (modEnvCurveLever),
        VYRN_NAMED (lfo1ShapeDropdown), VYRN_NAMED (lfo1RateKnob), VYRN_NAMED (lfo1PhaseKnob), VYRN_NAMED (lfo1AmountKnob),
        VYRN_NAMED (lfo1FadeInKnob), VYRN_NAMED (lfo1SyncToggle), VYRN_NAMED (lfo1RetriggerToggle), VYRN_NAMED (lfo1RateSyncSelector),
        VYRN_NAMED (lfo2ShapeDropdown), VYRN_NAMED (lfo2RateKnob), VYRN_NAMED (lfo2PhaseKnob), VYRN_NAMED (lfo2AmountKnob),
        VYRN_NAMED (lfo2FadeInKnob), VYRN_NAMED (lfo2SyncToggle), VYRN_NAMED (lfo2RetriggerToggle), VYRN_NAMED (lfo2RateSyncSelector),
        VYRN_NAMED (voiceModeToggle), VYRN_NAMED (voiceCountSelector), VYRN_NAMED (glideToggle), VYRN_NAMED (pitchBendRangeSelector),
        VYRN_NAMED (outputMeterLow), VYRN_NAMED (outputMeterMid), VYRN_NAMED (outputMeterHigh), VYRN_NAMED (oscilloscope),
        VYRN_NAMED (logoGlitch),
        VYRN_NAMED (reverbBypassToggle), VYRN_NAMED (reverbPredelayKnob), VYRN_NAMED (reverbDampingKnob), VYRN_NAMED (reverbWidthKnob),
        VYRN_NAMED (reverbMixKnob), VYRN_NAMED (reverbSizeKnob), VYRN_NAMED (reverbDecayView),
        VYRN_NAMED (chorusBypassToggle), VYRN_NAMED (chorusRateKnob), VYRN_NAMED (chorusSpreadKnob), VYRN_NAMED (chorusMixKnob),
        VYRN_NAMED (chorusDepthKnob), VYRN_NAMED (chorusVoicesSelector), VYRN_NAMED (chorusLfoView),
        VYRN_NAMED (delayBypassToggle), VYRN_NAMED (delayTimeLKnob), VYRN_NAMED (delayTimeRKnob), VYRN_NAMED (delayToneKnob),
        VYRN_NAMED (delayMixKnob), VYRN_NAMED (delayFeedbackKnob), VYRN_NAMED (delaySyncLever), VYRN_NAMED (delayPingPongLever),
        VYRN_NAMED (delaySyncRateSelector), VYRN_NAMED (delayTapsView),
        VYRN_NAMED (driveBypassToggle), VYRN_NAMED (driveTypeSelector), VYRN_NAMED (driveToneKnob), VYRN_NAMED (driveOutputKnob),
        VYRN_NAMED (driveMixKnob), VYRN_NAMED (driveAmountKnob), VYRN_NAMED (driveCurveView),
        VYRN_NAMED (prevPresetButton), VYRN_NAMED (nextPresetButton), VYRN_NAMED (initButton), VYRN_NAMED (saveButton),
        VYRN_NAMED (settingsButton), VYRN_NAMED (abButton), VYRN_NAMED (fxButton), VYRN_NAMED (abIndicator),
        VYRN_NAMED (presetNameDisplay), VYRN_NAMED (voiceCountDisplay), VYRN_NAMED (tempoDisplay), VYRN_NAMED (midiLed),
        VYRN_NAMED (cpuBar), VYRN_NAMED (heartbeat)
    };
   #undef VYRN_NAMED

    // Mod slots are named by zero-based index, "modSources[0]", "modDests[0]" and so on, while
    // their parameter IDs count slots from 1.
    for (size_t i = 0; i < modSources.size(); ++i)
    {
        widgets.emplace_back ("modSources[" + juce::String ((int) i) + "]", modSources[i].get());
        widgets.emplace_back ("modDests[" + juce::String ((int) i) + "]", modDests[i].get());
    }

    return widgets;
}

//==============================================================================
void VYRNAudioProcessorEditor::setComponentsVisible (const std::vector<juce::Component*>& components, bool visible)
{
    // Null entries are skipped, so a list may hold widgets not yet built.
    for (auto* component : components)
        if (component != nullptr)
            component->setVisible (visible);
}

// Everything hidden on the FX page: both oscillators' mode levers and full pages, sub, noise and
// ring, filter, envelopes, LFOs, scope and mod matrix. The master volume, voice section, meters,
// logo and header are in neither page list and stay visible on both.
std::vector<juce::Component*> VYRNAudioProcessorEditor::synthPageWidgets()
{
    std::vector<juce::Component*> widgets;

    for (int number : { 1, 2 })
    {
        auto w = oscillator (number);
        widgets.push_back (w.modeLever.get());
        for (auto* widget : w.subtractivePage())
            widgets.push_back (widget);
        // Both oscillator pages are listed; updateOscModeVisibility then hides the one the current
        // mode does not use.
        for (auto* widget : w.wavetablePage())
            widgets.push_back (widget);
    }

    for (auto* widget : componentsOf (subSineButton, subTriangleButton, subSquareButton, subOctaveSelector,
                                      subLevelKnob, noiseWhiteButton, noisePinkButton, noiseFilteredButton,
                                      noiseFilterKnob, noiseLevelKnob, ringEnabledLed, ringLevelKnob,
                                      filterTypeDropdown, filterCutoffKnob, filterResonanceKnob, filterDriveKnob,
                                      filterKeyTrackKnob, filterEnvAmountKnob, filterVelEnvKnob, ampAttackSlider,
                                      ampDecaySlider, ampSustainSlider, ampReleaseSlider, ampVelocityKnob,
                                      ampCurveLever, filterEnvAttackSlider, filterEnvDecaySlider,
                                      filterEnvSustainSlider, filterEnvReleaseSlider, filterEnvVelocityKnob,
                                      filterEnvCurveLever, modEnvAttackSlider, modEnvDecaySlider, modEnvSustainSlider,
                                      modEnvReleaseSlider, modEnvVelocityKnob, modEnvCurveLever, lfo1ShapeDropdown,
                                      lfo1RateKnob, lfo1PhaseKnob, lfo1AmountKnob, lfo1FadeInKnob, lfo1SyncToggle,
                                      lfo1RetriggerToggle, lfo1RateSyncSelector, lfo2ShapeDropdown, lfo2RateKnob,
                                      lfo2PhaseKnob, lfo2AmountKnob, lfo2FadeInKnob, lfo2SyncToggle,
                                      lfo2RetriggerToggle, lfo2RateSyncSelector, oscilloscope))
        widgets.push_back (widget);

    for (size_t i = 0; i < modSources.size(); ++i)
    {
        widgets.push_back (modSources[i].get());
        widgets.push_back (modDests[i].get());
    }

    return widgets;
}

std::vector<juce::Component*> VYRNAudioProcessorEditor::fxPageWidgets()
{
    // In construction order, which is also the order they are added in.
    return { reverbBypassToggle.get(), reverbPredelayKnob.get(), reverbDampingKnob.get(), reverbWidthKnob.get(),
             reverbMixKnob.get(), reverbSizeKnob.get(), reverbDecayView.get(),
             chorusBypassToggle.get(), chorusRateKnob.get(), chorusVoicesSelector.get(), chorusSpreadKnob.get(),
             chorusMixKnob.get(), chorusDepthKnob.get(), chorusLfoView.get(),
             delayBypassToggle.get(), delayTimeLKnob.get(), delayTimeRKnob.get(), delaySyncLever.get(),
             delaySyncRateSelector.get(), delayToneKnob.get(), delayPingPongLever.get(), delayMixKnob.get(),
             delayFeedbackKnob.get(), delayTapsView.get(),
             driveBypassToggle.get(), driveTypeSelector.get(), driveToneKnob.get(), driveOutputKnob.get(),
             driveMixKnob.get(), driveAmountKnob.get(), driveCurveView.get() };
}

// On the FX page nothing changes, since the oscillator widgets must stay hidden; on return,
// updateFxPanelVisibility calls this again, so a mode change made meanwhile still takes effect.
void VYRNAudioProcessorEditor::updateOscModeVisibility()
{
    if (fxPanelVisible)
        return;

    for (int number : { 1, 2 })
    {
        // Only mode 1 shows the wavetable page; any other value shows the subtractive page.
        const bool wavetable = (number == 1 ? osc1Mode : osc2Mode) == 1;
        const auto w = oscillator (number);
        setComponentsVisible (w.subtractivePage(), ! wavetable);
        setComponentsVisible (w.wavetablePage(), wavetable);
    }
}

void VYRNAudioProcessorEditor::updateFxPanelVisibility()
{
    setComponentsVisible (synthPageWidgets(), ! fxPanelVisible);
    setComponentsVisible (fxPageWidgets(), fxPanelVisible);

    // Needed because the line above made both oscillator pages visible along with the rest of the
    // synth page.
    if (! fxPanelVisible)
        updateOscModeVisibility();
}

void VYRNAudioProcessorEditor::setTooltipsEnabled (bool enabled)
{
    showTooltips = enabled;

    if (! enabled)
    {
        // Turning tooltips off destroys the window; turning them on again builds a new one.
        tooltipWindow.reset();
        return;
    }

    // Already shown: a second window would show every tooltip twice.
    if (tooltipWindow != nullptr)
        return;

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    // The window is styled right after it is built, before any tooltip can appear.
    tooltipLookAndFeel.installOn (*tooltipWindow);
}

// Called when the settings menu toggles tooltips, so the choice is stored at once.
void VYRNAudioProcessorEditor::saveSettings()
{
    // Over a settings file that could not be read, the choice lasts for this session only.
    Vyrn::saveSetting (showTooltipsKey, showTooltips);
}

//==============================================================================
juce::String VYRNAudioProcessorEditor::getPresetNameText() const
{
    return audioProcessor.presetManager.getCurrentPresetName();
}

// Padded to two digits: 7 active voices show as "07", while 123 stays "123".
juce::String VYRNAudioProcessorEditor::getVoiceCountText() const
{
    // The count the audio thread publishes after each block: no lock on the message thread.
    return juce::String (audioProcessor.getNumActiveVoices()).paddedLeft ('0', 2);
}

juce::String VYRNAudioProcessorEditor::getTempoText() const
{
    // A host may report any finite tempo; keep the conversion to int defined.
    const float bpm = juce::jlimit (-1.0e6f, 1.0e6f, audioProcessor.hostBpm.load (std::memory_order_relaxed));
    // The cast truncates toward zero, so 119.9 shows as "119".
    return juce::String ((int) bpm);
}

juce::String VYRNAudioProcessorEditor::getWavetableName (const juce::String& tableParameterID) const
{
    if (const auto* raw = audioProcessor.apvts.getRawParameterValue (tableParameterID))
    {
        // The stored value is rounded to the nearest index, e.g. 2.6 picks table 3.
        const int index = (int) (raw->load() + 0.5f);
        if (const auto* table = audioProcessor.wavetableBank.get (index))
            return table->name;
    }
    // Shown when the parameter or the table at that index is missing.
    return "---";
}

bool VYRNAudioProcessorEditor::getMidiActivity() const
{
    return audioProcessor.isMidiActive();
}

float VYRNAudioProcessorEditor::getCpuLoad() const
{
    return audioProcessor.cpuLoad.load (std::memory_order_relaxed);
}

float VYRNAudioProcessorEditor::getOutputLevel() const
{
    // The louder of the two channels drives the meters and the heartbeat.
    return juce::jmax (audioProcessor.peakLeft.load (std::memory_order_relaxed),
                       audioProcessor.peakRight.load (std::memory_order_relaxed));
}

int VYRNAudioProcessorEditor::getScopeWriteIndex() const
{
    return audioProcessor.scopeWriteIndex.load (std::memory_order_relaxed);
}

float VYRNAudioProcessorEditor::getScopeSample (int index) const
{
    constexpr int size = VYRNAudioProcessor::scopeSize;
    // The double modulo wraps any index into the buffer: with the C++ remainder, -1 gives -1,
    // adding the size gives size - 1, and an index equal to the size gives 0.
    return audioProcessor.scopeBuffer[(size_t) (((index % size) + size) % size)].load (std::memory_order_relaxed);
}

bool VYRNAudioProcessorEditor::isSnapshotAActive() const
{
    return snapshotAActive;
}

juce::String VYRNAudioProcessorEditor::syncDivisionText (float value)
{
    // Twenty-five labels in the order of the sync rate values, each division plain, triplet and
    // dotted.
    static const juce::StringArray labels {
        "1/64", "1/64T", "1/64D", "1/32", "1/32T", "1/32D", "1/16", "1/16T", "1/16D",
        "1/8",  "1/8T",  "1/8D",  "1/4",  "1/4T",  "1/4D",  "1/2",  "1/2T",  "1/2D",
        "1B",   "1BT",   "1BD",   "2B",   "2BT",   "2BD",   "4B"
    };

    // Compared as a float first, so that no value outside the list is ever cast to int.
    const float shifted = value + 0.5f;
    // Rounds to the nearest label: 3.2 becomes 3.7 and picks index 3, "1/32"; 24.6 becomes 25.1
    // and fails the test, giving an empty string; a NaN fails it too.
    if (! (shifted > -1.0f && shifted < (float) labels.size()))
        return {};

    const int index = (int) shifted;
    return index >= 0 ? labels[index] : juce::String();
}

//==============================================================================
int VYRNAudioProcessorEditor::selectableWavetableCount (const juce::String& tableParameterID) const
{
    // The table parameter reaches only the first (maximum + 1) entries of the bank.
    auto* parameter = audioProcessor.apvts.getParameter (tableParameterID);
    if (parameter == nullptr)
        return 0;

    // Example: a range ending at 7 reaches 8 entries; with 5 tables in the bank only 5 are
    // selectable, and an empty bank gives 0.
    const int reachable = (int) parameter->getNormalisableRange().end + 1;
    return juce::jmax (0, juce::jmin (audioProcessor.wavetableBank.size(), reachable));
}

juce::PopupMenu VYRNAudioProcessorEditor::buildWavetableMenu (const juce::String& tableParameterID) const
{
    // Without the parameter nothing is selectable, so the menu stays empty.
    const auto* raw = audioProcessor.apvts.getRawParameterValue (tableParameterID);
    // The current value and the selectable count go to the menu builder along with every table
    // name in the bank.
    return Vyrn::ChoiceMenu::build (audioProcessor.wavetableBank.getNames(), raw != nullptr ? raw->load() : 0.0f,
                                    selectableWavetableCount (tableParameterID));
}

std::function<void (int)> VYRNAudioProcessorEditor::wavetableMenuCallback (const juce::String& tableParameterID)
{
    // The menu may outlive the editor: its result then goes nowhere.
    return [editor = juce::Component::SafePointer<VYRNAudioProcessorEditor> (this), tableParameterID] (int result)
    {
        if (editor != nullptr)
            editor->onWavetableChosen (tableParameterID, result);
    };
}

void VYRNAudioProcessorEditor::showWavetableMenu (const juce::String& tableParameterID, VyrnTextDisplay& display)
{
    auto menu = buildWavetableMenu (tableParameterID);
    // A menu with nothing in it is not shown at all.
    if (menu.getNumItems() == 0)
        return;

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&display), wavetableMenuCallback (tableParameterID));
}

void VYRNAudioProcessorEditor::onWavetableChosen (const juce::String& tableParameterID, int result)
{
    // 0 is a dismissed menu; otherwise the item identifier minus 1 is the table index.
    if (result <= 0)
        return;

    setTableIndex (tableParameterID, result - 1);
}

void VYRNAudioProcessorEditor::stepWavetable (const juce::String& tableParameterID, int step)
{
    const int count = selectableWavetableCount (tableParameterID);
    const auto* raw = audioProcessor.apvts.getRawParameterValue (tableParameterID);
    if (count <= 0 || raw == nullptr)
        return;

    const int current = (int) (raw->load() + 0.5f);
    // Wraps both ways: with 5 tables, stepping back from 0 gives (5 + (-1)) % 5 = 4, and stepping
    // on from 4 gives (5 + 0) % 5 = 0.
    setTableIndex (tableParameterID, (count + (current + step) % count) % count);
}

void VYRNAudioProcessorEditor::setTableIndex (const juce::String& tableParameterID, int index)
{
    auto* parameter = audioProcessor.apvts.getParameter (tableParameterID);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // The gesture brackets the single write, so the host records it as one user change.
    parameter->beginChangeGesture();
    // The index is snapped into the parameter's legal values, then normalised, because
    // setValueNotifyingHost takes a 0 to 1 value.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) index)));
    parameter->endChangeGesture();
}

void VYRNAudioProcessorEditor::onOsc1ModeChanged (float value)
{
    // The real choice value is rounded to the nearest mode.
    osc1Mode = (int) (value + 0.5f);
    updateOscModeVisibility();
    // Repainted because the wavetable backdrop depends on the mode.
    repaint();
}

void VYRNAudioProcessorEditor::onOsc2ModeChanged (float value)
{
    osc2Mode = (int) (value + 0.5f);
    updateOscModeVisibility();
    repaint();
}

void VYRNAudioProcessorEditor::followDelaySyncRate()
{
    // The right channel's division has no control of its own; the selector sets both, so a
    // synced delay's right channel follows what the user picks.
    auto* left = audioProcessor.apvts.getParameter (Vyrn::ParamIDs::delay_sync_rate_l);
    // Both parameters must exist; otherwise nothing is copied.
    auto* right = audioProcessor.apvts.getParameter (Vyrn::ParamIDs::delay_sync_rate_r);
    if (left == nullptr || right == nullptr)
        return;

    const auto& range = right->getNormalisableRange();
    // Left's real value is taken from its normalised one, snapped into the right parameter's range
    // and normalised again for it.
    const float target = range.convertTo0to1 (range.snapToLegalValue (left->convertFrom0to1 (left->getValue())));
    // Equal already: no write and no gesture is sent to the host.
    if (target == right->getValue())
        return;

    right->beginChangeGesture();
    right->setValueNotifyingHost (target);
    right->endChangeGesture();
}

void VYRNAudioProcessorEditor::onToggleFxPanel()
{
    fxPanelVisible = ! fxPanelVisible;
    updateFxPanelVisibility();
    // Repainted because each page has its own background.
    repaint();
}

//==============================================================================
// Header actions: the MIDI-learn menu, the preset browser and dialogs, the A/B swap and the
// settings menu. Every menu and dialog is shown asynchronously; its callback holds a safe
// pointer to the editor and does nothing once the editor has gone.

void VYRNAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // The editor hears the presses on all its children: a right-click on a parameter
    // widget, which carries its parameter ID as component ID, opens the MIDI-learn menu.
    if (! event.mods.isRightButtonDown() || event.eventComponent == nullptr || event.eventComponent == this)
        return;

    // A child without a component ID gets no menu.
    const auto parameterID = event.eventComponent->getComponentID();
    if (parameterID.isNotEmpty())
        showMidiLearnMenu (parameterID, *event.eventComponent);
}

void VYRNAudioProcessorEditor::showMidiLearnMenu (const juce::String& parameterID, juce::Component& target)
{
    const auto menu = Vyrn::MidiLearnMenu::build (Vyrn::MidiLearnMenu::titleFor (audioProcessor.apvts, parameterID),
                                                  Vyrn::MidiLearnMenu::mappedControllerOf (audioProcessor.midiLearn, parameterID));

    // The parameter ID is copied into the callback, so the result applies to the widget that was
    // clicked even if another menu opens meanwhile.
    popups.showMenu (menu, juce::PopupMenu::Options().withTargetComponent (&target),
                     [editor = SafePointer<VYRNAudioProcessorEditor> (this), parameterID] (int result)
                     {
                         if (editor != nullptr)
                             editor->onMidiLearnMenuResult (parameterID, result);
                     });
}

void VYRNAudioProcessorEditor::onMidiLearnMenuResult (const juce::String& parameterID, int result)
{
    Vyrn::MidiLearnMenu::applyResult (result, audioProcessor.midiLearn, parameterID);
}

void VYRNAudioProcessorEditor::showPresetMenu()
{
    // The menu keeps the user files it lists, so its result loads the file the user saw.
    const Vyrn::PresetMenu presetMenu (audioProcessor.presetManager);

    // The menu is copied into the callback, keeping its list of user files until the result
    // arrives; it is made at least as wide as the name display.
    popups.showMenu (presetMenu.getMenu(),
                     juce::PopupMenu::Options().withTargetComponent (presetNameDisplay.get())
                                               .withMinimumWidth (presetNameDisplay->getWidth()),
                     [editor = SafePointer<VYRNAudioProcessorEditor> (this), presetMenu] (int result)
                     {
                         if (editor != nullptr)
                             editor->onPresetMenuResult (presetMenu, result);
                     });
}

void VYRNAudioProcessorEditor::onPresetMenuResult (const Vyrn::PresetMenu& menu, int result)
{
    using Kind = Vyrn::PresetMenu::Choice::Kind;
    const auto choice = menu.choiceFor (result);

    // Kind::nothing covers a dismissed menu and any result that names nothing.
    switch (choice.kind)
    {
        case Kind::factoryPreset: audioProcessor.presetManager.loadFactoryPreset (choice.factoryIndex); break;
        case Kind::userPreset:    loadUserPresetFile (choice.file); break;
        case Kind::browse:        openLoadDialog(); break;
        case Kind::nothing:       break;
    }
}

void VYRNAudioProcessorEditor::openLoadDialog()
{
    // Kept in a member so that the chooser outlives this function while its dialog runs.
    fileChooser = Vyrn::PresetFileDialogs::createLoadChooser();
    popups.launchFileChooser (*fileChooser, Vyrn::PresetFileDialogs::loadFlags,
                              [editor = SafePointer<VYRNAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->onLoadPresetChosen (chooser);
                              });
}

void VYRNAudioProcessorEditor::onLoadPresetChosen (const juce::FileChooser& chooser)
{
    const auto file = chooser.getResult();
    // An empty file is a cancelled dialog, which loads nothing.
    if (file != juce::File())
        loadUserPresetFile (file);
}

void VYRNAudioProcessorEditor::loadUserPresetFile (const juce::File& file)
{
    const auto failure = audioProcessor.presetManager.loadUserPresetFile (file);
    // Only a failed load shows an alert, naming the file and the failure.
    if (failure != Vyrn::PresetFile::LoadFailure::none)
        popups.showMessageBox (Vyrn::PresetFileDialogs::loadFailedAlert (file, failure), nullptr);
}

void VYRNAudioProcessorEditor::onPreviousPreset()
{
    audioProcessor.presetManager.loadPreviousPreset();
}

void VYRNAudioProcessorEditor::onNextPreset()
{
    audioProcessor.presetManager.loadNextPreset();
}

void VYRNAudioProcessorEditor::onInitPatch()
{
    audioProcessor.presetManager.resetToInit();
}

void VYRNAudioProcessorEditor::onSavePreset()
{
    // The save dialog proposes the current preset's name.
    fileChooser = Vyrn::PresetFileDialogs::createSaveChooser (audioProcessor.presetManager.getCurrentPresetName());
    popups.launchFileChooser (*fileChooser, Vyrn::PresetFileDialogs::saveFlags,
                              [editor = SafePointer<VYRNAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->onSavePresetChosen (chooser);
                              });
}

void VYRNAudioProcessorEditor::onSavePresetChosen (const juce::FileChooser& chooser)
{
    saveChosenPresetFile (chooser.getResult());
}

void VYRNAudioProcessorEditor::saveChosenPresetFile (const juce::File& chosen)
{
    // Cancelled dialog: nothing is saved.
    if (chosen == juce::File())
        return;

    const auto target = Vyrn::PresetFileDialogs::saveTargetFor (chosen);
    // The dialog has already warned about the file it returned; only a different, existing file
    // after the extension is fixed needs the question.
    if (! target.askBeforeReplacing)
    {
        writePresetFile (target.file);
        return;
    }

    popups.showMessageBox (Vyrn::PresetFileDialogs::replaceQuestion (target.file),
                           [editor = SafePointer<VYRNAudioProcessorEditor> (this), file = target.file] (int answer)
                           {
                               // Only the answer 1, OK, replaces the file; Cancel or a closed box
                               // keeps it.
                               if (editor != nullptr)
                                   editor->onReplaceAnswered (file, answer == 1);
                           });
}

void VYRNAudioProcessorEditor::onReplaceAnswered (const juce::File& target, bool replace)
{
    if (replace)
        writePresetFile (target);
}

void VYRNAudioProcessorEditor::writePresetFile (const juce::File& target)
{
    const auto saved = audioProcessor.presetManager.savePresetTo (target);
    // A failed write shows the system's reason along with the target path.
    if (saved.failed())
        popups.showMessageBox (Vyrn::PresetFileDialogs::saveFailedAlert (target, saved.getErrorMessage()), nullptr);
}

void VYRNAudioProcessorEditor::onSwapSnapshots()
{
    // The active snapshot takes a fresh copy as a whole; no tree is changed in place, so
    // B, which shares A's first tree, keeps the state of the editor's opening.
    (snapshotAActive ? snapshotA : snapshotB) = audioProcessor.apvts.copyState();
    // With A active, a press stores the current state in A, makes B active and applies B; the next
    // press stores the state in B and brings A back.
    snapshotAActive = ! snapshotAActive;
    audioProcessor.presetManager.applyState (snapshotAActive ? snapshotA : snapshotB);
}

void VYRNAudioProcessorEditor::showSettingsMenu()
{
    popups.showMenu (Vyrn::SettingsMenu::build (showTooltips),
                     juce::PopupMenu::Options().withTargetComponent (settingsButton.get()),
                     [editor = SafePointer<VYRNAudioProcessorEditor> (this)] (int result)
                     {
                         if (editor != nullptr)
                             editor->onSettingsMenuResult (result);
                     });
}

void VYRNAudioProcessorEditor::onSettingsMenuResult (int result)
{
    switch (result)
    {
        case Vyrn::SettingsMenu::showTooltipsItemId:
            // The tooltip choice is flipped and written to the settings file straight away.
            setTooltipsEnabled (! showTooltips);
            saveSettings();
            break;

        case Vyrn::SettingsMenu::resetToInitItemId:
            audioProcessor.presetManager.resetToInit();
            break;

        case Vyrn::SettingsMenu::aboutItemId:
            popups.showMessageBox (Vyrn::AboutBox::options(), nullptr);
            break;

        // The greyed MIDI-learn item and a dismissed menu, result 0, both end up here and do
        // nothing.
        default:
            break;
    }
}
