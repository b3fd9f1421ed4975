#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Vyrn
{
class Wavetable;

// Reads the user's wavetable files: WAV (frames laid end to end, with an optional "clm "
// frame-size chunk), Surge ".wt" and Vital ".vitaltable". Each load gives a finished table or
// null with one error text. The files come from anywhere, so no size a file declares is trusted
// before it has been checked against the bytes that are really there.
namespace WavetableLoader
{
    // The largest table any file may make (frames x frame size); its mip levels multiply it.
    constexpr int maximumSamples = 256 * 8192;

    // Files larger than this are refused unread: no wavetable comes near it.
    constexpr juce::int64 maximumFileBytes = 64 * 1024 * 1024;

    // JSON nesting allowed in a Vital file; the JSON reader recurses once per level.
    constexpr int maximumJsonDepth = 256;

    // A regular file (a FIFO or device named like a table would block or never end when read)
    // of at most maximumFileBytes.
    bool isLoadableFile (const juce::File& file);

    std::unique_ptr<Wavetable> loadFile (const juce::File& file, juce::String* error);

    // An empty hint sniffs the format from the content; a given hint is trusted.
    std::unique_ptr<Wavetable> loadFromMemory (const void* data, size_t size, const juce::String& hint,
                                               const juce::String& name, juce::String* error);

    std::unique_ptr<Wavetable> parseWav (const void* data, size_t size, const juce::String& name, juce::String* error);
    std::unique_ptr<Wavetable> parseWt (const void* data, size_t size, const juce::String& name, juce::String* error);
    std::unique_ptr<Wavetable> parseVitaltable (const void* data, size_t size, const juce::String& name,
                                                juce::String* error);

    // The body of the first "clm " chunk of a RIFF WAVE image, or an empty block.
    juce::MemoryBlock findClmChunk (const void* data, size_t size);

    // The number after "<!>" in a "clm " body (as written by wavetable editors), or 0.
    int parseClmFrameSize (const juce::MemoryBlock& chunk);

    // Appends every string "wave_data" value under node, depth first in document order.
    void collectWaveData (const juce::var& node, juce::StringArray& out);

    // One Vital keyframe: Base64 of little-endian 32-bit floats; empty when it does not decode.
    std::vector<float> decodeBase64Floats (const juce::String& text);

    void setError (juce::String* error, const juce::String& text);
}
}
