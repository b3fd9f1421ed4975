/*
 * Builds wavetable file images in memory, byte by byte, and pairs each with the load result it
 * must give. Container writers lay out RIFF/RF64 WAVE chunks, the 'vawt' .wt header and Vital
 * JSON. Payload helpers feed them by turning int16 or float vectors into little-endian bytes.
 * Sample generators (a repeating ramp and harmonic sines) give values whose position can still be
 * checked after loading. The Case lists at the end combine these into rows of a label, a parser
 * hint, the bytes, and either an expected error text or an expected frame count and frame size.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Wavetable files built byte by byte: the loader tests read them, and the fuzzer's seed corpus
// is written from the same tables (fuzz/WriteSeeds.cpp).
namespace vyrn::test::fixtures
{
// Copies exactly size() bytes, so embedded NULs are kept and no terminator is added; the 11-byte
// .wt header case relies on this.
inline juce::MemoryBlock textBlock (const std::string& text)
{
    return { text.data(), text.size() };
}

//==============================================================================
struct Chunk
{
    std::string id; // four characters
    // Written as is after the size field; its real size, not declaredSize, decides whether a pad
    // byte follows.
    juce::MemoryBlock body;
    std::optional<uint32_t> declaredSize; // the body's real size unless set
};

// JUCE's streams write little-endian, as every one of these formats stores its numbers.
using Writer = juce::MemoryOutputStream;

// A RIFF (or RF64) WAVE image; odd bodies get their pad byte.
inline juce::MemoryBlock riffImage (const std::vector<Chunk>& chunks, const std::string& form = "RIFF")
{
    // The form's size field counts from "WAVE" onward, so the chunks go into this separate stream
    // first and its length is measured afterwards.
    Writer body;
    body.write ("WAVE", 4);

    for (const auto& chunk : chunks)
    {
        body.write (chunk.id.data(), 4);
        // A declared uint32 such as 0xffffffff is cast to int and written as the same four bytes,
        // so any 32-bit value can be claimed.
        body.writeInt ((int) chunk.declaredSize.value_or ((uint32_t) chunk.body.getSize()));
        body << chunk.body;

        // Chunks start on even offsets, so an odd body gets one zero byte that its size field does
        // not count; e.g. body "abc" writes size 3, then 4 bytes.
        if (chunk.body.getSize() % 2 != 0)
            body.writeByte (0);
    }

    Writer image;
    image.write (form.data(), 4);
    // RF64 writes all ones (-1) here and leaves real lengths to a ds64 chunk; RIFF writes the body
    // length, which excludes its own 8-byte header.
    image.writeInt (form == "RF64" ? -1 : (int) body.getDataSize());
    image << body;
    return image.getMemoryBlock();
}

// Writes the 16-byte WAVE format body: format tag (1 for PCM, 3 for float in these tests),
// channels, a fixed 44100 Hz rate, byte rate, block align and bits. blockAlign uses integer
// division: 16-bit stereo gives 4 (byte rate 176400), 12-bit mono gives 1 and 12-bit stereo 3.
inline Chunk fmtChunk (int format, uint32_t channels, int bits)
{
    constexpr uint32_t sampleRate = 44100;
    const auto blockAlign = channels * (uint32_t) bits / 8;
    Writer body;
    body.writeShort ((short) format);
    // The short cast keeps the low 16 bits, so 0xffff channels is written as all ones.
    body.writeShort ((short) channels);
    body.writeInt ((int) sampleRate);
    body.writeInt ((int) (sampleRate * blockAlign));
    body.writeShort ((short) blockAlign);
    body.writeShort ((short) bits);
    return { "fmt ", body.getMemoryBlock() };
}

// Two little-endian bytes per sample in vector order, with no header or count.
inline juce::MemoryBlock int16Payload (const std::vector<int16_t>& samples)
{
    Writer payload;
    for (auto sample : samples)
        payload.writeShort (sample);
    return payload.getMemoryBlock();
}

// Four bytes per sample carrying the float's bits, so NaN and infinities are written unchanged.
inline juce::MemoryBlock floatPayload (const std::vector<float>& samples)
{
    Writer payload;
    for (auto sample : samples)
        payload.writeFloat (sample);
    return payload.getMemoryBlock();
}

// Only the fmt chunk beside it says how many channels the interleaved values hold.
inline Chunk pcm16Data (const std::vector<int16_t>& interleaved)
{
    return { "data", int16Payload (interleaved) };
}

inline Chunk floatData (const std::vector<float>& interleaved)
{
    return { "data", floatPayload (interleaved) };
}

// A ramp that repeats every 100 samples: any frame cut shows in the values.
inline std::vector<int16_t> rampSamples (int count)
{
    std::vector<int16_t> samples ((size_t) count);
    for (int i = 0; i < count; ++i)
        samples[(size_t) i] = (int16_t) ((i % 100) * 300 - 15000);
    return samples;
}

// Mono 16-bit PCM of `length` samples, with a "clm " chunk before the data when clm is given.
inline juce::MemoryBlock wav16 (int length, const std::string& clm = {})
{
    // Format tag 1, mono, 16 bits.
    std::vector<Chunk> chunks { fmtChunk (1, 1, 16) };

    // Placed between fmt and data, so a reader must step over it to reach the samples.
    if (! clm.empty())
        chunks.push_back ({ "clm ", textBlock (clm) });

    chunks.push_back (pcm16Data (rampSamples (length)));
    return riffImage (chunks);
}

//==============================================================================
inline juce::MemoryBlock wtImage (uint32_t frameSize, uint32_t frameCount, uint32_t flags, const juce::MemoryBlock& payload)
{
    // A 12-byte header: "vawt", a 32-bit frame size, then frame count and flags cut to 16 bits
    // each. The payload follows with no padding and no check against the header, so the bad-size
    // cases can be built.
    Writer image;
    image.write ("vawt", 4);
    image.writeInt ((int) frameSize);
    image.writeShort ((short) frameCount);
    image.writeShort ((short) flags);
    image << payload;
    return image.getMemoryBlock();
}

// One cycle per harmonic over size samples at amplitude 0.5, starting at 0; e.g. size 4, harmonic
// 1 gives 0, 0.5, about 0, -0.5.
inline std::vector<float> sineFrame (int size, int harmonic = 1)
{
    std::vector<float> frame ((size_t) size);
    for (int i = 0; i < size; ++i)
        frame[(size_t) i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * harmonic * i / size);
    return frame;
}

// count frames of size samples as 32-bit floats, frame f a sine of harmonic f + 1.
inline juce::MemoryBlock sineFramesPayload (int count, int size)
{
    // Frames are concatenated, frame f taking samples f * size up to (f + 1) * size - 1.
    std::vector<float> samples;
    for (int f = 0; f < count; ++f)
    {
        const auto frame = sineFrame (size, f + 1);
        samples.insert (samples.end(), frame.begin(), frame.end());
    }
    return floatPayload (samples);
}

//==============================================================================
inline juce::String base64Floats (const std::vector<float>& samples)
{
    // Encodes 4 bytes per float, the form the Vital cases put in wave_data.
    return juce::Base64::toBase64 (floatPayload (samples).getData(), samples.size() * sizeof (float));
}

// {"wave_data": "..."} for each keyframe, in an object or an array root.
inline juce::MemoryBlock vitalImage (const std::vector<juce::String>& waveData, bool arrayRoot = false)
{
    // Strings are pasted in without JSON escaping; callers pass Base64 or plain text with no
    // quotes or backslashes.
    juce::StringArray entries;
    for (const auto& encoded : waveData)
        entries.add ("{\"type\": \"Wave Source\", \"wave_data\": \"" + encoded + "\"}");

    const auto keyframes = "[" + entries.joinIntoString (", ") + "]";
    // With arrayRoot the keyframe array is the whole document; otherwise it sits at
    // groups[0].components[0].keyframes under an object named "t".
    const auto json = arrayRoot ? keyframes
                                : "{\"name\": \"t\", \"groups\": [{\"components\": [{\"keyframes\": " + keyframes + "}]}]}";
    // The UTF-8 bytes without a terminating NUL.
    return { json.toRawUTF8(), json.getNumBytesAsUTF8() };
}

inline juce::MemoryBlock repeated (const std::string& prefix, const std::string& unit, int count, const std::string& suffix = {})
{
    // The text is prefix, then unit count times, then suffix; e.g. ("[", "x", 3, "]") gives
    // "[xxx]". Count 50000 builds nesting far deeper than the 256 levels the crafted cases expect.
    std::string text = prefix;
    for (int i = 0; i < count; ++i)
        text += unit;
    return textBlock (text + suffix);
}

//==============================================================================
// A file and what loading it must give: an error text, or (when error is empty) a table of
// `frames` frames of `frameSize` samples.
struct Case
{
    std::string label;
    // The loader tests pick the parser from it: "wav", "wt", or otherwise the Vital parser.
    juce::String hint;
    juce::MemoryBlock bytes;
    juce::String error;
    // Left at 0 when error is set, where they are not checked.
    int frames = 0;
    int frameSize = 0;
};

inline std::vector<Case> wavFrameSizeCases()
{
    // Error text for lengths that no frame size splits; "t" is the name the tests pass to the
    // loader.
    const auto noFrameSize = [] (int length)
    { return "Could not determine wavetable frame size for t (total samples = " + juce::String (length) + ")."; };

    // The rows fix the splits: 2048 and 8192 samples stay one frame, 16384 gives 8 x 2048, 6144
    // gives 3 x 2048, and 2560 gives 5 x 512. A clm of 256 on 65536 gives 256 x 256, but clm
    // "-2048" or "abc" falls back to 32 x 2048. 3000 samples fit no size, even with clm 2048.
    return {
        { "2048 samples", "wav", wav16 (2048), {}, 1, 2048 },
        { "8192 samples", "wav", wav16 (8192), {}, 1, 8192 },
        { "16384 samples", "wav", wav16 (16384), {}, 8, 2048 },
        { "6144 samples", "wav", wav16 (6144), {}, 3, 2048 },
        { "2560 samples", "wav", wav16 (2560), {}, 5, 512 },
        { "3000 samples", "wav", wav16 (3000), noFrameSize (3000) },
        { "clm 256 on 65536", "wav", wav16 (65536, "<!>256 10000000000"), {}, 256, 256 },
        { "clm -2048 on 65536", "wav", wav16 (65536, "<!>-2048"), {}, 32, 2048 },
        { "clm abc on 65536", "wav", wav16 (65536, "<!>abc"), {}, 32, 2048 },
        { "clm 2048 on 3000", "wav", wav16 (3000, "<!>2048"), noFrameSize (3000) },
        { "clm 32 on 64", "wav", wav16 (64, "<!>32"), "Wavetable construction failed (bad frame dimensions)." },
        { "63 samples", "wav", wav16 (63), "WAV is too short to contain a single-cycle frame." },
    };
}

inline std::vector<Case> wtHeaderCases()
{
    // One 64-sample float frame (256 bytes), reused where the payload size does not matter or is
    // meant to fall short.
    const auto frame = floatPayload (sineFrame (64));
    // Two 256-sample frames make 2048 bytes, exactly what a 256 x 2 header promises. One byte less
    // must fail as truncated, while one byte more loads, so trailing bytes are allowed.
    auto oneShort = sineFramesPayload (2, 256);
    oneShort.setSize (oneShort.getSize() - 1);
    auto oneExtra = sineFramesPayload (2, 256);
    oneExtra.append ("x", 1);
    auto badMagic = wtImage (64, 1, 0, frame);
    // Only the case of the first magic letter differs.
    badMagic[0] = 'V';

    // "65535 frames of 8192 promised" asks for 65535 * 8192 * 4 bytes, about 2 GiB, against a
    // 256-byte payload. "frame size 2^31" shows the header size printed as unsigned.
    return {
        { "11 bytes", "wt", textBlock (std::string ("vawt\x40\0\0\0\x01\0\0", 11)), ".wt file too small to contain a header." },
        { "bad magic", "wt", badMagic, "Not a Surge .wt file (missing 'vawt' magic)." },
        { "frame size 2^31", "wt", wtImage (0x80000000u, 1, 0, frame), "Unsupported Surge .wt frame size: 2147483648" },
        { "frame size 32", "wt", wtImage (32, 2, 0, frame), "Unsupported Surge .wt frame size: 32" },
        { "frame size 96", "wt", wtImage (96, 1, 0, sineFramesPayload (1, 96)), "Unsupported Surge .wt frame size: 96" },
        { "zero frames", "wt", wtImage (64, 0, 0, frame), "Surge .wt declares zero frames." },
        { "sample file", "wt", wtImage (64, 1, 1 | 4, frame), "Surge .wt is a sample file, not a wavetable." },
        { "one byte short", "wt", wtImage (256, 2, 0, oneShort),
          "Surge .wt is truncated (header promises more data than file holds)." },
        { "one byte extra", "wt", wtImage (256, 2, 0, oneExtra), {}, 2, 256 },
        { "65535 frames of 8192 promised", "wt", wtImage (8192, 65535, 0, frame),
          "Surge .wt is truncated (header promises more data than file holds)." },
    };
}

inline const juce::String needsRenderer ("This .vitaltable uses modular components that require Vital's renderer. "
                                         "Open it in Vital and use File > Export Wavetable to WAV, then load the WAV.");

inline std::vector<Case> vitalCases()
{
    // Reused so the object-root case holds three identical keyframes.
    const auto k2048 = base64Floats (sineFrame (2048));

    // The em dash in the inconsistent-size text is built from UTF-8 so it stays one character. A
    // first keyframe that is not Base64 decodes to no floats, so it is reported as frame size 0.
    // "root is a number" expects JSON position 1:3, just past the two leading spaces.
    return {
        { "array root", "vitaltable", vitalImage ({ k2048, base64Floats (sineFrame (2048, 3)) }, true), {}, 2, 2048 },
        { "object root", "vitaltable", vitalImage ({ k2048, k2048, k2048 }), {}, 3, 2048 },
        { "2048 then 1024", "vitaltable", vitalImage ({ k2048, base64Floats (sineFrame (1024)) }),
          juce::String (juce::CharPointer_UTF8 ("Vital keyframes have inconsistent frame sizes \xe2\x80\x94 this file likely "
                                                "needs Vital's renderer. Export to WAV from Vital instead.")) },
        { "one keyframe of 96", "vitaltable", vitalImage ({ base64Floats (std::vector<float> (96, 0.25f)) }),
          "Vital keyframe has unsupported frame size: 96" },
        { "first keyframe not Base64", "vitaltable", vitalImage ({ "not base64!", k2048 }),
          "Vital keyframe has unsupported frame size: 0" },
        { "only non-string wave_data", "vitaltable", textBlock (R"({"groups": [{"wave_data": [1, 2]}, {"wave_data": {"x": 3}}]})"),
          needsRenderer },
        { "long fractions, zero-led exponents and 18-digit integers", "vitaltable",
          textBlock (R"({"a": [0.12345678901234567890123, - 1e-0000000000005, 123456789012345678], "wave_data": 7})"),
          needsRenderer },
        { "root is a number", "vitaltable", textBlock ("  42, and some more text"),
          "Not valid Vital JSON: 1:3: error: Expected '{' or '['" },
        { "empty text", "vitaltable", textBlock (std::string (20, ' ')), "Not valid Vital JSON: " },
    };
}

//==============================================================================
inline Chunk sized (Chunk chunk, uint32_t declaredSize)
{
    // Takes the chunk by value and overrides only its size field; the body, and so its pad byte,
    // stay as they were.
    chunk.declaredSize = declaredSize;
    return chunk;
}

// Files made to break a careless reader: each must give a failure text or a finite table.
inline std::vector<Case> craftedCases()
{
    // Texts shared by several cases below.
    const juce::String chunkTooLong ("WAV chunk claims more bytes than the file holds.");
    const juce::String jsonTooDeep ("Not valid Vital JSON: nested deeper than 256 levels.");
    const juce::String unreadableNumber ("Not valid Vital JSON: unreadable number.");
    // 2048 mono 16-bit ramp samples, 4096 bytes, which load as one 2048-sample frame.
    const auto pcm = pcm16Data (rampSamples (2048));

    // 48 bytes whose data chunk claims 4,294,967,295 one-byte samples.
    auto endlessData = riffImage ({ fmtChunk (1, 1, 8), sized ({ "data", textBlock ("abcd") }, 0xffffffff) });

    // RF64 takes the data length from its "ds64" chunk.
    Writer ds64;
    // ds64 body: 64-bit RIFF size 1000, data size 2^62, sample count 0, then a zero table count.
    ds64.writeInt64 (1000);
    ds64.writeInt64 (1ll << 62);
    ds64.writeInt64 (0);
    ds64.writeInt (0);
    // Form "RF64" makes the header size all ones, so only ds64 gives the data length.
    auto rf64 = riffImage ({ { "ds64", ds64.getMemoryBlock() }, fmtChunk (1, 1, 16), pcm }, "RF64");

    // A LIST body of form adtl with one labl sub-chunk whose size claims 0xfffffff0 bytes, with
    // nothing after it. It is used with that outer size (must fail) and with its real 12-byte size
    // (must load as 1 x 2048).
    Writer adtl;
    adtl.write ("adtllabl", 8);
    adtl.writeInt ((int) 0xfffffff0);

    // Floats no table should hold: NaN, infinities, and values whose sums overflow.
    auto hostile = sineFrame (2048);
    hostile[0] = std::numeric_limits<float>::quiet_NaN();
    hostile[1] = std::numeric_limits<float>::infinity();
    hostile[2] = -std::numeric_limits<float>::infinity();
    // Every odd index from 3 holds 3e38, so two neighbours added together pass the float maximum
    // of about 3.4e38.
    for (size_t i = 3; i < 2048; i += 2)
        hostile[i] = 3.0e38f;

    // Each sample goes into both left and right.
    std::vector<float> hostileStereo;
    for (auto sample : hostile)
        hostileStereo.insert (hostileStereo.end(), { sample, sample });

    // The endless-data image is 12 + 24 (fmt) + 12 (data) = 48 bytes. For the wrapping junk chunk,
    // the body starts at offset 20, and 20 + 0xffffffec = 2^32, which is 0 in 32 bits. The last
    // case has 257 frames of 8192, i.e. 2105344 samples, one frame over 2097152 = 256 x 8192.
    return {
        { "48 bytes claiming 4294967295 samples", "wav", endlessData, chunkTooLong },
        { "channel count 0xFFFF", "wav", riffImage ({ fmtChunk (1, 0xffff, 16), pcm }),
          "WAV has an unsupported channel count: 4294967295" },
        { "65 channels", "wav", riffImage ({ fmtChunk (1, 65, 16), pcm }), "WAV has an unsupported channel count: 65" },
        { "12-bit stereo", "wav", riffImage ({ fmtChunk (1, 2, 12), pcm }),
          "WAV header promises more audio than the file holds." },
        { "12-bit mono beside a large chunk", "wav",
          riffImage ({ fmtChunk (1, 1, 12), { "junk", juce::MemoryBlock (8192, true) }, pcm16Data (rampSamples (256)) }),
          "Failed to decode WAV audio data." },
        { "RF64 data length 2^62", "wav", rf64, chunkTooLong },
        { "bext claims 4 GB", "wav", riffImage ({ fmtChunk (1, 1, 16), sized ({ "bext", textBlock ("x") }, 0xfffffff0), pcm }),
          chunkTooLong },
        { "smpl claims 4 GB", "wav", riffImage ({ sized ({ "smpl", textBlock ("x") }, 0xfffffff0), fmtChunk (1, 1, 16), pcm }),
          chunkTooLong },
        { "cue claims 4 GB", "wav", riffImage ({ fmtChunk (1, 1, 16), pcm, sized ({ "cue ", textBlock ("x") }, 0xfffffff0) }),
          chunkTooLong },
        { "LIST adtl claims 4 GB", "wav", riffImage ({ fmtChunk (1, 1, 16), pcm, sized ({ "LIST", adtl.getMemoryBlock() }, 0xfffffff0) }),
          chunkTooLong },
        { "first chunk wraps a 32-bit offset", "wav", riffImage ({ sized ({ "junk", textBlock ("abcd") }, 0xffffffec), pcm }),
          chunkTooLong },
        { "label inside a LIST claims 4 GB", "wav", riffImage ({ fmtChunk (1, 1, 16), pcm, { "LIST", adtl.getMemoryBlock() } }), {}, 1, 2048 },
        { "clm number overflows", "wav", wav16 (6144, "<!>99999999999999999999"), {}, 3, 2048 },
        { "float WAV with NaN, infinities and 3e38", "wav", riffImage ({ fmtChunk (3, 2, 32), floatData (hostileStereo) }), {},
          1, 2048 },
        { ".wt floats with NaN, infinities and 3e38", "wt", wtImage (2048, 1, 0, floatPayload (hostile)), {}, 1, 2048 },
        { "Vital keyframe with NaN, infinities and 3e38", "vitaltable", vitalImage ({ base64Floats (hostile) }), {}, 1, 2048 },
        { "50000 nested arrays", "vitaltable", repeated ("", "[", 50000), jsonTooDeep },
        { "50000 nested objects", "vitaltable", repeated ("", "{\"a\":", 50000), jsonTooDeep },
        { "brackets hidden by strings", "vitaltable", repeated ("[", "\"]\\\"}'\", [", 50000), jsonTooDeep },
        { "single-quoted strings", "vitaltable", repeated ("[", "'\"]', [", 50000), jsonTooDeep },
        { "integer of 23 digits", "vitaltable", textBlock ("[99999999999999999999999]"), unreadableNumber },
        { "exponent of 11 digits", "vitaltable", textBlock ("[1.5e-99999999999]"), unreadableNumber },
        { "code point after a minus", "vitaltable", textBlock ("[- \xf4\x8f\xbf\xbf" "9999999999999]"), unreadableNumber },
        { "stray bytes that read as digits", "vitaltable", repeated ("[- 1", "\xb4", 30, "]"), unreadableNumber },
        { "stray bytes that read as quotes", "vitaltable", repeated ("[\"", "\xa2, [", 50000), jsonTooDeep },
        { "stray bytes that read as whitespace", "vitaltable", repeated ("[", "\xc9][", 50000), needsRenderer },
        { ".wt larger than any table", "wt", wtImage (8192, 257, 4, int16Payload (std::vector<int16_t> (257 * 8192))),
          "Wavetable holds more than 2097152 samples." },
    };
}
}
