/*
 * Builds the About box text, ending in a 44-dash rule, and the options that show it with an
 * information icon and one OK button.
 */
#include "AboutBox.h"

namespace Vyrn
{
juce::String AboutBox::message()
{
    return juce::String ("VYRN v1.0\n")
         + "A hybrid (subtractive + wavetable) polyphonic VST3 synthesizer.\n\n"
         + juce::String::repeatedString ("-", 44) + "\n";
}

juce::MessageBoxOptions AboutBox::options()
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::InfoIcon)
        .withTitle ("TORVAL VYRN")
        .withMessage (message())
        .withButton ("OK");
}
}
