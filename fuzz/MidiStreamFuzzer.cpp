// libFuzzer target: parameter values and a raw MIDI byte stream, played into the processor.
// The first 144 bytes set the parameters (byte / 255 of each range), the rest is parsed the
// way a MIDI input parses a stream, spread over a few blocks.

#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vyrn::fuzz;
    auto& processor = sharedProcessor();
    constexpr int blockSize = 256, numBlocks = 4;

    const auto& parameters = processor.getParameters();
    size_t pos = 0;
    for (int i = 0; i < parameters.size() && pos < size; ++i, ++pos)
        parameters[i]->setValueNotifyingHost ((float) data[pos] / 255.0f);

    std::array<juce::MidiBuffer, numBlocks> blocks;
    juce::uint8 lastStatus = 0;
    int event = 0;
    while (pos < size)
    {
        int used = 0;
        const juce::MidiMessage message (data + pos, (int) (size - pos), used, lastStatus, 0.0, false);
        if (used <= 0)
            break;
        pos += (size_t) used;
        if (message.getRawDataSize() > 0 && ! message.isSysEx())
            lastStatus = message.getRawData()[0];

        const int sampleTime = (event * 37) % (blockSize * numBlocks);
        blocks[(size_t) (sampleTime / blockSize)].addEvent (message, sampleTime % blockSize);
        ++event;
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto& midi : blocks)
    {
        processor.processBlock (buffer, midi);
        requireFinite (buffer);
    }

    // Leave the instance quiet for the next input.
    juce::MidiBuffer off;
    for (int channel = 1; channel <= 16; ++channel)
        off.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
    for (int pedal : { 64, 66 })
        off.addEvent (juce::MidiMessage::controllerEvent (1, pedal, 0), 0);
    processor.processBlock (buffer, off);
    processor.releaseResources();
    return 0;
}
