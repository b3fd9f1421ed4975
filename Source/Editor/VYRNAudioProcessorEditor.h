/*
 * Declares the editor for VYRNAudioProcessor, which owns every widget through a unique_ptr member
 * and reaches the processor through a stored reference. Construction is split into build steps,
 * one per section of the panel. OscillatorWidgets bundles references to one oscillator's members,
 * so shared routines can work on either oscillator. The synth and FX pages are switched by showing
 * or hiding whole lists of widgets. Header actions are declared as pairs of a show step and a
 * result handler, with their menus, dialogs and message boxes going through the popups member.
 */
#pragma once

#include "../Processor/VYRNAudioProcessor.h"
#include "AsyncPopups.h"
#include "PresetMenu.h"
#include "Widgets/VyrnABIndicator.h"
#include "Widgets/VyrnActionButton.h"
#include "Widgets/VyrnChoiceButton.h"
#include "Widgets/VyrnChorusLFOVis.h"
#include "Widgets/VyrnCpuBar.h"
#include "Widgets/VyrnDelayTaps.h"
#include "Widgets/VyrnDriveCurve.h"
#include "Widgets/VyrnDropdown.h"
#include "Widgets/VyrnHeartbeat.h"
#include "Widgets/VyrnKnob.h"
#include "Widgets/VyrnLed.h"
#include "Widgets/VyrnLever.h"
#include "Widgets/VyrnLogoGlitch.h"
#include "Widgets/VyrnMeter.h"
#include "Widgets/VyrnMidiLed.h"
#include "Widgets/VyrnModDest.h"
#include "Widgets/VyrnModSource.h"
#include "Widgets/VyrnOscilloscope.h"
#include "Widgets/VyrnReverbDecay.h"
#include "Widgets/VyrnSlider.h"
#include "Widgets/VyrnStepSelector.h"
#include "Widgets/VyrnTextDisplay.h"
#include "Widgets/VyrnToggleButton.h"
#include "Widgets/VyrnTooltipLookAndFeel.h"
#include "Widgets/VyrnWaveDropdown.h"
#include "Widgets/VyrnWavetableViz.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The synth's fixed 1280 x 853 window: a synth page and an FX page over full-size
// background pictures, with a header, the voice section, the meters and the logo on both.
class VYRNAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // Stores owner in the audioProcessor reference member, so the processor must outlive this
    // editor.
    explicit VYRNAudioProcessorEditor (VYRNAudioProcessor& owner);
    ~VYRNAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The text drawn over the black area when the background picture is missing.
    static juce::String getBackgroundFailureText();

    // Short label of a tempo-sync division index ("1/16T", "2BD"); empty outside 0..24.
    static juce::String syncDivisionText (float value);

