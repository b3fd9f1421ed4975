/*
 * Turns wavetable files (WAV, Surge .wt and Vital JSON) into Wavetable objects. loadFile reads the
 * whole file under the size cap and takes a format hint from the extension; loadFromMemory falls
 * back to sniffing the bytes and dispatches to one of three parsers. Each parser checks a header's
 * declared counts against the buffer before allocating by them, and all three build their result
 * through makeTable, which bounds the samples, sets the frames and builds the mip levels. Any
 * failure returns nullptr and, when the caller passed a string, a message through setError.
 */
#include "WavetableLoader.h"

#include "Wavetable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace Vyrn
{
namespace
{
// The .wt header holds the four-byte "vawt" id, a 32-bit frame size at offset 4, a 16-bit frame
// count at 8 and 16-bit flags at 10.
constexpr size_t wtHeaderBytes = 12;
// Checked in parseWav before the one-frame AudioBuffer is allocated with this many channels.
constexpr unsigned int maximumWavChannels = 64;

// Far beyond any real table and far below float overflow, so the mip-level filtering and
// every later sum stays finite.
constexpr float maximumSampleMagnitude = 1000.0f;

// Compares exactly four bytes, so the caller must have at least four readable bytes at bytes.
bool hasId (const juce::uint8* bytes, const char* id) noexcept
{
    return std::memcmp (bytes, id, 4) == 0;
}

// The memcpy reinterprets the 32-bit pattern as a float without breaking aliasing rules; bytes 00
// 00 80 3F give 1.0f.
float littleEndianFloat (const juce::uint8* bytes) noexcept
{
    const auto bits = juce::ByteOrder::littleEndianInt (bytes);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Shared by all three parsers when the sample total exceeds maximumSamples.
juce::String tooLargeMessage()
{
    return "Wavetable holds more than " + juce::String (WavetableLoader::maximumSamples) + " samples.";
}

// Every table-making path ends here. Samples are made finite and bounded first, so nothing a
// file holds can put a NaN into a mip level, a voice or an effect memory.
std::unique_ptr<Wavetable> makeTable (std::vector<std::vector<float>>&& frames, const juce::String& name,
                                      const juce::String& constructionFailure, juce::String* error)
{
    // Non-finite samples become 0 and the rest are clamped, so 2500 becomes 1000 and -inf becomes
    // 0.
    for (auto& frame : frames)
        for (auto& sample : frame)
            sample = std::isfinite (sample) ? juce::jlimit (-maximumSampleMagnitude, maximumSampleMagnitude, sample)
                                            : 0.0f;

    auto table = std::make_unique<Wavetable>();

    // If Wavetable rejects the frame set, the parser-specific construction message is reported
    // instead of a table.
    if (! table->setFrames (std::move (frames), name))
    {
        WavetableLoader::setError (error, constructionFailure);
        return nullptr;
    }

    // Mip levels are built only once the frames have been accepted.
    table->buildMipmaps();
    return table;
}

//==============================================================================
// JUCE's WAV reader allocates and seeks by the chunk sizes a file declares. This repeats the
// reader's own chunk walk (RF64 included) and refuses any chunk claiming more bytes than remain.
bool chunkSizesFitData (const juce::uint8* bytes, size_t size)
{
    // Buffers that are not RIFF or RF64 WAVE files raise no objection here.
    if (size < 12 || ! hasId (bytes + 8, "WAVE"))
        return true; // the reader walks no chunks

    const bool isRf64 = hasId (bytes, "RF64");
    // Chunks start right after the 12-byte "RIFF"/"RF64" size "WAVE" header; end marks the close
    // of the declared body.
    juce::uint64 offset = 12, end = 0;
    juce::int64 rf64DataLength = 0;

    if (hasId (bytes, "RIFF"))
    {
        // The RIFF size counts bytes after its first 8, so a declared 1000 gives end 1008; the
        // walk is also bounded by the real size.
        end = 8 + (juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 4);
    }
    else if (isRf64)
    {
        // The reader takes the sizes of an RF64 file from a "ds64" chunk that must come first.
        if (size < 20 || ! hasId (bytes + 12, "ds64"))
            return true;

        // The ds64 body holds the 64-bit RIFF size at offset 20 and the 64-bit data length at 28.
        const juce::uint64 ds64Size = juce::ByteOrder::littleEndianInt (bytes + 16);

        // A body shorter than 28 bytes cannot hold both 64-bit sizes, so nothing is checked.
        if (ds64Size < 28)
            return true;

        // The ds64 body must fit after its 8-byte header at 12; a 100-byte buffer allows at most
        // 80.
        if (ds64Size > size - 20)
            return false;

        end = 8 + juce::ByteOrder::littleEndianInt64 (bytes + 20);
        rf64DataLength = (juce::int64) juce::ByteOrder::littleEndianInt64 (bytes + 28);
        // The walk resumes after the ds64 body padded to an even length, so a 28-byte body puts
        // offset at 48.
        offset = 20 + ds64Size + (ds64Size & 1);
    }
    else
    {
        return true;
    }

    // Stops at the declared end or once a chunk header would no longer fit in the buffer.
    while (offset < end && offset + 8 <= size)
    {
        juce::uint64 declared = juce::ByteOrder::littleEndianInt (bytes + offset + 4);

        // In RF64, the data chunk's 32-bit size is replaced by the 64-bit length from ds64.
        if (isRf64 && rf64DataLength > 0 && hasId (bytes + offset, "data"))
            declared = (juce::uint64) rf64DataLength;

        // Written as a subtraction because the loop guarantees offset + 8 <= size, so it cannot
        // wrap.
        if (declared > size - (offset + 8))
            return false;

        // Odd-sized chunks carry one pad byte; declared already fits in the buffer, so the sum
        // cannot overflow.
        offset += 8 + declared + (declared & 1);
    }

    return true;
}

// Tries in order: the clm marker's value, the whole file as one power-of-two frame, then common
// sizes. For 6144 samples the fallback gives 2048, and for 3072 it gives 1024.
int chooseWavFrameSize (const void* data, size_t size, int totalSamples)
{
    const auto chunk = WavetableLoader::findClmChunk (data, size);

    if (! chunk.isEmpty())
    {
        const int declared = WavetableLoader::parseClmFrameSize (chunk);

        // An unusable declared value falls through to the guesses rather than failing.
        if (Wavetable::isPowerOfTwo (declared) && declared <= Wavetable::maxFrameSize)
            return declared;
    }

    if (Wavetable::isPowerOfTwo (totalSamples) && totalSamples <= Wavetable::maxFrameSize)
        return totalSamples;

    for (const int candidate : { 2048, 1024, 4096, 512, 256 })
        if (totalSamples % candidate == 0)
            return candidate;

    // Zero means no size fits; parseWav reports it.
    return 0;
}

// The range is checked in 64 bits before the cast to int, so a huge header value cannot wrap into
// a valid size.
bool isSupportedFrameSize (juce::uint64 samples) noexcept
{
    return samples >= (juce::uint64) Wavetable::minFrameSize && samples <= (juce::uint64) Wavetable::maxFrameSize
        && Wavetable::isPowerOfTwo ((int) samples);
}

// The only depths passed to the reader in parseWav.
bool isDecodableBitDepth (unsigned int bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

//==============================================================================
// JUCE's JSON reader recurses once per nesting level, and adds up a number's integer and
// exponent digits in fixed-size integers without an overflow check (taking any character
// after a '-' as the first digit). This pass reads the text as that reader will, skipping
// strings in either quote with their backslash escapes, and names the first thing the reader
// could not survive; an empty result means the text is safe to parse.
juce::String findJsonHazard (const juce::String& text)
{
    // Eighteen nines stay below 9.22e18, the 64-bit limit.
    constexpr int maximumIntegerDigits = 18;  // fits a 64-bit integer
    constexpr int maximumExponentDigits = 9;  // fits a 32-bit integer, leading zeros aside
    const juce::String unreadableNumber ("unreadable number.");

    auto p = text.getCharPointer();
    int depth = 0;
    juce::juce_wchar openQuote = 0;

    // Advances p past a run of digits; with skipLeadingZeros, "0000012" counts as 2.
    const auto countDigits = [&p] (bool skipLeadingZeros)
    {
        int count = 0;
        for (; p.isDigit(); ++p)
            if (*p != '0' || count > 0 || ! skipLeadingZeros)
                ++count;
        return count;
    };

    while (! p.isEmpty())
    {
        // Only outside strings, where a number begins with '-' or a digit.
        if (openQuote == 0 && (*p == '-' || p.isDigit()))
        {
            if (*p == '-')
            {
                // Whitespace after '-' is skipped the way the reader skips it, and any non-digit
                // after it is refused.
                p = (p + 1).findEndOfWhitespace();

                if (! p.isDigit())
                    return unreadableNumber;
            }

            // A 19-digit integer part is refused.
            if (countDigits (false) > maximumIntegerDigits)
                return unreadableNumber;

            if (*p == '.')
            {
                ++p;
                countDigits (false); // fraction digits are read safely, however many
            }

            if (*p == 'e' || *p == 'E')
            {
                ++p;

                if (*p == '+' || *p == '-')
                    ++p;

                if (countDigits (true) > maximumExponentDigits)
                    return unreadableNumber;
            }

            // p already points past the number, so the loop resumes with whatever follows it.
            continue;
        }

        const auto c = p.getAndAdvance();

        if (openQuote != 0)
        {
            // A backslash consumes the next character, so an escaped quote does not close the
            // string; the check stops it stepping past the end.
            if (c == '\\' && ! p.isEmpty())
                ++p;
            else if (c == openQuote)
                openQuote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            openQuote = c;
        }
        else if (c == '[' || c == '{')
        {
            // Both bracket kinds count toward the same depth.
            if (++depth > WavetableLoader::maximumJsonDepth)
                return "nested deeper than " + juce::String (WavetableLoader::maximumJsonDepth) + " levels.";
        }
        else if (c == ']' || c == '}')
        {
            // Unbalanced closers only lower the count; only opening depth is bounded.
            --depth;
        }
    }

    return {};
}

// The bytes as UTF-8 text, each character re-encoded the way JUCE decodes it. Only in
// well-formed UTF-8 do all of JUCE's ways of stepping through text agree (a stray byte may
// otherwise read as a quote or hide a bracket), so the hazard check and the JSON reader
// see the same characters.
juce::String wellFormedText (const void* data, size_t size)
{
    // An empty buffer gives an empty string, which sniffFormat and the parser then handle as text
    // with no content.
    if (size == 0)
        return {};

    const auto* chars = static_cast<const char*> (data);
    // Decodes the bytes with JUCE's UTF-8 pointer; the loop below writes back exactly the
    // characters that decoding produced.
    const juce::String raw (juce::CharPointer_UTF8 (chars), juce::CharPointer_UTF8 (chars + size));
    juce::MemoryOutputStream text (size);

    for (auto p = raw.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();

        // Stops at the first zero character, so text after an embedded zero byte is dropped.
        if (c == 0)
            break;

        text.appendUTF8Char (c);
    }

    return text.toUTF8();
}

// Checks the "RIFF" id, then the "vawt" id, then whether the first non-whitespace byte opens a
// JSON object or array; anything else gives an empty format.
juce::String sniffFormat (const juce::uint8* bytes, size_t size)
{
    if (hasId (bytes, "RIFF"))
        return "wav";

    if (hasId (bytes, "vawt"))
        return "wt";

    for (size_t i = 0; i < size; ++i)
    {
        const auto c = bytes[i];

        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;

        // Only the first non-whitespace byte decides; a buffer of only whitespace falls through to
        // the empty result.
        return (c == '{' || c == '[') ? "vitaltable" : "";
    }

    return {};
}
}

//==============================================================================
void WavetableLoader::setError (juce::String* error, const juce::String& text)
{
    // A null pointer means the caller wants no message.
    if (error != nullptr)
        *error = text;
}

bool WavetableLoader::isLoadableFile (const juce::File& file)
{
    std::error_code error;
    // The error_code form of is_regular_file reports failure as false instead of throwing; the
    // size cap is applied before anything is read.
    return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error)
        && file.getSize() <= maximumFileBytes;
}

std::unique_ptr<Wavetable> WavetableLoader::loadFile (const juce::File& file, juce::String* error)
{
    const auto path = file.getFullPathName();

    // Checked first so a missing file gets its own message.
    if (! file.existsAsFile())
    {
        setError (error, "File does not exist: " + path);
        return nullptr;
    }

    juce::MemoryBlock contents;

    // The loadability test is repeated here, so the type and size limits also hold for callers
    // that did not scan with findWavetableFiles.
    if (! isLoadableFile (file) || ! file.loadFileAsData (contents))
    {
        setError (error, "Could not read file: " + path);
        return nullptr;
    }

    const auto extension = file.getFileExtension().toLowerCase();
    // The extension is lower-cased, so ".WAV" also gives "wav"; any other extension leaves the
    // hint empty and the bytes decide.
    const juce::String hint = extension == ".wav"          ? "wav"
                              : extension == ".wt"         ? "wt"
                              : extension == ".vitaltable" ? "vitaltable"
                                                           : "";

    return loadFromMemory (contents.getData(), contents.getSize(), hint, file.getFileNameWithoutExtension(), error);
}

std::unique_ptr<Wavetable> WavetableLoader::loadFromMemory (const void* data, size_t size, const juce::String& hint,
                                                            const juce::String& name, juce::String* error)
{
    // At least 16 bytes, which covers the 12-byte .wt header and the four-byte id reads in
    // sniffFormat.
    if (data == nullptr || size <= 15)
    {
        setError (error, "Buffer too small to contain a wavetable.");
        return nullptr;
    }

    // A non-empty hint wins over the content, so a ".wav" file holding "vawt" data goes to
    // parseWav.
    const auto format = hint.isNotEmpty() ? hint : sniffFormat (static_cast<const juce::uint8*> (data), size);

    if (format == "wav")
        return parseWav (data, size, name, error);

    if (format == "wt")
        return parseWt (data, size, name, error);

    if (format == "vitaltable")
        return parseVitaltable (data, size, name, error);

    setError (error, "Unrecognised wavetable format.");
    return nullptr;
}

//==============================================================================
std::unique_ptr<Wavetable> WavetableLoader::parseWav (const void* data, size_t size, const juce::String& name,
                                                      juce::String* error)
{
    // Runs before JUCE's reader ever sees the data.
    if (! chunkSizesFitData (static_cast<const juce::uint8*> (data), size))
    {
        setError (error, "WAV chunk claims more bytes than the file holds.");
        return nullptr;
    }

    juce::WavAudioFormat wavFormat;
    // The stream does not copy the data (false) and is owned by the reader (true); data outlives
    // the reader because both live only in this call.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wavFormat.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr)
    {
        setError (error, "Not a valid WAV file.");
        return nullptr;
    }

    // The header's counts are only claims: check them before anything is allocated by them.
    if (reader->numChannels < 1 || reader->numChannels > maximumWavChannels)
    {
        setError (error, "WAV has an unsupported channel count: " + juce::String (reader->numChannels));
        return nullptr;
    }

    const auto length = reader->lengthInSamples;
    // Rounds up to whole bytes with a minimum of 1, so 24 bits gives 3.
    const auto bytesPerSample = (juce::int64) juce::jmax (1u, (reader->bitsPerSample + 7) / 8);

    // 10000 stereo 16-bit samples claim 40000 bytes, so a 30000-byte buffer is refused; the int
    // bound also makes the cast to int below exact.
    if (length > std::numeric_limits<int>::max()
        || length * (juce::int64) reader->numChannels * bytesPerSample > (juce::int64) size)
    {
        setError (error, "WAV header promises more audio than the file holds.");
        return nullptr;
    }

    if (length < Wavetable::minFrameSize)
    {
        setError (error, "WAV is too short to contain a single-cycle frame.");
        return nullptr;
    }

    if (length > maximumSamples)
    {
        setError (error, tooLargeMessage());
        return nullptr;
    }

    const int totalSamples = (int) length;
    const int frameSize = chooseWavFrameSize (data, size, totalSamples);

    if (frameSize == 0 || totalSamples % frameSize != 0)
    {
        setError (error, "Could not determine wavetable frame size for " + name + " (total samples = "
                             + juce::String (totalSamples) + ").");
        return nullptr;
    }

    // The reader writes nothing at other depths and would leave the buffer as it was.
    if (! isDecodableBitDepth (reader->bitsPerSample))
    {
        setError (error, "Failed to decode WAV audio data.");
        return nullptr;
    }

    // One frame at a time, so memory stays at the table's size whatever the channel count.
    const int channels = (int) reader->numChannels;
    // One frame-sized buffer is reused for every frame.
    juce::AudioBuffer<float> buffer (channels, frameSize);
    std::vector<std::vector<float>> frames ((size_t) (totalSamples / frameSize));

    for (size_t f = 0; f < frames.size(); ++f)
    {
        // Reads frame f starting at sample f * frameSize.
        if (! reader->read (&buffer, 0, frameSize, (juce::int64) f * frameSize, true, true))
        {
            setError (error, "Failed to decode WAV audio data.");
            return nullptr;
        }

        auto& frame = frames[f];
        frame.resize ((size_t) frameSize);

        for (int s = 0; s < frameSize; ++s)
        {
            float sum = 0.0f;

            for (int ch = 0; ch < channels; ++ch)
                sum += buffer.getSample (ch, s);

            // Channels are averaged to mono, so L 0.5 and R -0.1 give 0.2.
            frame[(size_t) s] = sum / (float) channels;
        }
    }

    return makeTable (std::move (frames), name, "Wavetable construction failed (bad frame dimensions).", error);
}

juce::MemoryBlock WavetableLoader::findClmChunk (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size < 20 || ! hasId (bytes, "RIFF") || ! hasId (bytes + 8, "WAVE"))
        return {};

    // 64-bit offsets, and every step moves forward by at least one header.
    for (juce::uint64 offset = 12; offset + 8 <= size;)
    {
        // The body size is 32-bit while offsets are 64-bit, so the sums below cannot wrap.
        const juce::uint64 bodySize = juce::ByteOrder::littleEndianInt (bytes + offset + 4);
        const auto bodyStart = offset + 8;

        if (hasId (bytes + offset, "clm "))
        {
            // Clipped to the buffer's end, so a truncated clm chunk still yields the bytes that
            // are present.
            const auto bodyEnd = juce::jmin ((juce::uint64) size, bodyStart + bodySize);
            return { bytes + bodyStart, (size_t) (bodyEnd - bodyStart) };
        }

        // Skips the body and its pad byte for odd sizes.
        offset = bodyStart + bodySize + (bodySize & 1);
    }

    return {};
}

int WavetableLoader::parseClmFrameSize (const juce::MemoryBlock& chunk)
{
    // The body is text and ends at its first zero byte, if any.
    const auto* text = static_cast<const char*> (chunk.getData());
    const auto* end = text + chunk.getSize();
    // Text after the first zero byte is ignored.
    end = std::find (text, end, '\0');

    constexpr char marker[] = "<!>";
    // The frame size is the number written after the "<!>" marker.
    const auto* p = std::search (text, end, marker, marker + 3);

    if (p == end)
        return 0;

    p += 3;

    // Skips spaces and the characters from tab through carriage return.
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;

    const bool negative = p != end && *p == '-';

    if (p != end && (*p == '-' || *p == '+'))
        ++p;

    // Saturates instead of overflowing; a saturated value is never a usable frame size.
    juce::int64 value = 0;

    // "<!>2048 10000000" gives 2048, because reading stops at the first non-digit.
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (value * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max());

    // The sign is kept; chooseWavFrameSize decides whether the value is usable.
    return (int) (negative ? -value : value);
}

//==============================================================================
std::unique_ptr<Wavetable> WavetableLoader::parseWt (const void* data, size_t size, const juce::String& name,
                                                     juce::String* error)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size < wtHeaderBytes)
    {
        setError (error, ".wt file too small to contain a header.");
        return nullptr;
    }

    if (! hasId (bytes, "vawt"))
    {
        setError (error, "Not a Surge .wt file (missing 'vawt' magic).");
        return nullptr;
    }

    // A 32-bit value that isSupportedFrameSize checks in 64 bits.
    const auto frameSize = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (! isSupportedFrameSize (frameSize))
    {
        setError (error, "Unsupported Surge .wt frame size: " + juce::String (frameSize));
        return nullptr;
    }

    const auto frameCount = juce::ByteOrder::littleEndianShort (bytes + 8);
    const auto flags = juce::ByteOrder::littleEndianShort (bytes + 10);

    if (frameCount == 0)
    {
        setError (error, "Surge .wt declares zero frames.");
        return nullptr;
    }

    if ((flags & 1) != 0)
    {
        setError (error, "Surge .wt is a sample file, not a wavetable.");
        return nullptr;
    }

    // Flag value 4 selects 16-bit integers; otherwise samples are 32-bit floats.
    const bool is16Bit = (flags & 4) != 0;
    const size_t bytesPerSample = is16Bit ? 2 : 4;
    // At most 65535 frames times the frame size, computed in size_t.
    const size_t totalSamples = (size_t) frameCount * frameSize;

    // size is at least 12 here, so the subtraction cannot wrap; 32 frames of 2048 floats need
    // 262144 payload bytes.
    if (size - wtHeaderBytes < totalSamples * bytesPerSample)
    {
        setError (error, "Surge .wt is truncated (header promises more data than file holds).");
        return nullptr;
    }

    if (totalSamples > (size_t) maximumSamples)
    {
        setError (error, tooLargeMessage());
        return nullptr;
    }

    // Frames are allocated only after both the truncation and total-size checks pass.
    std::vector<std::vector<float>> frames (frameCount, std::vector<float> (frameSize));
    const auto* sample = bytes + wtHeaderBytes;

    for (auto& frame : frames)
    {
        for (auto& value : frame)
        {
            // 16-bit samples are scaled by 1/32768, so -32768 gives -1.0 and 16384 gives 0.5.
            value = is16Bit ? (float) (juce::int16) juce::ByteOrder::littleEndianShort (sample) * (1.0f / 32768.0f)
                            : littleEndianFloat (sample);
            sample += bytesPerSample;
        }
    }

    return makeTable (std::move (frames), name, "Wavetable construction failed for Surge .wt.", error);
}

