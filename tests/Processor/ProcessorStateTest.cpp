/*
 * Checks how the processor saves and restores its parameters as a binary state block: an 8-byte
 * header (a magic number and a text length) followed by zero-terminated XML with one PARAM child
 * per parameter. The helpers build such blocks by hand, so the tests can hand the processor
 * truncated, foreign, malformed or hostile input, and can read saved blocks back as text.
 * Rejection tests call applyStateBlock, whose boolean result says whether the block was taken. The
 * other tests use setStateInformation and then compare a fresh save byte for byte, so any change
 * in values, formatting or child order fails.
 */
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using vyrn::test::getParameter;
using vyrn::test::makeProcessor;
using vyrn::test::setParameter;

// Saves the processor's current state into a new block; comparing two such blocks with == is how
// the tests check that a load changed nothing or restored everything.
juce::MemoryBlock stateOf (VYRNAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A state block around the given XML text, with the framework's header.
juce::MemoryBlock blockWithText (const juce::String& text, juce::uint32 magic = 0x21324356, int lengthAdjust = 0)
{
    juce::MemoryOutputStream out;
    // The magic goes first as a 32-bit int; the default is a magic the processor accepts, as
    // AcceptedVariants relies on, so passing any other value tests rejection by header alone.
    out.writeInt ((int) magic);
    const auto utf8 = text.toRawUTF8();
    const auto length = (int) std::strlen (utf8);
    // Declares the text length plus one for the terminator; lengthAdjust shifts only this declared
    // length, not the bytes written, so +1000 claims 1000 bytes the block doesn't have.
    out.writeInt (length + 1 + lengthAdjust);
    out.write (utf8, (size_t) length);
    // The terminator is always appended, so the block is 8 + n + 1 bytes for n bytes of text.
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String xmlText (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes and the final zero, so a block of 9 + n bytes yields its n bytes of
    // XML; only used to print readable failure output.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::String paramXml (const char* root, const juce::String& children)
{
    // Puts the same declaration the processor writes in front of the root, joined by one space
    // with no newline, matching the form BlockLayout expects of saved text.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + juce::String (root) + ">" + children + "</" + root + ">";
}

TEST (ProcessorState, BlockLayout)
{
    auto processor = makeProcessor();
    const auto block = stateOf (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // At least 9 bytes are needed before reading the header: 8 for magic and length, and 1 for the
    // terminator.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // Read little-endian, the saved length field counts the XML text without its terminator: the
    // total size minus the 8 header bytes minus 1.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VYRN>"));
    EXPECT_FALSE (text.containsChar ('\n'));
}

TEST (ProcessorState, RoundTripKeepsEveryValue)
{
    // Five parameters get non-default values, some of them negative, so the round trip is checked
    // away from the defaults.
    auto a = makeProcessor();
    setParameter (*a, "filter_cutoff", 1234.5f);
    setParameter (*a, "osc2_semi", -7.0f);
    setParameter (*a, "voice_mode", 2.0f);
    setParameter (*a, "delay_bypass", 0.0f);
    setParameter (*a, "modslot4_amount", -0.25f);
    const auto saved = stateOf (*a);

    auto b = makeProcessor();
    b->setStateInformation (saved.getData(), (int) saved.getSize());
    // Walks every parameter of a, not only the five that were set, so any parameter the load
    // misses or alters fails under its own ID.
    for (auto* p : a->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        EXPECT_EQ (getParameter (*b, ranged->getParameterID()), getParameter (*a, ranged->getParameterID()))
            << ranged->getParameterID();
    }
    // Saving b again must reproduce the exact bytes, which checks child order and number
    // formatting, not just the values.
    EXPECT_EQ (stateOf (*b), saved);

    // A fresh instance saved and read back keeps its defaults.
    auto fresh = makeProcessor();
    const auto freshState = stateOf (*fresh);
    fresh->setStateInformation (freshState.getData(), (int) freshState.getSize());
    EXPECT_EQ (stateOf (*fresh), freshState);
}

TEST (ProcessorState, RejectedBlocksChangeNothing)
{
    // Every case wraps or damages a block whose XML alone would set filter_cutoff to 500, so a
    // case that slipped through would move the cutoff away from 3000.
    const auto good = paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"500\"/>");
    struct Case { const char* what; juce::MemoryBlock block; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {} });
    // Only the header survives: magic and length, with no text after them.
    cases.push_back ({ "eight bytes", juce::MemoryBlock (blockWithText (good).getData(), 8) });
    // One more than the default magic, so only the header check can reject it.
    cases.push_back ({ "wrong magic", blockWithText (good, 0x21324357) });
    // Overwrites bytes 4 to 7, the length field, with zeros but keeps the text, so the declared
    // length alone must cause the rejection.
    cases.push_back ({ "zero length", [&] { auto b = blockWithText (good); const char zeros[4] {}; b.copyFrom (zeros, 4, 4); return b; }() });
    // The same child under another root name; the name must match, though AcceptedVariants shows
    // that its letter case is ignored.
    cases.push_back ({ "foreign root", blockWithText (paramXml ("OTHER", "<PARAM id=\"filter_cutoff\" value=\"500\"/>")) });
    cases.push_back ({ "not XML", blockWithText ("this is not xml") });
    // A document type declaration naming an external file must make the whole block fail rather
    // than be skipped over.
    cases.push_back ({ "document type declaration", blockWithText ("<!DOCTYPE VYRN SYSTEM \"/dev/zero\"><VYRN><PARAM id=\"filter_cutoff\" value=\"500\"/></VYRN>") });
    // Ten thousand unclosed nested elements must end in rejection.
    cases.push_back ({ "nested 10,000 deep", blockWithText ("<VYRN>" + juce::String::repeatedString ("<a>", 10000) + "</VYRN>") });
    cases.push_back ({ "malformed UTF-8 at the end", [&]
    {
        auto block = blockWithText (good);
        const auto* bytes = static_cast<const char*> (block.getData());
        juce::MemoryBlock broken (bytes, block.getSize() - 1); // drop the terminating zero
        // Appends a lone UTF-8 lead byte where the terminator was, so the text ends in the middle
        // of a character.
        broken.append ("\xc3", 1);
        // The declared length is everything after the header, the bad byte included: for n bytes
        // of text that is n + 1.
        const auto length = (juce::uint32) broken.getSize() - 8;
        broken.copyFrom (&length, 4, 4);
        return broken;
    }() });

    for (auto& c : cases)
    {
        auto processor = makeProcessor();
        // 3000 differs both from the 500 in the blocks and from the default 8000, so the check can
        // tell whether anything was applied.
        setParameter (*processor, "filter_cutoff", 3000.0f);
        EXPECT_FALSE (processor->applyStateBlock (c.block.getData(), (int) c.block.getSize())) << c.what;
        EXPECT_NEAR (getParameter (*processor, "filter_cutoff"), 3000.0f, 0.01f) << c.what;
    }
}

TEST (ProcessorState, AcceptedVariants)
{
    struct Case { const char* what; juce::MemoryBlock block; float cutoff; };
    const auto child = juce::String ("<PARAM id=\"filter_cutoff\" value=\"500\"/>");
    std::vector<Case> cases;
    cases.push_back ({ "root in other letter case", blockWithText (paramXml ("vyrn", child)), 500.0f });
    // Declares 1000 bytes more than the block holds; the load still succeeds and parses the XML
    // that is there.
    cases.push_back ({ "length beyond the data is cut", blockWithText (paramXml ("VYRN", child), 0x21324356, 1000), 500.0f });
    // A value that isn't a number falls back to the parameter's default, 8000, rather than being
    // kept or clamped.
    cases.push_back ({ "NaN becomes the default", blockWithText (paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"nan\"/>")), 8000.0f });
    cases.push_back ({ "infinity clamps to the top", blockWithText (paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"inf\"/>")), 20000.0f });
    cases.push_back ({ "minus infinity clamps to the bottom", blockWithText (paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"-inf\"/>")), 20.0f });
    // 1e999 overflows to infinity and so clamps the way inf does; these cases show filter_cutoff's
    // range as 20 to 20000.
    cases.push_back ({ "overflow clamps to the top", blockWithText (paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"1e999\"/>")), 20000.0f });
    // An exponent too large even for an int must still clamp to the top and leave a finite value.
    cases.push_back ({ "an exponent past an int clamps", blockWithText (paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"1e9847412100\"/>")), 20000.0f });

    for (auto& c : cases)
    {
        auto processor = makeProcessor();
        setParameter (*processor, "filter_cutoff", 3000.0f);
        EXPECT_TRUE (processor->applyStateBlock (c.block.getData(), (int) c.block.getSize())) << c.what;
        EXPECT_NEAR (getParameter (*processor, "filter_cutoff"), c.cutoff, 0.01f) << c.what;
        EXPECT_TRUE (std::isfinite (getParameter (*processor, "filter_cutoff"))) << c.what;
    }
}

