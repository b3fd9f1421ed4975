// vyrn-render: renders notes or a MIDI file through the synth's processor into a WAV file.

#include "Processor/ParameterLayout.h"
#include "Processor/VYRNAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <ctime>
#include <iostream>
#include <optional>

namespace
{
struct NoteEvent
{
    int note = 60;
    double start = 0.0, length = 1.0;
    int velocity = 100;
};

struct Options
{
    juce::File out, midiFile, stateIn, stateOut;
    double rate = 48000.0;
    int block = 512;
    std::optional<double> seconds;
    std::vector<NoteEvent> notes;
    std::vector<std::pair<juce::String, float>> sets;
    std::optional<int> program;
    bool listParams = false;
    bool help = false;
};

const char* const usage =
    "usage: vyrn-render --out x.wav [--rate 48000] [--block 512] [--seconds S]\n"
    "                   [--notes \"NOTE:START:LEN[:VEL],...\"] [--midi FILE.mid]\n"
    "                   [--set ID=VALUE ...] [--state-in FILE] [--state-out FILE] [--program N]\n"
    "       vyrn-render --list-params\n"
    "       vyrn-render --help\n";

struct BadArgument
{
    juce::String message;
};

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

std::optional<double> parseNumber (const juce::String& text)
{
    auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return {};
    char* end = nullptr;
    const auto utf8 = trimmed.toStdString();
    const double value = std::strtod (utf8.c_str(), &end);
    if (end == utf8.c_str() || *end != '\0' || ! std::isfinite (value))
        return {};
    return value;
}

double requireNumber (const juce::String& text, const juce::String& what)
{
    if (auto value = parseNumber (text))
        return *value;
    throw BadArgument { what + " is not a number: " + text };
}

std::vector<NoteEvent> parseNotes (const juce::String& text)
{
    std::vector<NoteEvent> notes;
    for (auto& item : juce::StringArray::fromTokens (text, ",", ""))
    {
        auto fields = juce::StringArray::fromTokens (item.trim(), ":", "");
        if (fields.size() < 3 || fields.size() > 4)
            throw BadArgument { "note must be NOTE:START:LEN[:VEL]: " + item };

        NoteEvent e;
        e.note = (int) requireNumber (fields[0], "note");
        e.start = requireNumber (fields[1], "note start");
        e.length = requireNumber (fields[2], "note length");
        e.velocity = fields.size() == 4 ? (int) requireNumber (fields[3], "velocity") : 100;

        if (e.note < 0 || e.note > 127 || e.start < 0 || e.length < 0 || e.velocity < 1 || e.velocity > 127)
            throw BadArgument { "note out of range: " + item };
        notes.push_back (e);
    }
    return notes;
}

Options parseArguments (const juce::StringArray& args)
{
    Options o;
    auto value = [&] (int& i) -> juce::String
    {
        if (i + 1 >= args.size())
            throw BadArgument { args[i] + " needs a value" };
        return args[++i];
    };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        if (a == "--out")            o.out = juce::File::getCurrentWorkingDirectory().getChildFile (value (i));
        else if (a == "--rate")      o.rate = requireNumber (value (i), "--rate");
        else if (a == "--block")     o.block = (int) requireNumber (value (i), "--block");
        else if (a == "--seconds")   o.seconds = requireNumber (value (i), "--seconds");
        else if (a == "--notes")     o.notes = parseNotes (value (i));
        else if (a == "--midi")      o.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (value (i));
        else if (a == "--state-in")  o.stateIn = juce::File::getCurrentWorkingDirectory().getChildFile (value (i));
        else if (a == "--state-out") o.stateOut = juce::File::getCurrentWorkingDirectory().getChildFile (value (i));
        else if (a == "--program")   o.program = (int) requireNumber (value (i), "--program");
        else if (a == "--list-params") o.listParams = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--set")
        {
            const auto assignment = value (i);
            const auto id = assignment.upToFirstOccurrenceOf ("=", false, false);
            if (! assignment.contains ("="))
                throw BadArgument { "--set needs ID=VALUE: " + assignment };
            o.sets.emplace_back (id, (float) requireNumber (assignment.fromFirstOccurrenceOf ("=", false, false), id));
        }
        else
            throw BadArgument { "unknown argument: " + a };
    }

    if (o.listParams || o.help)
        return o;
    if (o.out == juce::File())
        throw BadArgument { "--out FILE.wav is required" };
    if (! (o.rate >= 8000.0 && o.rate <= 768000.0))
        throw BadArgument { "--rate must be between 8000 and 768000" };
    if (o.block < 1 || o.block > 65536)
        throw BadArgument { "--block must be between 1 and 65536" };
    if (o.seconds && ! (*o.seconds >= 0.0 && *o.seconds <= 3600.0))
        throw BadArgument { "--seconds must be between 0 and 3600" };
    return o;
}

