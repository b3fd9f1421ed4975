#include "WavetableBank.h"

namespace Vyrn
{
void WavetableBank::addFactoryTables() {}

int WavetableBank::scanFolder (const juce::File&) { return 0; }

juce::File WavetableBank::getUserFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("TORVAL").getChildFile ("VYRN").getChildFile ("Wavetables");
}
}