private:
    // EditorTestAccess can reach every private member and method below.
    friend struct EditorTestAccess;

    // Every widget of one oscillator, subtractive page first, then the wavetable page.
    struct OscillatorWidgets
    {
        // Each member is a reference to one of the editor's own unique_ptr members, not a widget.
        // Assigning through it, for example modeLever = std::make_unique<...>, fills the editor's
        // member. The bundle is valid only while the editor exists, and the references cannot be
        // reseated after construction.
        std::unique_ptr<VyrnLever>& modeLever;
        std::unique_ptr<VyrnChoiceButton>& sawButton;
        std::unique_ptr<VyrnChoiceButton>& squareButton;
        std::unique_ptr<VyrnChoiceButton>& triangleButton;
        std::unique_ptr<VyrnChoiceButton>& sineButton;
        std::unique_ptr<VyrnChoiceButton>& noiseButton;
        std::unique_ptr<VyrnKnob>& pulseWidthKnob;
        std::unique_ptr<VyrnKnob>& driftKnob;
        std::unique_ptr<VyrnStepSelector>& unisonVoicesSelector;
        std::unique_ptr<VyrnStepSelector>& octaveSelector;
        std::unique_ptr<VyrnStepSelector>& semiSelector;
        std::unique_ptr<VyrnKnob>& unisonDetuneKnob;
        std::unique_ptr<VyrnKnob>& unisonBlendKnob;
        std::unique_ptr<VyrnKnob>& unisonSpreadKnob;
        std::unique_ptr<VyrnKnob>& fineKnob;
        std::unique_ptr<VyrnKnob>& levelKnob;
        std::unique_ptr<VyrnKnob>& panKnob;
        std::unique_ptr<VyrnLever>& phaseResetLever;
        std::unique_ptr<VyrnWavetableViz>& wavetableViz;
        std::unique_ptr<VyrnActionButton>& wtPrevButton;
        std::unique_ptr<VyrnActionButton>& wtNextButton;
        std::unique_ptr<VyrnTextDisplay>& wtNameDisplay;
        std::unique_ptr<VyrnKnob>& wtPositionKnob;
        std::unique_ptr<VyrnKnob>& wtWarpAmountKnob;
        std::unique_ptr<VyrnKnob>& wtFineKnob;
        std::unique_ptr<VyrnKnob>& wtLevelKnob;
        std::unique_ptr<VyrnStepSelector>& wtOctaveSelector;
        std::unique_ptr<VyrnStepSelector>& wtSemiSelector;
        std::unique_ptr<VyrnChoiceButton>& warpOffButton;
        std::unique_ptr<VyrnChoiceButton>& warpBendButton;
        std::unique_ptr<VyrnChoiceButton>& warpSyncButton;
        std::unique_ptr<VyrnChoiceButton>& warpMirrorButton;

        // Both lists hold raw pointers taken from the referenced unique_ptrs, so ownership stays
        // with the editor. They suit setComponentsVisible, which takes the same vector type.
        std::vector<juce::Component*> subtractivePage() const;
        std::vector<juce::Component*> wavetablePage() const;
    };

    // Returns a bundle of references into this editor, so the result must not be kept beyond the
    // editor's lifetime.
    OscillatorWidgets oscillator (int number);

    // Construction steps.
    void loadImages();
    // Both build steps take an oscillator number rather than widgets, which lets one body serve
    // either oscillator.
    void buildSubtractiveControls (int number);
    void buildWavetableControls (int number);
    // Fills osc1ModeAttachment and osc2ModeAttachment, whose callbacks match onOsc1ModeChanged and
    // onOsc2ModeChanged (a single float).
    void buildModeAttachments();
    void buildSubNoiseAndRing();
    void buildFilter();
    void buildEnvelopes();
    void buildLfos();
    void buildVoiceSection();
    void buildMetersScopeAndLogo();
    void buildModMatrix();
    void buildFxPage();
    void buildHeader();
    void setFixedTooltips();
    // Paired with saveSettings further down, which writes back editor preferences such as
    // showTooltips.
    void readSettings();

    // Pages and tooltips.
    void updateOscModeVisibility();
    void updateFxPanelVisibility();
    // Static, so it touches no editor state. It applies the same visible flag to every pointer in
    // the list.
    static void setComponentsVisible (const std::vector<juce::Component*>& components, bool visible);
    std::vector<juce::Component*> synthPageWidgets();
    std::vector<juce::Component*> fxPageWidgets();
    // Works alongside showTooltips and the tooltipWindow unique_ptr. A window held through a
    // unique_ptr can be created or reset on demand.
    void setTooltipsEnabled (bool enabled);
    void saveSettings();

    // Every widget with its member name ("modSources[0]" for array elements), for the layout.
    std::vector<std::pair<juce::String, juce::Component*>> namedWidgets();

    // Display sources.
    juce::String getPresetNameText() const;
    // Each display source is const, so polling it for a readout cannot change editor state.
    juce::String getVoiceCountText() const;
    juce::String getTempoText() const;
    juce::String getWavetableName (const juce::String& tableParameterID) const;
    bool getMidiActivity() const;
    float getCpuLoad() const;
    float getOutputLevel() const;
    // The write index and the per-index sample are read through separate calls.
    int getScopeWriteIndex() const;
    float getScopeSample (int index) const;
    bool isSnapshotAActive() const;

    // Wavetable selectors and the oscillator mode listeners.
    int selectableWavetableCount (const juce::String& tableParameterID) const;
    juce::PopupMenu buildWavetableMenu (const juce::String& tableParameterID) const;
    // Returns a callable that takes the menu's integer result. Capturing tableParameterID inside
    // it lets the asynchronous answer reach onWavetableChosen with the right table.
    std::function<void (int)> wavetableMenuCallback (const juce::String& tableParameterID);
    void showWavetableMenu (const juce::String& tableParameterID, VyrnTextDisplay& display);
    void onWavetableChosen (const juce::String& tableParameterID, int result);
    // step is a signed offset; setTableIndex takes an absolute index instead.
    void stepWavetable (const juce::String& tableParameterID, int step);
    void setTableIndex (const juce::String& tableParameterID, int index);
    void onOsc1ModeChanged (float value);
    void onOsc2ModeChanged (float value);
    // Takes no argument, so it works only from current parameter and widget state.
    void followDelaySyncRate();

    // Header actions.
    void showMidiLearnMenu (const juce::String& parameterID, juce::Component& target);
    // Receives the ID captured when showMidiLearnMenu was called, plus the integer chosen from the
    // menu.
    void onMidiLearnMenuResult (const juce::String& parameterID, int result);
    void showPresetMenu();
    // Takes the PresetMenu it was built from, so the integer result can be matched back to that
    // menu's entries.
    void onPresetMenuResult (const Vyrn::PresetMenu& menu, int result);
    void openLoadDialog();
    // The chooser arrives as a const reference, so the chosen file is read from it rather than
    // passed separately.
    void onLoadPresetChosen (const juce::FileChooser& chooser);
    void loadUserPresetFile (const juce::File& file);
    void onPreviousPreset();
    void onNextPreset();
    void onInitPatch();
    void onSavePreset();
    void onSavePresetChosen (const juce::FileChooser& chooser);
    void saveChosenPresetFile (const juce::File& chosen);
    // Gets the target file together with the yes/no answer, so no pending target needs to be
    // stored on the editor.
    void onReplaceAnswered (const juce::File& target, bool replace);
    void writePresetFile (const juce::File& target);
    void onSwapSnapshots();
    void onToggleFxPanel();
    void showSettingsMenu();
    void onSettingsMenuResult (int result);

    //==========================================================================
    VYRNAudioProcessor& audioProcessor;

    // Filled by loadImages. A missing background leaves paint to draw getBackgroundFailureText
    // over black.
    juce::Image backgroundMainImage, backgroundFxImage;
    juce::Image knobIndicatorImage, knobIndicatorLargeImage;
    juce::Image lever9oclockImage, lever12oclockImage, lever3oclockImage;
    juce::Image sliderThumbImage;
    juce::Image triangleWavImage, rampDownWavImage, rampUpWavImage, squareWavImage, noiseWavImage, snhWavImage;
    juce::Image osc1WtBGImage, osc2WtBGImage;

    // Starts false, and the FX page state is toggled through onToggleFxPanel.
    bool fxPanelVisible = false;

    std::unique_ptr<VyrnKnob> masterVolumeKnob;

    std::unique_ptr<VyrnLever> osc1ModeLever;
    std::unique_ptr<VyrnChoiceButton> osc1SawButton, osc1SquareButton, osc1TriangleButton, osc1SineButton, osc1NoiseButton;
    std::unique_ptr<VyrnKnob> osc1PulseWidthKnob, osc1DriftKnob;
    std::unique_ptr<VyrnStepSelector> osc1UnisonVoicesSelector, osc1OctaveSelector, osc1SemiSelector;
    std::unique_ptr<VyrnKnob> osc1UnisonDetuneKnob, osc1UnisonBlendKnob, osc1UnisonSpreadKnob, osc1FineKnob;
    std::unique_ptr<VyrnKnob> osc1LevelKnob;
    std::unique_ptr<VyrnKnob> osc1PanKnob;
    std::unique_ptr<VyrnLever> osc1PhaseResetLever;
    std::unique_ptr<VyrnWavetableViz> osc1WavetableViz;
    std::unique_ptr<VyrnActionButton> osc1WtPrevButton, osc1WtNextButton;
    std::unique_ptr<VyrnTextDisplay> osc1WtNameDisplay;
    std::unique_ptr<VyrnKnob> osc1WtPositionKnob;
    std::unique_ptr<VyrnKnob> osc1WtWarpAmountKnob, osc1WtFineKnob, osc1WtLevelKnob;
    std::unique_ptr<VyrnStepSelector> osc1WtOctaveSelector, osc1WtSemiSelector;
    std::unique_ptr<VyrnChoiceButton> osc1WarpOffButton, osc1WarpBendButton, osc1WarpSyncButton, osc1WarpMirrorButton;

    std::unique_ptr<VyrnLever> osc2ModeLever;
    std::unique_ptr<VyrnChoiceButton> osc2SawButton, osc2SquareButton, osc2TriangleButton, osc2SineButton, osc2NoiseButton;
    std::unique_ptr<VyrnKnob> osc2PulseWidthKnob, osc2DriftKnob;
    std::unique_ptr<VyrnStepSelector> osc2UnisonVoicesSelector, osc2OctaveSelector, osc2SemiSelector;
    std::unique_ptr<VyrnKnob> osc2UnisonDetuneKnob, osc2UnisonBlendKnob, osc2UnisonSpreadKnob, osc2FineKnob;
    std::unique_ptr<VyrnKnob> osc2LevelKnob;
    std::unique_ptr<VyrnKnob> osc2PanKnob;
    std::unique_ptr<VyrnLever> osc2PhaseResetLever;
    std::unique_ptr<VyrnWavetableViz> osc2WavetableViz;
    std::unique_ptr<VyrnActionButton> osc2WtPrevButton, osc2WtNextButton;
    std::unique_ptr<VyrnTextDisplay> osc2WtNameDisplay;
    std::unique_ptr<VyrnKnob> osc2WtPositionKnob;
    std::unique_ptr<VyrnKnob> osc2WtWarpAmountKnob, osc2WtFineKnob, osc2WtLevelKnob;
    std::unique_ptr<VyrnStepSelector> osc2WtOctaveSelector, osc2WtSemiSelector;
    std::unique_ptr<VyrnChoiceButton> osc2WarpOffButton, osc2WarpBendButton, osc2WarpSyncButton, osc2WarpMirrorButton;

    // A juce::ParameterAttachment forwards host or automation changes of its parameter to a
    // callback and can also set the parameter. Destroying the unique_ptr detaches it.
    std::unique_ptr<juce::ParameterAttachment> osc1ModeAttachment, osc2ModeAttachment;
    // Both oscillators start at mode 0 until the attachments report the parameter values.
    int osc1Mode = 0, osc2Mode = 0;

    // The sub and noise choice buttons form fixed groups of three, built together in
    // buildSubNoiseAndRing.
    std::unique_ptr<VyrnChoiceButton> subSineButton, subTriangleButton, subSquareButton;
    std::unique_ptr<VyrnStepSelector> subOctaveSelector;
    std::unique_ptr<VyrnKnob> subLevelKnob;
    std::unique_ptr<VyrnChoiceButton> noiseWhiteButton, noisePinkButton, noiseFilteredButton;
    std::unique_ptr<VyrnKnob> noiseFilterKnob, noiseLevelKnob;
    std::unique_ptr<VyrnLed> ringEnabledLed;
    std::unique_ptr<VyrnKnob> ringLevelKnob;
    std::unique_ptr<VyrnDropdown> filterTypeDropdown;
    std::unique_ptr<VyrnKnob> filterCutoffKnob;
    std::unique_ptr<VyrnKnob> filterResonanceKnob, filterDriveKnob, filterKeyTrackKnob, filterEnvAmountKnob, filterVelEnvKnob;
    std::unique_ptr<VyrnSlider> ampAttackSlider, ampDecaySlider, ampSustainSlider, ampReleaseSlider;
    std::unique_ptr<VyrnKnob> ampVelocityKnob;
    std::unique_ptr<VyrnLever> ampCurveLever;
    std::unique_ptr<VyrnSlider> filterEnvAttackSlider, filterEnvDecaySlider, filterEnvSustainSlider, filterEnvReleaseSlider;
    std::unique_ptr<VyrnKnob> filterEnvVelocityKnob;
    std::unique_ptr<VyrnLever> filterEnvCurveLever;
    std::unique_ptr<VyrnSlider> modEnvAttackSlider, modEnvDecaySlider, modEnvSustainSlider, modEnvReleaseSlider;
    std::unique_ptr<VyrnKnob> modEnvVelocityKnob;
    std::unique_ptr<VyrnLever> modEnvCurveLever;
    std::unique_ptr<VyrnWaveDropdown> lfo1ShapeDropdown;
    std::unique_ptr<VyrnKnob> lfo1RateKnob, lfo1PhaseKnob, lfo1AmountKnob, lfo1FadeInKnob;
    std::unique_ptr<VyrnToggleButton> lfo1SyncToggle, lfo1RetriggerToggle;
    std::unique_ptr<VyrnStepSelector> lfo1RateSyncSelector;
    std::unique_ptr<VyrnWaveDropdown> lfo2ShapeDropdown;
    std::unique_ptr<VyrnKnob> lfo2RateKnob, lfo2PhaseKnob, lfo2AmountKnob, lfo2FadeInKnob;
    std::unique_ptr<VyrnToggleButton> lfo2SyncToggle, lfo2RetriggerToggle;
    std::unique_ptr<VyrnStepSelector> lfo2RateSyncSelector;

    std::unique_ptr<VyrnToggleButton> voiceModeToggle;
    std::unique_ptr<VyrnStepSelector> voiceCountSelector;
    std::unique_ptr<VyrnToggleButton> glideToggle;
    std::unique_ptr<VyrnStepSelector> pitchBendRangeSelector;

    std::unique_ptr<VyrnMeter> outputMeterLow, outputMeterMid, outputMeterHigh;
    std::unique_ptr<VyrnOscilloscope> oscilloscope;
    std::unique_ptr<VyrnLogoGlitch> logoGlitch;

    // Each array holds one widget per modulation slot. namedWidgets names the elements
    // "modSources[i]" and "modDests[i]" so the layout can find them by name.
    std::array<std::unique_ptr<VyrnModSource>, Vyrn::numModSlots> modSources;
    std::array<std::unique_ptr<VyrnModDest>, Vyrn::numModSlots> modDests;

    std::unique_ptr<VyrnToggleButton> reverbBypassToggle;
    std::unique_ptr<VyrnKnob> reverbPredelayKnob, reverbDampingKnob, reverbWidthKnob, reverbMixKnob;
    std::unique_ptr<VyrnKnob> reverbSizeKnob;
    std::unique_ptr<VyrnReverbDecay> reverbDecayView;
    std::unique_ptr<VyrnToggleButton> chorusBypassToggle;
    std::unique_ptr<VyrnKnob> chorusRateKnob, chorusSpreadKnob, chorusMixKnob;
    std::unique_ptr<VyrnKnob> chorusDepthKnob;
    std::unique_ptr<VyrnStepSelector> chorusVoicesSelector;
    std::unique_ptr<VyrnChorusLFOVis> chorusLfoView;
    std::unique_ptr<VyrnToggleButton> delayBypassToggle;
    std::unique_ptr<VyrnKnob> delayTimeLKnob, delayTimeRKnob, delayToneKnob, delayMixKnob;
    std::unique_ptr<VyrnKnob> delayFeedbackKnob;
    std::unique_ptr<VyrnLever> delaySyncLever, delayPingPongLever;
    std::unique_ptr<VyrnStepSelector> delaySyncRateSelector;
    std::unique_ptr<VyrnDelayTaps> delayTapsView;
    std::unique_ptr<VyrnToggleButton> driveBypassToggle;
    std::unique_ptr<VyrnStepSelector> driveTypeSelector;
    std::unique_ptr<VyrnKnob> driveToneKnob, driveOutputKnob, driveMixKnob;
    std::unique_ptr<VyrnKnob> driveAmountKnob;
    std::unique_ptr<VyrnDriveCurve> driveCurveView;

    std::unique_ptr<VyrnActionButton> prevPresetButton, nextPresetButton, initButton, saveButton;
    std::unique_ptr<VyrnActionButton> settingsButton, abButton, fxButton;
    std::unique_ptr<VyrnABIndicator> abIndicator;
    std::unique_ptr<VyrnTextDisplay> presetNameDisplay, voiceCountDisplay, tempoDisplay;
    std::unique_ptr<VyrnMidiLed> midiLed;
    std::unique_ptr<VyrnCpuBar> cpuBar;
    std::unique_ptr<VyrnHeartbeat> heartbeat;

    // Held as a member because a JUCE FileChooser launched asynchronously must stay alive until
    // its callback has run.
    std::unique_ptr<juce::FileChooser> fileChooser;

    // How the header actions show their menus, dialogs and message boxes.
    Vyrn::AsyncPopups popups;

    // The two stored patch states behind the A/B button. onSwapSnapshots exchanges them, and
    // abIndicator can read isSnapshotAActive.
    juce::ValueTree snapshotA, snapshotB;
    // Starts true, so state A is current when the editor opens.
    bool snapshotAActive = true;

    // Declared before tooltipWindow, so it is destroyed after the window, and a window using this
    // look-and-feel never outlives it.
    VyrnTooltipLookAndFeel tooltipLookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    // Starts true and is read and written by readSettings and saveSettings.
    bool showTooltips = true;

    // Deletes the copy constructor and copy assignment, and adds JUCE's leak counter for this
    // class.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VYRNAudioProcessorEditor)
};
