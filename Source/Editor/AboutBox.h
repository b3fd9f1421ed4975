#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vyrn
{
// The About box that the settings menu opens: an information box with one "OK" button,
// owned by the framework once shown.
class AboutBox
{
public:
    static juce::String message();
    static juce::MessageBoxOptions options();
};
}
