/*
 * Checks the resources compiled into the program against expectations built here. The embedded
 * preset "mean" must equal, byte for byte, the file that the preset writer produces from the two
 * tables below. Lookup by name must match on a 31-multiplier hash of the name's bytes and nothing
 * else. The name table must give distinct hashes with exactly one preset file, and each of the
 * eighteen pictures must be a complete PNG whose header fields match and which JUCE can decode.
 * The preset is written into a temporary home folder and read back, so the comparison covers the
 * whole write path.
 */
#include "TestHelpers.h"

#include "Presets/EmbeddedResources.h"
#include "Presets/PresetFile.h"
#include "Processor/ParameterLayout.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>

namespace
{
// The embedded preset "mean": every parameter but these fourteen, in byte order of
// the IDs with the two delay sync rates last, each at its default unless listed below.
const juce::StringArray meanUnlisted { "osc1_wt_table", "osc1_wt_position", "osc1_wt_warp_mode", "osc1_wt_warp_amount",
                                       "osc2_wt_table", "osc2_wt_position", "osc2_wt_warp_mode", "osc2_wt_warp_amount",
                                       "drive_bypass", "drive_output", "chorus_bypass", "chorus_spread",
                                       "delay_bypass", "reverb_bypass" };

// Each value is kept as the text the file must carry, so these exact digits reach the output. A
// listed id replaces that parameter's default in generateMeanPreset.
const std::map<juce::String, juce::String> meanValues {
    { "amp_attack", "0.0" },
    { "amp_curve", "0.0" },
    { "amp_decay", "0.02246944233775139" },
    { "amp_release", "0.0" },
    { "amp_sustain", "0.9756097793579102" },
    { "chorus_depth", "0.300000011920929" },
    { "chorus_rate", "0.4999999403953552" },
    { "delay_feedback", "0.300000011920929" },
    { "delay_time_l", "250.0000152587891" },
    { "delay_time_r", "250.0000152587891" },
    { "filterEnv_attack", "0.0009999999310821295" },
    { "filterEnv_decay", "0.2000000327825546" },
    { "filterEnv_release", "0.09999994188547134" },
    { "filter_cutoff", "3425.033203125" },
    { "filter_drive", "0.8240000009536743" },
    { "filter_resonance", "0.0" },
    { "filter_vel_env", "0.5479999780654907" },
    { "lfo1_amount", "0.8240000009536743" },
    { "lfo1_phase", "-105.1199951171875" },
    { "lfo1_rate_free", "50.0" },
    { "lfo1_retrigger", "0.0" },
    { "lfo1_shape", "4.0" },
    { "lfo2_amount", "1.0" },
    { "lfo2_fade_in", "2.179999828338623" },
    { "lfo2_phase", "84.95999145507812" },
    { "lfo2_rate_free", "50.0" },
    { "lfo2_retrigger", "0.0" },
    { "lfo2_shape", "1.0" },
    { "master_volume", "6.0" },
    { "modEnv_attack", "0.0009999999310821295" },
    { "modEnv_decay", "0.09999994188547134" },
    { "osc1_fine", "0.8000030517578125" },
    { "osc1_level", "1.0" },
    { "osc1_pulse_width", "75.60000610351562" },
    { "osc1_semi", "7.0" },
    { "osc1_unison_detune", "100.0" },
    { "osc1_unison_spread", "100.0" },
    { "osc1_unison_voices", "8.0" },
    { "osc1_waveform", "1.0" },
    { "osc2_level", "0.6359999775886536" },
    { "osc2_unison_detune", "100.0" },
    { "osc2_unison_voices", "8.0" },
    { "osc2_waveform", "1.0" },
    { "ring_enabled", "1.0" },
    { "ring_level", "1.0" },
    { "sub_level", "1.0" },
    { "sub_octave", "-2.0" },
    { "sub_waveform", "2.0" },
};

// The preset file built from the tables above by the preset writer.
juce::MemoryBlock generateMeanPreset (const juce::File& file)
{
    std::map<juce::String, float> defaults; // in byte order of the IDs
    // Each spec not named in meanUnlisted is entered with its default; listed values are applied
    // later, in append.
    for (const auto& spec : Vyrn::parameterSpecs())
        if (! meanUnlisted.contains (spec.id))
            defaults[spec.id] = spec.defaultValue;

    juce::ValueTree tree ("VYRN");
    const auto append = [&] (const juce::String& id)
    {
        const auto listed = meanValues.find (id);
        // A listed value goes in as a string var and a default as a double var, so the two kinds
        // of value can reach the writer in different forms.
        const auto value = listed != meanValues.end() ? juce::var (listed->second) : juce::var ((double) defaults[id]);
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);
    };

