/*
 * Tests the stack of held keys, each entry a MIDI channel, a note number and a velocity, kept in
 * press order. erase removes the oldest entry that matches both channel and note. eraseChannel
 * removes every entry on a channel, and channel 0 matches all channels. last gives the most recent
 * press, and a push onto a full stack is ignored.
 */
#include "Voice/HeldNoteStack.h"

#include <gtest/gtest.h>

namespace
{
using Vyrn::HeldNoteStack;

// Lists the note numbers from oldest to newest press, so a comparison checks both the contents and
// their order.
std::vector<int> notesOf (const HeldNoteStack& stack)
{
    std::vector<int> notes;
    for (int i = 0; i < stack.size(); ++i)
        notes.push_back (stack[i].midiNoteNumber);
    return notes;
}

TEST (HeldNoteStack, KeepsPressOrderAndErasesTheOldestMatch)
{
    HeldNoteStack stack;
    stack.push ({ 1, 60, 0.5f });
    stack.push ({ 1, 64, 0.6f });
    stack.push ({ 2, 60, 0.7f });
    stack.push ({ 1, 67, 0.8f });

    EXPECT_EQ (stack.last().midiNoteNumber, 67);
    EXPECT_FLOAT_EQ (stack.last().velocity, 0.8f);

    // The same key on another channel is a separate entry.
    stack.erase (2, 60);
    EXPECT_EQ (notesOf (stack), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (stack[0].midiChannel, 1);

    // A release that matches nothing changes nothing.
    stack.erase (3, 64);
    stack.erase (1, 72);
    EXPECT_EQ (notesOf (stack), (std::vector<int> { 60, 64, 67 }));

    stack.erase (1, 67);
    EXPECT_EQ (stack.last().midiNoteNumber, 64);
    stack.erase (1, 60);
    stack.erase (1, 64);
    EXPECT_TRUE (stack.isEmpty());
}

TEST (HeldNoteStack, SameKeyTwiceIsErasedOneEntryAtATime)
{
    HeldNoteStack stack;
    stack.push ({ 1, 60, 0.25f });
    stack.push ({ 1, 62, 0.5f });
    stack.push ({ 1, 60, 0.75f });

    // Of the two entries for note 60, erase takes the older one, so the later press with velocity
    // 0.75 remains the last entry.
    stack.erase (1, 60);
    ASSERT_EQ (stack.size(), 2);
    EXPECT_EQ (notesOf (stack), (std::vector<int> { 62, 60 }));
    EXPECT_FLOAT_EQ (stack.last().velocity, 0.75f);
}

TEST (HeldNoteStack, ErasingAChannelKeepsTheOthersInOrder)
{
    HeldNoteStack stack;
    stack.push ({ 1, 60, 0.5f });
    stack.push ({ 2, 62, 0.5f });
    stack.push ({ 1, 64, 0.5f });
    stack.push ({ 3, 67, 0.5f });

    stack.eraseChannel (1);
    EXPECT_EQ (notesOf (stack), (std::vector<int> { 62, 67 }));

    // Channel 0 clears the entries left on channels 2 and 3, so it acts as every channel.
    stack.eraseChannel (0);
    EXPECT_TRUE (stack.isEmpty());
}

TEST (HeldNoteStack, APushOnAFullStackIsDropped)
{
    HeldNoteStack stack;
    // Each entry is a distinct pair, with 128 notes a channel before moving to the next channel.
    for (int i = 0; i < HeldNoteStack::capacity; ++i)
        stack.push ({ 1 + i / 128, i % 128, 1.0f });
    ASSERT_EQ (stack.size(), HeldNoteStack::capacity);

    stack.push ({ 5, 100, 0.5f });
    EXPECT_EQ (stack.size(), HeldNoteStack::capacity);
    EXPECT_EQ (stack.last().midiChannel, 1);
    EXPECT_EQ (stack.last().midiNoteNumber, 127);

    // Room again after a release.
    stack.erase (1, 0);
    stack.push ({ 5, 100, 0.5f });
    EXPECT_EQ (stack.size(), HeldNoteStack::capacity);
    EXPECT_EQ (stack.last().midiChannel, 5);
    // Erasing the oldest entry moves the rest down one place, so note 1 is now at the front.
    EXPECT_EQ (stack[0].midiNoteNumber, 1);
}
}
