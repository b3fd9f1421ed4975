#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Shows a modulation slot's destination and picks it from a menu; a vertical drag sets the
// slot's amount, a right click zeroes it. The amount is drawn as a bar from the centre that
// shows only where the artwork beneath has the key colour.
// A part whose parameter ID is unknown is inert: an unknown destination opens no menu, an
// unknown amount is neither dragged nor zeroed; both then draw as at 0.
class VyrnModDest : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    VyrnModDest (juce::AudioProcessorValueTreeState& parameters, const juce::String& destinationParameterID,
                 const juce::String& amountParameterID, juce::StringArray names, juce::String title);
    ~VyrnModDest() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shares the artwork's pixels (no copy), takes its key colour and rebuilds the mask. The
    // artwork is drawn at its own scale under the widget's parent.
    void setHighlightImage (const juce::Image& artwork, juce::Colour keyColour);
    // The mask: opaque where the artwork under the widget is within tolerance of the key colour.
    void rebuildHighlightMask();

    // The pick menu, built apart from showing it.
    juce::PopupMenu createMenu() const;
    // A menu result: ID n > 0 writes destination n - 1 as one complete gesture; 0 does nothing.
    void onMenuResult (int resultId);

    // Shows a built menu and hands its result to the handler. By default an asynchronous popup
    // at the mouse, targeted at this widget; tests replace it, as menus need a display.
    std::function<void (juce::PopupMenu, std::function<void (int)>)> presentMenu;

    juce::String getDisplayText() const;
    float getDestinationValue() const noexcept { return destinationValue; }
    float getAmount() const noexcept { return amount; }
    bool isGestureOpen() const noexcept { return gestureOpen; }
    const juce::Image& getHighlightMask() const noexcept { return highlightMask; }
    bool isDestinationBound() const noexcept { return destinationAttachment != nullptr; }
    bool isAmountBound() const noexcept { return amountAttachment != nullptr; }

    // How far the amount's - and + marks reach in from the left and right sides.
    static constexpr int amountMarkReach = 10;
    static constexpr int dragThresholdPixels = 3;
    static constexpr float pixelsPerUnit = 100.0f;

private:
    void onDestinationChanged (float newValue);
    void onAmountChanged (float newValue);
    void closeOpenGesture();
    void showMenu();

    juce::StringArray names;
    juce::String title;
    float destinationValue = 0.0f;
    float amount = 0.0f;
    int dragStartY = 0;
    float dragStartAmount = 0.0f;
    bool dragging = false;
    bool gestureOpen = false;
    juce::Image highlightImage;
    juce::Image highlightMask;
    juce::Colour keyColour { 0xff17e906 };
    int tolerance = 18;
    std::unique_ptr<juce::ParameterAttachment> destinationAttachment;
    std::unique_ptr<juce::ParameterAttachment> amountAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrnModDest)
};
