// The standard benchmark patches rendered with fixed seeds must keep sounding as they did
// when these renders were recorded: every sample within 1e-4. Speed work must pass this.
// Run with VYRN_RECORD_GOLDEN=1 to record the renders again (only for a wanted change of sound).

#include "BenchPatches.h"
#include "TestHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <iostream>

namespace
{
// Renders depend on this rate: note timing and releaseAt are counted in samples at 48 kHz, so
// 72000 samples is 1.5 s.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numSamples = 96000;       // 2 s
constexpr int releaseAt = 72000;        // the held notes end at 1.5 s
// Samples are multiplied by 0.25 before writing, so peaks up to 4 fit in a 24-bit file's range
// below 1; readGolden divides by the same factor.
constexpr float storedScale = 0.25f;    // 24-bit files with room for peaks up to 4
constexpr float tolerance = 1e-4f;

juce::File goldenFolder()
{
    return juce::File (VYRN_GOLDEN_DIR);
}

juce::AudioBuffer<float> renderPatch (const vyrn::bench::Patch& patch)
{
    VYRNAudioProcessor processor;
    // A fixed seed makes every random part of the sound repeat exactly from one run to the next.
    processor.setRandomSeed (1);
    // No inputs and two outputs, matching the stereo buffers below.
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    vyrn::bench::applyPatch (processor, patch);

    juce::AudioBuffer<float> out (2, numSamples), block (2, blockSize);
    // 96000 samples are 187 full blocks of 512 plus a final block of 256, whose size jmin picks.
    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - pos);
        juce::MidiBuffer midi;
        vyrn::bench::addNoteEvents (patch, pos, n, sampleRate, midi);
        // Only the block that holds sample 72000 qualifies: it starts at 71680 (140 × 512), so
        // all-notes-off goes on every MIDI channel at offset 320.
        if (pos <= releaseAt && releaseAt < pos + n)
            for (int channel = 1; channel <= 16; ++channel)
                midi.addEvent (juce::MidiMessage::allNotesOff (channel), releaseAt - pos);

        // Only the final block changes size; avoidReallocating reuses the existing memory.
        block.setSize (2, n, false, false, true);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }
    return out;
}

void writeGolden (const juce::File& file, juce::AudioBuffer<float> audio)
{
    // The buffer is taken by value, so scaling it here leaves the caller's render unchanged.
    audio.applyGain (storedScale);
    // The old file is deleted first, because the output stream would otherwise write after its
    // existing contents.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), sampleRate, 2, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readGolden (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // A null reader returns an empty buffer, which the length ASSERT in the test reports as a
    // missing render.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    audio.applyGain (1.0f / storedScale);
    return audio;
}

class GoldenRender : public ::testing::TestWithParam<vyrn::bench::Patch> {};

TEST_P (GoldenRender, MatchesTheRecordedRender)
{
    const auto& patch = GetParam();
    const auto file = goldenFolder().getChildFile (patch.name + ".wav");
    const auto rendered = renderPatch (patch);

    // In record mode the fresh render is written and the comparison is skipped.
    if (juce::SystemStats::getEnvironmentVariable ("VYRN_RECORD_GOLDEN", {}).isNotEmpty())
    {
        writeGolden (file, rendered);
        GTEST_SKIP() << "recorded " << file.getFullPathName();
    }

    const auto golden = readGolden (file);
    ASSERT_EQ (golden.getNumSamples(), numSamples) << "missing golden render " << file.getFullPathName();
    // Guards against a silent render passing against a silent golden file.
    EXPECT_GT (rendered.getMagnitude (0, numSamples), 0.01f) << "the patch must sound";

    // 24-bit storage adds at most half a step of rounding to the tolerance.
    const float allowed = tolerance + 0.5f / (storedScale * 8388608.0f);
    float worst = 0.0f;
    int worstAt = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            if (const float d = std::abs (rendered.getSample (ch, i) - golden.getSample (ch, i)); d > worst)
            {
                worst = d;
                worstAt = i;
            }
    // The worst difference is printed for every patch, including those that pass.
    std::cout << "[ FIGURE   ] " << patch.name << ": largest difference from the golden render " << worst << std::endl;
    EXPECT_LE (worst, allowed) << patch.name << ": largest difference at sample " << worstAt;
}

std::vector<vyrn::bench::Patch> goldenPatches()
{
    std::vector<vyrn::bench::Patch> patches;
    // Every standard patch except P0 and Storm gets a golden render.
    for (auto& patch : vyrn::bench::standardPatches())
        if (patch.name != "P0" && patch.name != "Storm")
            patches.push_back (patch);
    return patches;
}

// Each test instance is named after its patch, so the patch name must be usable as a test name.
INSTANTIATE_TEST_SUITE_P (StandardPatches, GoldenRender, ::testing::ValuesIn (goldenPatches()),
                          [] (const auto& info) { return info.param.name; });
}

namespace vyrn::bench
{
// gtest prints a failing parameter with this function, showing the patch name instead of raw
// bytes.
void PrintTo (const Patch& patch, std::ostream* os) { *os << patch.name; }
}
