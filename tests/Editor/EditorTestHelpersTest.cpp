/*
 * Checks the editor test helpers on a bare component: a synthetic right-button press reaches
 * mouseDown with its position and popup flag, a snapshot keeps the component's size and painted
 * colour, and a processor fixture exposes its parameter tree.
 */
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Keeps what the last press carried and paints solid red, so every snapshot pixel is known.
struct RecordingComponent : juce::Component
{
    void mouseDown (const juce::MouseEvent& e) override { lastPosition = e.position; wasPopup = e.mods.isPopupMenu(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    juce::Point<float> lastPosition;
    bool wasPopup = false;
};
}

// Widgets are driven by synthetic events and checked through snapshots, without a display.
TEST (EditorTestHelpers, SyntheticEventsAndSnapshotsWorkWithoutADisplay)
{
    RecordingComponent component;
    component.setSize (10, 6);
    component.mouseDown (vyrn::test::mouseEventAt (component, 3.0f, 4.0f, true));
    EXPECT_EQ (component.lastPosition, juce::Point<float> (3.0f, 4.0f));
    EXPECT_TRUE (component.wasPopup);

    const auto image = vyrn::test::snapshot (component);
    EXPECT_EQ (image.getWidth(), 10);
    EXPECT_EQ (image.getPixelAt (9, 5), juce::Colours::red);
    EXPECT_EQ (vyrn::test::countDifferentPixels (image, image), 0);

    vyrn::test::ProcessorFixture fixture;
    EXPECT_NE (fixture.tree().getParameter ("filter_cutoff"), nullptr);
}
