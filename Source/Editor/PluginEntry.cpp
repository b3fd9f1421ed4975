#include "../Processor/VYRNAudioProcessor.h"

// The framework's plug-in factory: the standalone wrapper creates the processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VYRNAudioProcessor();
}