TEST (ProcessorState, WhatALoadedStateHoldsSavesBackUnchanged)
{
    struct Case { const char* what; const char* children; const char* id; float expected; };
    // Each case loads once and checks how the value was read: osc1_pan 2.0 clamps to 1.0,
    // filter_type 2.7 goes to the nearest choice, 3, repeated attributes use the first one, and
    // "0.5abc" reads as 0.5.
    const Case cases[] = {
        { "out of range", "<PARAM id=\"osc1_pan\" value=\"2.0\"/>", "osc1_pan", 1.0f },
        { "between two choices", "<PARAM id=\"filter_type\" value=\"2.7\"/>", "filter_type", 3.0f },
        { "repeated value: the first is read", "<PARAM id=\"osc1_pan\" value=\"0.25\" value=\"0.75\"/>", "osc1_pan", 0.25f },
        { "repeated id: the first is read", "<PARAM id=\"osc1_level\" id=\"osc2_level\" value=\"0.5\"/>", "osc1_level", 0.5f },
        { "text after the number", "<PARAM id=\"sub_level\" value=\"0.5abc\"/>", "sub_level", 0.5f },
    };

    for (auto& c : cases)
    {
        auto processor = makeProcessor();
        const auto block = blockWithText (paramXml ("VYRN", c.children));
        processor->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_NEAR (getParameter (*processor, c.id), c.expected, 1e-6f) << c.what;

        // The result of that load is saved, reloaded and saved again, and must give the same
        // bytes, so clamping, rounding and duplicate handling settle in a single pass.
        const auto saved = stateOf (*processor);
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (stateOf (*processor), saved) << c.what;
    }
}

