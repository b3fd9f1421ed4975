#include "VYRNAudioProcessorEditor.h"

#include <csignal>

namespace
{
// The framework quits the application cleanly on a keyboard break (SIGINT), saving the
// plug-in state on the way out; a polite termination request deserves the same.
void quitOnTermination (int)
{
    std::raise (SIGINT);
}
}

// The framework's plug-in factory: the standalone wrapper creates the processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        std::signal (SIGTERM, quitOnTermination);

    // The engine knows nothing of the editor; the application tells it which one to build.
    VYRNAudioProcessor::editorFactory = [] (VYRNAudioProcessor& processor) -> juce::AudioProcessorEditor*
    {
        return new VYRNAudioProcessorEditor (processor);
    };

    return new VYRNAudioProcessor();
}
