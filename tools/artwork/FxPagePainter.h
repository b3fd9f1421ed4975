#pragma once

#include "PanelPainter.h"

namespace Vyrn::Artwork
{
// The FX page: reverb, chorus, delay and drive panels with their views' frames, and the header
// and voice strip shared with the synth page.
class FxPagePainter
{
public:
    explicit FxPagePainter (PanelPainter& painter);

    void paint();

private:
    PanelPainter& p;

    void knob (const char* member, const char* label, bool large = false, bool bipolar = false);
    void view (const char* member, const char* caption);
};
}
