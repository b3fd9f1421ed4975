#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the two mod-slot widgets share: the text a slot shows and how it is drawn.
namespace Vyrn::ModSlotChoices
{
// The name at the rounded value; the title stands in for "Off" (index 0 or below), and an index
// past the list shows nothing.
juce::String textFor (float value, const juce::StringArray& names, const juce::String& title);

// The slot's text in red, bold mono 11, fitted on one line and centred in area.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area);
}
