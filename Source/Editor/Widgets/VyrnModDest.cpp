/*
 * Binds one modulation slot's destination and amount parameters; parameter changes come back
 * through the attachment callbacks, which store the value and repaint. A click opens the
 * destination menu through presentMenu, whose result goes to onMenuResult; a vertical drag past a
 * threshold opens one host gesture on the amount and writes into it until release, and a right
 * click writes zero. The flags dragging and gestureOpen carry state between the mouse handlers and
 * are cleared on every exit path, so a gesture is never left open. paint clips the amount bar to a
 * mask built from the parent's artwork at this widget's position.
 */
#include "VyrnModDest.h"

#include "ChoiceMenu.h"
#include "ModSlotChoices.h"
#include "ParameterBinding.h"

#include <cmath>

VyrnModDest::VyrnModDest (juce::AudioProcessorValueTreeState& parameters, const juce::String& destinationParameterID,
                          const juce::String& amountParameterID, juce::StringArray destinationNames,
                          juce::String placeholder)
    : names (std::move (destinationNames)), title (std::move (placeholder))
{
    // Bound only: the widget sets its own tooltip and no component ID.
    destinationAttachment = Vyrn::ParameterBinding::attach (Vyrn::ParameterBinding::find (parameters, destinationParameterID),
                                                            [this] (float newValue) { onDestinationChanged (newValue); });
    // Every use of either attachment checks it for null, which keeps an unbound part inert.
    amountAttachment = Vyrn::ParameterBinding::attach (Vyrn::ParameterBinding::find (parameters, amountParameterID),
                                                       [this] (float newValue) { onAmountChanged (newValue); });

    // The handler passed in is built from this widget, so a chosen item reaches onMenuResult.
    presentMenu = [this] (juce::PopupMenu menu, std::function<void (int)> handleResult)
    {
        menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition().withTargetComponent (this),
                            std::move (handleResult));
    };

    setTooltip ("Click: pick destination | Drag up/down: amount (-/+) | Right-click: zero");
}

VyrnModDest::~VyrnModDest()
{
    // A host must not be left inside a gesture that never ends.
    closeOpenGesture();
    // The gesture is closed first, while the amount attachment still exists to end it.
    amountAttachment.reset();
    destinationAttachment.reset();
}

void VyrnModDest::onDestinationChanged (float newValue)
{
    destinationValue = newValue;
    repaint();
}

void VyrnModDest::onAmountChanged (float newValue)
{
    amount = newValue;
    repaint();
}

juce::String VyrnModDest::getDisplayText() const
{
    return Vyrn::ModSlotChoices::textFor (destinationValue, names, title);
}

juce::PopupMenu VyrnModDest::createMenu() const
{
    return Vyrn::ChoiceMenu::build (names, destinationValue, -1, title);
}

void VyrnModDest::onMenuResult (int resultId)
{
    // Menu ID n selects destination n - 1, e.g. ID 3 writes 2; ID 0 comes from a dismissed menu.
    if (resultId > 0 && destinationAttachment != nullptr)
        destinationAttachment->setValueAsCompleteGesture ((float) (resultId - 1));
}

void VyrnModDest::showMenu()
{
    // Without a destination binding there is nothing to pick, so no menu is built.
    if (destinationAttachment == nullptr)
        return;

    if (presentMenu)
        presentMenu (createMenu(), Vyrn::ChoiceMenu::resultHandlerFor (*this));
}

void VyrnModDest::closeOpenGesture()
{
    // endGesture only balances a beginGesture that really happened; a drag on an unbound amount
    // never began one.
    if (gestureOpen && amountAttachment != nullptr)
        amountAttachment->endGesture();

    gestureOpen = false;
    dragging = false;
}

void VyrnModDest::mouseDown (const juce::MouseEvent& event)
{
    // A drag whose release never arrived (focus lost, another button pressed meanwhile) is
    // finished here, so a host never sees two gestures begin in a row.
    closeOpenGesture();

    // A right click zeroes in a single complete gesture and sets up no drag.
    if (event.mods.isRightButtonDown())
    {
        if (amountAttachment != nullptr)
            amountAttachment->setValueAsCompleteGesture (0.0f);
        return;
    }

    // Drag offsets are measured from the press point and the amount held at the press.
    dragStartY = event.y;
    dragStartAmount = amount;
}

void VyrnModDest::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    const auto dy = event.y - dragStartY;

    // The drag must pass 3 px before it counts, so a slightly shaky click still opens the menu.
    // Upward drags raise the amount: starting at 0.2, dy of -30 gives 0.2 + 30 / 100 = 0.5, while
    // dy of +150 gives -1.3, clamped to -1.
    if (! dragging && std::abs (dy) > dragThresholdPixels)
    {
        dragging = true;
        if (amountAttachment != nullptr)
        {
            amountAttachment->beginGesture();
            gestureOpen = true;
        }
    }

    // Only an open gesture is written to, so an unbound amount can be dragged without any write.
    if (gestureOpen)
        amountAttachment->setValueAsPartOfGesture (
            juce::jlimit (-1.0f, 1.0f, dragStartAmount - (float) dy / pixelsPerUnit));
}