void listParameters (VYRNAudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        const auto& range = p->getNormalisableRange();
        std::cout << i << '\t' << p->getParameterID() << '\t' << p->getName (1024) << '\t'
                  << range.start << '\t' << range.end << '\t' << p->convertFrom0to1 (p->getDefaultValue()) << '\n';
    }
}

// Collects every note event of the render, in seconds.
juce::MidiMessageSequence buildSequence (const Options& o)
{
    juce::MidiMessageSequence sequence;

    for (auto& n : o.notes)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity), n.start);
        sequence.addEvent (juce::MidiMessage::noteOff (1, n.note), n.start + n.length);
    }

    if (o.midiFile != juce::File())
    {
        juce::FileInputStream in (o.midiFile);
        juce::MidiFile file;
        if (! in.openedOk() || ! file.readFrom (in))
            throw BadArgument { "cannot read MIDI file: " + o.midiFile.getFullPathName() };

        file.convertTimestampTicksToSeconds();
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (auto* event : *file.getTrack (t))
                if (! event->message.isMetaEvent())
                    sequence.addEvent (event->message);
    }

    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}

void applySettings (VYRNAudioProcessor& processor, const Options& o)
{
    if (o.stateIn != juce::File())
    {
        juce::MemoryBlock block;
        if (! o.stateIn.existsAsFile() || ! o.stateIn.loadFileAsData (block))
            throw BadArgument { "cannot read state file: " + o.stateIn.getFullPathName() };
        if (! processor.applyStateBlock (block.getData(), (int) block.getSize()))
            throw BadArgument { "not a VYRN state block: " + o.stateIn.getFullPathName() };
    }

    if (o.program)
    {
        if (! juce::isPositiveAndBelow (*o.program, processor.getNumPrograms()))
            throw BadArgument { "--program must be between 0 and " + juce::String (processor.getNumPrograms() - 1) };
        processor.setCurrentProgram (*o.program);
    }

    for (auto& [id, realValue] : o.sets)
    {
        auto* parameter = processor.apvts.getParameter (id);
        if (parameter == nullptr)
            throw BadArgument { "unknown parameter: " + id };
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

int run (const juce::StringArray& args)
{
    const auto options = parseArguments (args);
    if (options.help)
    {
        std::cout << usage;
        return 0;
    }

    VYRNAudioProcessor processor;

    if (options.listParams)
    {
        listParameters (processor);
        return 0;
    }

    if (options.out.isDirectory() || ! options.out.getParentDirectory().isDirectory()
        || (options.out.exists() && ! options.out.hasWriteAccess()))
        throw BadArgument { "cannot write output: " + options.out.getFullPathName() };

    const auto sequence = buildSequence (options);
    processor.setPlayConfigDetails (0, 2, options.rate, options.block);
    processor.prepareToPlay (options.rate, options.block);
    applySettings (processor, options);

    const double lastEvent = sequence.getNumEvents() > 0 ? sequence.getEndTime() : 0.0;
    const double seconds = options.seconds.value_or (sequence.getNumEvents() > 0 ? lastEvent + 2.0 : 2.0);
    const int totalSamples = (int) std::llround (seconds * options.rate);

    juce::AudioBuffer<float> audio (2, totalSamples);
    juce::AudioBuffer<float> block (2, options.block);
    juce::MidiBuffer midi;
    int nextEvent = 0;

    const double cpuStart = threadCpuSeconds();
    for (int position = 0; position < totalSamples; position += options.block)
    {
        const int n = juce::jmin (options.block, totalSamples - position);
        midi.clear();
        while (nextEvent < sequence.getNumEvents())
        {
            const auto& message = sequence.getEventPointer (nextEvent)->message;
            const auto sample = (juce::int64) std::llround (message.getTimeStamp() * options.rate);
            if (sample >= position + n)
                break;
            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, sample - position));
            ++nextEvent;
        }

        block.setSize (2, n, false, false, true);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom (ch, position, block, ch, 0, n);
    }
    const double cpu = threadCpuSeconds() - cpuStart;

    if (options.stateOut != juce::File())
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        if (! options.stateOut.replaceWithData (state.getData(), state.getSize()))
            throw BadArgument { "cannot write state file: " + options.stateOut.getFullPathName() };
    }

    if (! writeWav (options.out, audio, options.rate))
    {
        options.out.deleteFile();
        throw BadArgument { "cannot write output: " + options.out.getFullPathName() };
    }

    std::cerr << "rendered " << seconds << " s of audio in " << cpu << " s CPU ("
              << (cpu > 0.0 ? seconds / cpu : 0.0) << "x real time)" << std::endl;
    return 0;
}
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        return run (args);
    }
    catch (const BadArgument& e)
    {
        std::cerr << "vyrn-render: " << e.message << std::endl;
        return 2;
    }
}