TEST (ProcessorState, OlderStateLeavesNewerParametersAtDefault)
{
    auto processor = makeProcessor();
    // reverb_mix is moved off its default and is absent from the block, so the load must reset it
    // rather than leave it at 0.9.
    setParameter (*processor, "reverb_mix", 0.9f);
    setParameter (*processor, "osc1_semi", 5.0f);

    const auto block = blockWithText (paramXml ("VYRN", "<PARAM id=\"osc1_semi\" value=\"-3\"/>"));
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (getParameter (*processor, "osc1_semi"), -3.0f);
    // A parameter the state lacks returns to its default, here 0, instead of keeping the value it
    // had before the load.
    EXPECT_EQ (getParameter (*processor, "reverb_mix"), 0.0f);
    EXPECT_NEAR (getParameter (*processor, "filter_cutoff"), 8000.0f, 0.01f);
    // The tree holds all 144 parameters even though the block named only one.
    EXPECT_EQ (processor->apvts.state.getNumChildren(), 144);
}

// The parameters a restored state lacked follow its own in byte order of their IDs, in the
// tree and so in a preset saved from it.
TEST (ProcessorState, MissingParametersFollowInByteOrder)
{
    auto processor = makeProcessor();
    // The block lists voice_mode before osc1_level, against byte order, so the test can tell that
    // the state's own order is kept.
    const auto block = blockWithText (paramXml ("VYRN", "<PARAM id=\"voice_mode\" value=\"1\"/><PARAM id=\"osc1_level\" value=\"0.5\"/>"));
    processor->setStateInformation (block.getData(), (int) block.getSize());

    // The preset is written from the tree, so the order of its children is the tree's order after
    // the load.
    const auto file = juce::File::createTempFile (".vyrpreset");
    processor->presetManager.savePresetTo (file);
    const auto preset = juce::parseXML (file);
    file.deleteFile();
    ASSERT_NE (preset, nullptr);

    std::vector<std::string> ids;
    for (auto* child : preset->getChildIterator())
        ids.push_back (child->getStringAttribute ("id").toStdString());

    ASSERT_EQ (ids.size(), 144u);
    EXPECT_EQ (ids[0], "voice_mode");
    EXPECT_EQ (ids[1], "osc1_level");
    // Starting at 3 compares ids[2] with ids[3] onward: ids[2], the first missing parameter, isn't
    // compared with osc1_level, so only the added parameters must rise strictly in byte order
    // among themselves.
    for (size_t i = 3; i < ids.size(); ++i)
        EXPECT_LT (std::strcmp (ids[i - 1].c_str(), ids[i].c_str()), 0) << ids[i - 1] << " before " << ids[i];
}

TEST (ProcessorState, RandomPatchesRoundTripByteForByte)
{
    // A fixed seed makes the 100 random patches the same on every run.
    std::mt19937 random (7);
    auto a = makeProcessor();
    // b is reused across rounds, so each load must replace all of the previous round's values.
    auto b = makeProcessor();

    for (int round = 0; round < 100; ++round)
    {
        for (auto* parameter : a->getParameters())
            parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));

        const auto saved = stateOf (*a);
        b->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto restored = stateOf (*b);
        // On a failure, prints both XML texts so the differing attribute can be seen.
        ASSERT_EQ (restored, saved) << "round " << round << "\n" << xmlText (restored) << "\n" << xmlText (saved);
    }
}

TEST (ProcessorState, MidiLearnChildIsDropped)
{
    auto processor = makeProcessor();
    // A MIDI_LEARN child mapping controller 74 sits beside an ordinary PARAM.
    const auto text = paramXml ("VYRN", "<PARAM id=\"filter_cutoff\" value=\"700\"/>"
                                        "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"74\"/></MIDI_LEARN>");
    const auto block = blockWithText (text);
    processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_NEAR (getParameter (*processor, "filter_cutoff"), 700.0f, 0.01f);
    // The PARAM is applied, but the mapping isn't restored from the state and the child isn't kept
    // in the tree.
    EXPECT_EQ (processor->midiLearn.parameterForController (74), nullptr);
    EXPECT_FALSE (processor->apvts.state.getChildWithName ("MIDI_LEARN").isValid());
}
}
