/*
 * Gives tests reach into the editor's private members through a friend struct that holds a
 * reference to one editor and forwards each call unchanged. Tests build it around an existing
 * editor and use it for widget lookup, page and mode state, images, display values and the
 * wavetable and settings handlers.
 */
#pragma once

#include "Editor/VYRNAudioProcessorEditor.h"

#include <functional>
#include <utility>
#include <vector>

// The editor's inner parts, for tests only (the editor names this struct its friend). Every
// editor test uses this one definition; add to it rather than defining another.
struct EditorTestAccess
{
    // A reference only, so an instance must not be used after its editor is destroyed.
    VYRNAudioProcessorEditor& editor;

    std::vector<std::pair<juce::String, juce::Component*>> namedWidgets() { return editor.namedWidgets(); }
    std::vector<juce::Component*> synthPageWidgets() { return editor.synthPageWidgets(); }
    std::vector<juce::Component*> fxPageWidgets() { return editor.fxPageWidgets(); }

    // Linear search by member name; the first match wins, and nullptr is returned when none
    // matches.
    juce::Component* widget (const juce::String& memberName)
    {
        // The list is rebuilt on each call, but the pointers it holds point into the editor and
        // stay valid with it.
        for (auto& [name, component] : namedWidgets())
            if (name == memberName)
                return component;
        return nullptr;
    }

    int osc1Mode() const { return editor.osc1Mode; }
    int osc2Mode() const { return editor.osc2Mode; }
    bool fxPanelVisible() const { return editor.fxPanelVisible; }
    bool showTooltips() const { return editor.showTooltips; }
    juce::TooltipWindow* tooltipWindow() const { return editor.tooltipWindow.get(); }
    juce::LookAndFeel* tooltipLookAndFeel() const { return &editor.tooltipLookAndFeel; }

    // Pictures, so that a test can take one away.
    juce::Image& backgroundMainImage() { return editor.backgroundMainImage; }
    juce::Image& backgroundFxImage() { return editor.backgroundFxImage; }
    juce::Image& osc1WtBGImage() { return editor.osc1WtBGImage; }
    juce::Image& osc2WtBGImage() { return editor.osc2WtBGImage; }
    // Sixteen images held by the editor, as const pointers for inspection only.
    std::vector<const juce::Image*> pictures() const
    {
        const auto& e = editor;
        return { &e.backgroundMainImage, &e.backgroundFxImage, &e.knobIndicatorImage, &e.knobIndicatorLargeImage,
                 &e.lever9oclockImage, &e.lever12oclockImage, &e.lever3oclockImage, &e.sliderThumbImage,
                 &e.triangleWavImage, &e.rampDownWavImage, &e.rampUpWavImage, &e.squareWavImage, &e.noiseWavImage,
                 &e.snhWavImage, &e.osc1WtBGImage, &e.osc2WtBGImage };
    }

    // Display sources.
    juce::String presetNameText() const { return editor.getPresetNameText(); }
    juce::String voiceCountText() const { return editor.getVoiceCountText(); }
    juce::String tempoText() const { return editor.getTempoText(); }
    juce::String wavetableName (const juce::String& id) const { return editor.getWavetableName (id); }
    bool midiActivity() const { return editor.getMidiActivity(); }
    float cpuLoad() const { return editor.getCpuLoad(); }
    float outputLevel() const { return editor.getOutputLevel(); }
    int scopeWriteIndex() const { return editor.getScopeWriteIndex(); }
    float scopeSample (int index) const { return editor.getScopeSample (index); }
    bool snapshotAActive() const { return editor.isSnapshotAActive(); }

    // Wavetable selectors, page switch and settings.
    juce::PopupMenu wavetableMenu (const juce::String& id) const { return editor.buildWavetableMenu (id); }
    // The returned function can be kept and called after the editor is gone, as the lifetime test
    // does.
    std::function<void (int)> wavetableMenuCallback (const juce::String& id) { return editor.wavetableMenuCallback (id); }
    // Takes a menu result: 0 for a dismissed menu, otherwise the table index plus one.
    void chooseWavetable (const juce::String& id, int result) { editor.onWavetableChosen (id, result); }
    void stepWavetable (const juce::String& id, int step) { editor.stepWavetable (id, step); }
    void toggleFxPanel() { editor.onToggleFxPanel(); }
    void setTooltipsEnabled (bool enabled) { editor.setTooltipsEnabled (enabled); }
    void saveSettings() { editor.saveSettings(); }
};