    // Every other ID is written in map order first, and the two delay sync rates are appended
    // after them, so the child order matches the embedded file.
    const juce::StringArray last { "delay_sync_rate_l", "delay_sync_rate_r" };
    for (const auto& entry : defaults)
        if (! last.contains (entry.first))
            append (entry.first);
    for (const auto& id : last)
        append (id);

    // 130 PARAM children are expected, so adding or removing a parameter breaks this count and the
    // byte comparison together.
    EXPECT_EQ (tree.getNumChildren(), 130);
    // The bytes come from PresetFile::write followed by a read back from disk, so the whole writer
    // path, down to the line endings, is compared.
    EXPECT_TRUE (Vyrn::PresetFile::write (tree, file));
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

TEST (EmbeddedResources, MeanPresetIsTheFileGeneratedFromItsTables)
{
    // Gives the preset a writable folder that belongs to this test only.
    vyrn::test::TemporaryHome home;
    const auto expected = generateMeanPreset (home.folder().getChildFile ("mean.vyrpreset"));

    int size = -1;
    const auto* data = EmbeddedResources::findResource ("mean_vyrpreset", size);
    ASSERT_NE (data, nullptr);
    // The size of the embedded file is pinned at 5992 bytes and must also agree with the size
    // constant generated for it.
    EXPECT_EQ (size, 5992);
    EXPECT_EQ (size, EmbeddedResources::mean_vyrpresetSize);
    EXPECT_EQ (juce::MemoryBlock (data, (size_t) size), expected);
    // The header and the first element must use CRLF line endings exactly, as the writer produces
    // them.
    EXPECT_TRUE (juce::String::fromUTF8 (data, size).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRN>\r\n"));
}

TEST (EmbeddedResources, LookupComparesNameHashesOnly)
{
    struct Case { const char* name; bool found; };
    // The lookup compares hashes only, so a different name with an equal hash finds mean.
    // 'f'*31+'U' = 3162+85 = 3247 and 'e'*31+'t' = 3131+116 = 3247. With a signed byte, 'j'*31 +
    // (0xd9 read as -39) = 3286-39 = 3247, while 0x19 gives 3286+25 = 3311, so that name misses.
    const Case cases[] = {
        { "mean_vyrpreset", true },
        { "mean_vyrpresfU", true },          // 'f' * 31 + 'U' == 'e' * 31 + 't'
        { "mean_vyrpresj\xd9", true },       // the same, with a byte counted as negative
        { "Mean_vyrpreset", false },
        { "mean.vyrpreset", false },
        { "mean_vyrpresj\x19", false },
        { "", false },
        { nullptr, false },
    };

    // Every hit must return this same pointer and size.
    int meanSize = 0;
    const auto* mean = EmbeddedResources::findResource ("mean_vyrpreset", meanSize);
    for (const auto& c : cases)
    {
        // Starting at -1 shows that a miss, including a null or empty name, writes 0 to size.
        int size = -1;
        const auto* data = EmbeddedResources::findResource (c.name, size);
        EXPECT_EQ (data, c.found ? mean : nullptr) << (c.name != nullptr ? c.name : "null");
        EXPECT_EQ (size, c.found ? meanSize : 0) << (c.name != nullptr ? c.name : "null");
    }
}

TEST (EmbeddedResources, NineteenEntriesWithOnePresetFile)
{
    std::set<juce::uint32> hashes;
    int presetFiles = 0;
    for (int i = 0; i < EmbeddedResources::numResources; ++i)
    {
        // Each resource name is its file name with every dot turned into an underscore and every
        // dash removed.
        const juce::String name (EmbeddedResources::resourceNames[i]), fileName (EmbeddedResources::resourceFileNames[i]);
        EXPECT_EQ (fileName.replaceCharacter ('.', '_').removeCharacters ("-"), name);
        presetFiles += fileName.endsWithIgnoreCase (".vyrpreset") ? 1 : 0;

        // Repeats the lookup's hash: each byte is read as a signed 8-bit value, the total is
        // multiplied by 31 and it wraps in 32 bits.
        juce::uint32 hash = 0;
        for (auto* c = EmbeddedResources::resourceNames[i]; *c != 0; ++c)
            hash = hash * 31 + (juce::uint32) (juce::int8) *c;
        hashes.insert (hash);
    }
    // Distinct hashes mean no two real resources can shadow each other under a lookup that
    // compares hashes only.
    EXPECT_EQ (hashes.size(), (size_t) EmbeddedResources::numResources);
    EXPECT_EQ (presetFiles, 1);
    // The preset is the last entry, index 18, after the eighteen pictures.
    EXPECT_STREQ (EmbeddedResources::resourceNames[18], "mean_vyrpreset");
}

// Every picture is built into the program: found by its name, a whole PNG file (its end chunk
// at the last byte) of the size and colour type the editor expects, and it decodes.
TEST (EmbeddedResources, EveryPictureIsAWholePngOfItsSizeAndColourType)
{
    constexpr juce::uint8 rgb = 2, rgba = 6; // PNG colour types
    struct Picture { const char* name; int width, height; juce::uint8 colourType; };
    // The first eighteen names, in this order, are the pictures; colour type 2 has no alpha
    // channel and type 6 has one.
    const Picture pictures[] = {
        { "vyrnicon_png", 1024, 1024, rgba },     { "background_main_png", 1280, 853, rgba },
        { "background_fx_png", 1280, 853, rgba }, { "knob_indicator_png", 2, 12, rgb },
        { "knob_indicator_large_png", 2, 22, rgb }, { "lever_9oclock_png", 70, 70, rgba },
        { "lever_12oclock_png", 70, 70, rgba },   { "lever_3oclock_png", 70, 70, rgba },
        { "slider_thumb_png", 29, 17, rgb },      { "triangle_wav_png", 71, 21, rgba },
        { "pulse_wav_png", 71, 21, rgba },        { "ramp_down_wav_png", 71, 21, rgba },
        { "ramp_up_wav_png", 71, 21, rgba },      { "square_wav_png", 71, 21, rgba },
        { "noise_wav_png", 71, 21, rgba },        { "snh_wav_png", 71, 21, rgba },
        { "osc1WtBG_png", 454, 257, rgb },        { "osc2WtBG_png", 446, 256, rgb },
    };

    // PNG header integers are 4-byte big-endian; the bytes are cast to uint8 first so that sign
    // extension cannot set the high bits.
    const auto bigEndian = [] (const char* bytes)
    {
        return (int) (((juce::uint32) (juce::uint8) bytes[0] << 24) | ((juce::uint32) (juce::uint8) bytes[1] << 16)
                      | ((juce::uint32) (juce::uint8) bytes[2] << 8) | (juce::uint32) (juce::uint8) bytes[3]);
    };

    // Index i is checked against resourceNames[i], so the table order must follow the generated
    // name order.
    for (int i = 0; i < 18; ++i)
    {
        const auto& picture = pictures[i];
        SCOPED_TRACE (picture.name);
        EXPECT_STREQ (EmbeddedResources::resourceNames[i], picture.name);

        int size = -1;
        const auto* data = EmbeddedResources::findResource (picture.name, size);
        ASSERT_NE (data, nullptr);
        // A smallest PNG has an 8-byte signature, a 25-byte IHDR chunk (4 length, 4 type, 13 data,
        // 4 CRC) and a 12-byte IEND chunk, which makes 45 bytes, so every fixed offset read below
        // is in range.
        ASSERT_GT (size, 45);
        EXPECT_EQ (juce::MemoryBlock (data, 8), juce::MemoryBlock ("\x89PNG\r\n\x1a\n", 8));
        // The chunk type follows the 8-byte signature and the 4-byte length. Width then sits at
        // offset 16, height at 20, bit depth at 24 and colour type at 25.
        EXPECT_EQ (juce::String (data + 12, 4), "IHDR");
        EXPECT_EQ (bigEndian (data + 16), picture.width);
        EXPECT_EQ (bigEndian (data + 20), picture.height);
        EXPECT_EQ ((juce::uint8) data[24], 8);  // bits per channel
        EXPECT_EQ ((juce::uint8) data[25], picture.colourType);
        // IEND must be the final chunk: its type occupies size-8 to size-5, followed only by its
        // 4-byte CRC.
        EXPECT_EQ (juce::String (data + size - 8, 4), "IEND");

        // Decoding proves the data is a usable image, not just a correct header.
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }
}
}
