// libFuzzer target: any bytes handed to the processor as a saved plug-in state.

#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vyrn::fuzz;
    auto& processor = sharedProcessor();

    processor.setStateInformation (data, (int) size);
    requireFiniteParameters (processor);

    // Whatever was accepted must save and load back to the same block.
    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (again);
    require (saved == again);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    requireFinite (buffer);

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    processor.processBlock (buffer, off);
    return 0;
}
