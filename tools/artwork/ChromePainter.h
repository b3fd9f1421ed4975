#pragma once

#include "PanelPainter.h"

namespace Vyrn::Artwork
{
// What both pages share: the canvas, the header with the logo strip, preset navigation,
// snapshot, INIT/SAVE, status slots, FX and settings faces, and the voice/master strip at the
// bottom. Both backgrounds paint it identically.
class ChromePainter
{
public:
    explicit ChromePainter (PanelPainter& painter);

    void paintCanvas();
    void paintHeader();
    void paintVoiceStrip();

private:
    PanelPainter& p;

    void paintLogo (juce::Rectangle<int> area);
    void paintGear (juce::Rectangle<int> area);
    void smallFace (juce::Rectangle<int> area, const juce::String& text);
    void stripPanel (juce::Rectangle<int> area, const juce::String& title);
};
}
