#pragma once

#include "TestHelpers.h"
#include "Processor/ParameterLayout.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace vyrn::test
{
// Every parameter's raw value, in host order.
inline std::vector<float> rawValues (VYRNAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto& spec : Vyrn::parameterSpecs())
        values.push_back (getParameter (processor, spec.id));
    return values;
}

// A preset document whose root holds one PARAM element per (id, value) pair.
inline juce::String presetText (std::initializer_list<std::pair<const char*, const char*>> entries,
                                const juce::String& root = "VYRN")
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + ">\r\n");
    for (const auto& [id, value] : entries)
        text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\r\n";
    return text + "</" + root + ">\r\n";
}

// Writes the text's UTF-8 bytes exactly, creating the folder.
inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return file;
}

// Records the host notifications and change gestures that parameter sets send.
class ParameterChangeRecorder : private juce::AudioProcessorListener
{
public:
    explicit ParameterChangeRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~ParameterChangeRecorder() override { processor.removeListener (this); }

    std::vector<juce::String> changedIds;
    int gestures = 0;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changedIds.push_back (Vyrn::parameterSpecs()[(size_t) index].id);
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   { ++gestures; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
};
}
