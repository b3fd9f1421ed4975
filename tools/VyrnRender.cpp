// vyrn-render: renders notes or a MIDI file through the synth's processor into a WAV file.

#include "Processor/ParameterLayout.h"
#include "Processor/SafeFileAccess.h"
#include "Processor/VYRNAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The longest render asked for or implied by the notes, in seconds.
constexpr double maxSeconds = 3600.0;

// Stereo 32-bit float.
constexpr juce::int64 bytesPerFrame = 2 * 4;

// Never taken as the value of the option before them, so that "--out --help" is a mistake
// rather than a file named "--help".
const juce::StringArray optionNames { "--out", "--rate", "--block", "--seconds", "--notes", "--midi", "--state-in",
                                      "--state-out", "--program", "--set", "--list-params", "--help", "-h" };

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

// Ctrl-C, a kill or a closed terminal ends a render early: its temporary files go, its targets
// stay as they were, and it ends by that signal, as the shell expects.
constexpr int stopSignals[] = { SIGINT, SIGTERM, SIGHUP };
volatile std::sig_atomic_t caughtSignal = 0;

struct Interrupted
{
    int signal;
};

void noteStopSignal (int signal)
{
    caughtSignal = signal;
}

// A signal ignored on entry (nohup, a background job) stays ignored.
void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : stopSignals)
    {
        struct sigaction previous {};
        if (sigaction (signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction (signal, &action, nullptr);
    }
}

void stopIfSignalled()
{
    if (caughtSignal != 0)
        throw Interrupted { caughtSignal };
}

// Holds the stop signals back while it lives, so that the moves replacing the targets run to
// their end; one that comes meanwhile finds the render done.
class StopSignalsHeld
{
public:
    StopSignalsHeld()
    {
        sigset_t held;
        sigemptyset (&held);
        for (const int signal : stopSignals)
            sigaddset (&held, signal);
        pthread_sigmask (SIG_BLOCK, &held, &previous);
    }

    ~StopSignalsHeld() { pthread_sigmask (SIG_SETMASK, &previous, nullptr); }

    StopSignalsHeld (const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator= (const StopSignalsHeld&) = delete;

private:
    sigset_t previous;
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
        if (i + 1 >= args.size() || optionNames.contains (args[i + 1]))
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
    if (o.seconds && ! (*o.seconds >= 0.0 && *o.seconds <= maxSeconds))
        throw BadArgument { "--seconds must be between 0 and " + juce::String ((int) maxSeconds) };
    if (o.stateOut != juce::File() && Vyrn::namesTheSameFile (o.out, o.stateOut))
        throw BadArgument { "--out and --state-out name the same file: " + o.out.getFullPathName() };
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

// Far more than any state block or MIDI file the renderer takes.
constexpr size_t maxInputFileSize = 64 << 20;

// The whole of an input file; a FIFO or a device would stall the render for ever.
juce::MemoryBlock readInputFile (const juce::File& file, const juce::String& what)
{
    auto contents = Vyrn::readRegularFile (file, maxInputFileSize);
    const auto path = file.getFullPathName();
    switch (contents.failure)
    {
        case Vyrn::RegularFileContents::Failure::none:
            return std::move (contents.bytes);
        case Vyrn::RegularFileContents::Failure::folder:
        case Vyrn::RegularFileContents::Failure::notRegular:
            throw BadArgument { what + " is not a regular file: " + path };
        case Vyrn::RegularFileContents::Failure::tooLarge:
            throw BadArgument { what + " is larger than " + juce::String ((int) (maxInputFileSize >> 20)) + " MB: " + path };
        case Vyrn::RegularFileContents::Failure::missing:
        case Vyrn::RegularFileContents::Failure::unreadable:
            break;
    }
    throw BadArgument { "cannot read " + what + ": " + path };
}

// Whether the move of a new file over target is refused by a sticky folder (as /tmp), where
// only the owner of the file or of the folder may replace a file.
bool stickyFolderKeeps (const juce::File& target)
{
    struct stat entry {}, folder {};
    if (::geteuid() == 0 || ::lstat (target.getFullPathName().toRawUTF8(), &entry) != 0
        || ::stat (target.getParentDirectory().getFullPathName().toRawUTF8(), &folder) != 0)
        return false;
    return (folder.st_mode & S_ISVTX) != 0 && entry.st_uid != ::geteuid() && folder.st_uid != ::geteuid();
}

// Refuses, before any work, a target that the final move could not or should not replace:
// a folder, a FIFO or device, a name in a folder that does not exist or takes no new files
// (the temporary file goes there first), or another's file in a sticky folder.
void requireWritableTarget (const juce::File& file, const juce::String& what)
{
    struct stat info {};
    const bool exists = ::stat (file.getFullPathName().toRawUTF8(), &info) == 0;
    const auto folder = file.getParentDirectory();
    if ((exists && (! S_ISREG (info.st_mode) || ! file.hasWriteAccess())) || ! folder.isDirectory()
        || ::access (folder.getFullPathName().toRawUTF8(), W_OK | X_OK) != 0 || stickyFolderKeeps (file))
        throw BadArgument { "cannot write " + what + ": " + file.getFullPathName() };
}

bool moveOver (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

// Puts the finished WAV in place of --out, then the state in place of --state-out, or leaves
// both as they were: the old WAV stays on the disk under a hidden name until the state is in
// place, and goes back if the state's move fails.
void replaceTargets (const Options& o, const juce::File& wav, const juce::File* state)
{
    const juce::String cannotWriteOutput = "cannot write output: " + o.out.getFullPathName();
    if (state == nullptr)
    {
        if (! moveOver (wav, o.out))
            throw BadArgument { cannotWriteOutput };
        return;
    }

    // Whatever stands there, a link to nowhere included.
    struct stat entry {};
    const bool keepOldWav = ::lstat (o.out.getFullPathName().toRawUTF8(), &entry) == 0;
    const auto oldWav = keepOldWav ? Vyrn::keepBeside (o.out, o.stateOut) : juce::File();
    if (keepOldWav && oldWav == juce::File())
        throw BadArgument { cannotWriteOutput };

    // What to add to the message when the old WAV cannot go back: where it is.
    const auto restoreOldWav = [&]() -> juce::String
    {
        if (moveOver (oldWav, o.out))
        {
            oldWav.deleteFile(); // the second name of a file that was never moved
            return {};
        }
        return "; the old output is kept as " + oldWav.getFullPathName();
    };

    if (! moveOver (wav, o.out))
        throw BadArgument { cannotWriteOutput + (keepOldWav ? restoreOldWav() : juce::String()) };

    if (! moveOver (*state, o.stateOut))
    {
        juce::String kept;
        if (keepOldWav)
            kept = restoreOldWav();
        else
            o.out.deleteFile();
        throw BadArgument { "cannot write state file: " + o.stateOut.getFullPathName() + kept };
    }

    if (keepOldWav)
        oldWav.deleteFile();
}

// The bytes JUCE's writer puts before the audio, taken from the writer itself.
juce::int64 wavHeaderBytes (double rate)
{
    auto stream = std::make_unique<juce::MemoryOutputStream>();
    auto* header = stream.get();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        throw BadArgument { "cannot write WAV at " + juce::String (rate) + " Hz" };
    stream.release();
    return (juce::int64) header->getDataSize();
}

// The most frames a plain RIFF file holds: its size field (the whole file less 8 bytes) is 32
// bits. Past 4 GiB of audio JUCE's writer would switch to RF64, which many readers refuse.
juce::int64 maxWavFrames (juce::int64 headerBytes)
{
    constexpr juce::int64 riffLimit = 0xffffffffLL;
    return (riffLimit - (headerBytes - 8)) / bytesPerFrame;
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
        const auto bytes = readInputFile (o.midiFile, "MIDI file");
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile file;
        if (! file.readFrom (in))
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
        const auto block = readInputFile (o.stateIn, "state file");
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

    catchStopSignals();
    requireWritableTarget (options.out, "output");
    if (options.stateOut != juce::File())
        requireWritableTarget (options.stateOut, "state file");

    const auto sequence = buildSequence (options);
    processor.setPlayConfigDetails (0, 2, options.rate, options.block);
    processor.prepareToPlay (options.rate, options.block);
    applySettings (processor, options);

    const double lastEvent = sequence.getNumEvents() > 0 ? sequence.getEndTime() : 0.0;
    const double seconds = options.seconds.value_or (sequence.getNumEvents() > 0 ? lastEvent + 2.0 : 2.0);
    if (! (seconds <= maxSeconds))
        throw BadArgument { "the notes last longer than " + juce::String ((int) maxSeconds) + " s: give --seconds" };
    const auto totalFrames = (juce::int64) std::llround (seconds * options.rate);

    const auto headerBytes = wavHeaderBytes (options.rate);
    if (const auto maxFrames = maxWavFrames (headerBytes); totalFrames > maxFrames)
        throw BadArgument { "a WAV file holds at most " + juce::String (maxFrames) + " frames, not " + juce::String (totalFrames)
                            + ": render shorter or at a lower rate" };

    // Both files go to temporary files first and replace their targets, the WAV and then the
    // state, only once the whole render has succeeded; on any failure before that the targets
    // stay as they were and the temporary files go.
    const BadArgument cannotWriteOutput { "cannot write output: " + options.out.getFullPathName() };
    const auto wavName = Vyrn::temporaryFileBeside (options.out, options.stateOut);
    if (wavName == juce::File())
        throw cannotWriteOutput;
    const juce::TemporaryFile wavFile (options.out, wavName);
    double cpu = 0.0;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (wavFile.getFile());
        if (! stream->openedOk())
            throw cannotWriteOutput;
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), options.rate, 2, 32, {}, 0));
        if (writer == nullptr)
            throw cannotWriteOutput;
        stream.release();

        // Streamed block by block, so that memory stays the same for any length.
        juce::AudioBuffer<float> block (2, options.block);
        juce::MidiBuffer midi;
        int nextEvent = 0;

        const double cpuStart = threadCpuSeconds();
        for (juce::int64 position = 0; position < totalFrames; position += options.block)
        {
            stopIfSignalled();
            const int n = (int) juce::jmin ((juce::int64) options.block, totalFrames - position);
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
            if (! writer->writeFromAudioSampleBuffer (block, 0, n))
                throw cannotWriteOutput;
        }
        cpu = threadCpuSeconds() - cpuStart;
    } // the writer completes the header as it closes the file

    // A failed final write can pass unnoticed by the stream: count the bytes.
    if (wavFile.getFile().getSize() != headerBytes + totalFrames * bytesPerFrame || ! Vyrn::flushToDisk (wavFile.getFile()))
        throw cannotWriteOutput;

    std::optional<juce::TemporaryFile> stateFile;
    if (options.stateOut != juce::File())
    {
        const BadArgument cannotWriteState { "cannot write state file: " + options.stateOut.getFullPathName() };
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto stateName = Vyrn::temporaryFileBeside (options.stateOut, options.out);
        if (stateName == juce::File())
            throw cannotWriteState;
        stateFile.emplace (options.stateOut, stateName);
        {
            juce::FileOutputStream stream (stateFile->getFile());
            if (! stream.openedOk() || ! stream.write (state.getData(), state.getSize()))
                throw cannotWriteState;
            stream.flush(); // to the disk
            if (stream.getStatus().failed())
                throw cannotWriteState;
        }
        if (stateFile->getFile().getSize() != (juce::int64) state.getSize())
            throw cannotWriteState;
    }

    {
        const StopSignalsHeld held;
        stopIfSignalled();
        replaceTargets (options, wavFile.getFile(), stateFile ? &stateFile->getFile() : nullptr);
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
    catch (const Interrupted& e)
    {
        // Everything the render made is gone by now; end as the signal would have.
        std::signal (e.signal, SIG_DFL);
        std::raise (e.signal);
        return 128 + e.signal;
    }
}