//==============================================================================
std::unique_ptr<Wavetable> WavetableLoader::parseVitaltable (const void* data, size_t size, const juce::String& name,
                                                             juce::String* error)
{
    // The hazard scan and the parser both read this same re-encoded string.
    const auto text = wellFormedText (data, size);
    const auto hazard = findJsonHazard (text);

    if (hazard.isNotEmpty())
    {
        setError (error, "Not valid Vital JSON: " + hazard);
        return nullptr;
    }

    juce::var root;
    const auto parsed = juce::JSON::parse (text, root);

    // The top level must be an object or array, so a bare number is refused even though it parses.
    if (parsed.failed() || ! (root.isObject() || root.isArray()))
    {
        setError (error, "Not valid Vital JSON: " + parsed.getErrorMessage());
        return nullptr;
    }

    juce::StringArray waveData;
    // Gathers every string-valued "wave_data" in the tree, in traversal order; each becomes one
    // frame.
    collectWaveData (root, waveData);

    if (waveData.isEmpty())
    {
        setError (error, "This .vitaltable uses modular components that require Vital's renderer. Open it in Vital "
                         "and use File > Export Wavetable to WAV, then load the WAV.");
        return nullptr;
    }

    std::vector<std::vector<float>> frames;

    for (const auto& encoded : waveData)
    {
        auto keyframe = decodeBase64Floats (encoded);

        // Only the first keyframe's size is checked against the supported range; later keyframes
        // must match it. A failed base64 decode yields size 0 and is refused either way.
        if (frames.empty() && ! isSupportedFrameSize (keyframe.size()))
        {
            setError (error, "Vital keyframe has unsupported frame size: " + juce::String (keyframe.size()));
            return nullptr;
        }

        if (! frames.empty() && keyframe.size() != frames.front().size())
        {
            setError (error, juce::String (juce::CharPointer_UTF8 (
                                 "Vital keyframes have inconsistent frame sizes \xe2\x80\x94 this file likely needs "
                                 "Vital's renderer. Export to WAV from Vital instead.")));
            return nullptr;
        }

        frames.push_back (std::move (keyframe));
    }

    // frames is not empty here, because waveData was not empty and every keyframe was either
    // pushed or caused a return.
    if (frames.size() * frames.front().size() > (size_t) maximumSamples)
    {
        setError (error, tooLargeMessage());
        return nullptr;
    }

    return makeTable (std::move (frames), name, "Wavetable construction failed for Vital file.", error);
}

void WavetableLoader::collectWaveData (const juce::var& node, juce::StringArray& out)
{
    if (auto* object = node.getDynamicObject())
    {
        for (const auto& property : object->getProperties())
        {
            // A "wave_data" that is not a string is searched like any other value.
            if (property.name.toString() == "wave_data" && property.value.isString())
                out.add (property.value.toString());
            else
                collectWaveData (property.value, out);
        }
    }
    else if (auto* array = node.getArray())
    {
        for (const auto& element : *array)
            collectWaveData (element, out);
    }
}

std::vector<float> WavetableLoader::decodeBase64Floats (const juce::String& text)
{
    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, text))
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (decoded.getData());
    // Trailing bytes that do not fill a whole float are dropped.
    std::vector<float> samples (decoded.getDataSize() / 4);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = littleEndianFloat (bytes + 4 * i);

    return samples;
}
}
