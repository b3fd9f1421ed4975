// Writes seed corpora for the processor's fuzz targets: saved states, preset files and
// MIDI streams, one folder per target.

#include "Presets/EmbeddedResources.h"
#include "Presets/PresetFile.h"
#include "Processor/VYRNAudioProcessor.h"

#include <iostream>

namespace
{
// Returns false if either the folder or the file cannot be written, so the caller can fold every
// result into one flag.
bool writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    return folder.createDirectory() && folder.getChildFile (name).replaceWithData (data, size);
}

juce::MemoryBlock stateOf (VYRNAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Starts with one 0x80 byte for each of Vyrn::numParameters, which the MIDI fuzz target reads as
// parameter values before it parses MIDI, so 128 / 255 puts each parameter at about 0.50 of its
// range.
juce::MemoryBlock midiStream (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (int i = 0; i < Vyrn::numParameters; ++i)
        block.append ("\x80", 1); // every parameter near the middle of its range
    for (int b : bytes)
    {
        // The cast keeps only the low byte; every value passed below already lies in 0..255.
        const auto byte = (juce::uint8) b;
        block.append (&byte, 1);
    }
    return block;
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: write-processor-seeds FOLDER\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto states = root.getChildFile ("state"), presets = root.getChildFile ("preset-reader"),
               streams = root.getChildFile ("midi-stream");
    bool ok = true;

    // One processor is reused, and each program is selected before its state and preset are taken,
    // so every seed saves different settings.
    VYRNAudioProcessor processor;
    for (int program : { 0, 5, 13, 24, 31 })
    {
        processor.setCurrentProgram (program);
        const auto state = stateOf (processor);
        ok &= writeSeed (states, "program-" + juce::String (program), state.getData(), state.getSize());

        const auto presetFile = presets.getChildFile ("program-" + juce::String (program) + ".vyrpreset");
        // The preset writer gets a file rather than going through writeSeed, so the folder has to
        // be created here.
        ok &= presets.createDirectory() && Vyrn::PresetFile::write (processor.apvts.copyState(), presetFile);
    }

    int size = 0;
    // findResource fills in size; if the resource is missing, that seed is skipped without
    // counting as a failure.
    if (const auto* mean = EmbeddedResources::findResource ("mean_vyrpreset", size))
        ok &= writeSeed (presets, "mean.vyrpreset", mean, (size_t) size);

    // Bytes after a complete message reuse the last status byte (running status), as in "64, 90"
    // after the note-on or "74, 20" after the controller, which the fuzz target tracks through
    // lastStatus.
    const auto chord = midiStream ({ 0x90, 60, 100, 64, 90, 67, 80, 0xe0, 0, 127, 0xb0, 1, 64, 74, 20, 0x80, 60, 0 });
    const auto pedals = midiStream ({ 0x91, 40, 127, 0xb1, 64, 127, 0x81, 40, 0, 0xb1, 66, 127, 64, 0, 66, 0, 0xd1, 99 });
    const auto sysex = midiStream ({ 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7, 0x9f, 127, 127, 0xff });
    ok &= writeSeed (streams, "chord", chord.getData(), chord.getSize());
    ok &= writeSeed (streams, "pedals", pedals.getData(), pedals.getSize());
    ok &= writeSeed (streams, "sysex", sysex.getData(), sysex.getSize());

    // Because ok is combined with &=, every seed is still attempted after one fails, and only the
    // exit code reports it.
    if (! ok)
    {
        std::cerr << "cannot write the seeds under " << root.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