void VyrnModDest::mouseUp (const juce::MouseEvent& event)
{
    // A drag never opens the menu.
    if (gestureOpen || dragging)
    {
        // Ends the gesture and clears both flags.
        closeOpenGesture();
        return;
    }

    // A right-button release has already zeroed the amount in mouseDown and opens no menu.
    if (! event.mods.isRightButtonDown())
        showMenu();

    dragging = false;
    gestureOpen = false;
}

void VyrnModDest::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto half = w * 0.5f;
    // The bar grows from the centre by half the width per unit, e.g. width 120 and amount -0.5
    // give -30, drawn red from x 30 to 60.
    const auto bar = half * juce::jlimit (-1.0f, 1.0f, amount);

    {
        // The saved state limits the mask clip to the bar and centre line; the marks and text
        // below draw unclipped.
        juce::Graphics::ScopedSaveState saved (g);

        // With no valid mask the bar draws over the whole widget.
        if (highlightMask.isValid())
            g.reduceClipRegion (highlightMask, juce::AffineTransform());

        if (bar > 0.0f)
        {
            g.setColour (juce::Colour (0x8cffffff));
            g.fillRect (juce::Rectangle<float> (half, 0.0f, bar, h));
        }
        else if (bar < 0.0f)
        {
            g.setColour (juce::Colour (0x8cff0040));
            g.fillRect (juce::Rectangle<float> (half + bar, 0.0f, -bar, h));
        }

        g.setColour (juce::Colour (0x8cffffff));
        g.fillRect (juce::Rectangle<float> (half - 0.5f, 0.0f, 1.0f, h));
    }

    // The - and + marks: 6 px bars ending amountMarkReach px in from each side.
    constexpr float markLength = 6.0f, markThickness = 1.5f, reach = (float) amountMarkReach;
    // The marks sit 3 px above the vertical centre.
    const auto markY = h * 0.5f - 3.0f;
    g.setColour (juce::Colour (0xffff0000));
    // The minus mark runs from reach - 6 to reach, x 4 to 10 with the default reach.
    g.fillRect (juce::Rectangle<float> (reach - markLength, markY - markThickness * 0.5f, markLength, markThickness));
    g.fillRect (juce::Rectangle<float> (w - reach, markY - markThickness * 0.5f, markLength, markThickness));
    // The plus's upright is centred on its horizontal bar, at w - 10 + 2.25.
    g.fillRect (juce::Rectangle<float> (w - reach + (markLength - markThickness) * 0.5f, markY - markLength * 0.5f, markThickness, markLength));

    // Between the marks, a pixel clear of each, so that a long name never runs into them.
    Vyrn::ModSlotChoices::drawText (g, getDisplayText(), getLocalBounds().reduced (amountMarkReach + 1, 0));
}

void VyrnModDest::resized()
{
    // The mask samples the artwork at this widget's size and position, so it is rebuilt for the
    // new bounds.
    rebuildHighlightMask();
}

void VyrnModDest::setHighlightImage (const juce::Image& artwork, juce::Colour key)
{
    highlightImage = artwork;
    keyColour = key;
    // Each new artwork brings the tolerance back to 18.
    tolerance = 18;
    rebuildHighlightMask();
}

void VyrnModDest::rebuildHighlightMask()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // A missing artwork or an empty widget leaves no mask, so the bar is drawn unclipped.
    if (! highlightImage.isValid() || width < 1 || height < 1)
    {
        highlightMask = {};
        return;
    }

    // The mask starts fully transparent; only matching pixels are set opaque.
    juce::Image mask (juce::Image::ARGB, width, height, true, juce::NativeImageType());
    {
        const juce::Image::BitmapData artwork (highlightImage, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData maskPixels (mask, juce::Image::BitmapData::writeOnly);
        // The widget's position within its parent gives the offset into the artwork, as the
        // artwork is laid out under the parent at its own scale.
        const auto origin = getPosition();

        // Each channel must be within tolerance: with the key's red of 0x17 (23), a pixel red of
        // 40 matches and 42 does not.
        const auto within = [this] (int a, int b) { return std::abs (a - b) <= tolerance; };

        for (int row = 0; row < height; ++row)
        {
            const auto y = origin.y + row;
            // Rows and columns outside the artwork stay transparent.
            if (y < 0 || y >= artwork.height)
                continue;

            for (int col = 0; col < width; ++col)
            {
                const auto x = origin.x + col;
                if (x < 0 || x >= artwork.width)
                    continue;

                const auto pixel = artwork.getPixelColour (x, y);
                if (within (pixel.getRed(), keyColour.getRed()) && within (pixel.getGreen(), keyColour.getGreen())
                    && within (pixel.getBlue(), keyColour.getBlue()))
                    maskPixels.setPixelColour (col, row, juce::Colours::white);
            }
        }
    }

    // Repaints so the new clip shows at once.
    highlightMask = mask;
    repaint();
}
