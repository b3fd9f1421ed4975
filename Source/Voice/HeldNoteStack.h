#pragma once

#include <array>
#include <cstddef>

namespace Vyrn
{
// The keys held down, oldest first, so mono and legato can return to the last
// key still held. Fixed capacity: the audio thread never allocates for it.
class HeldNoteStack
{
public:
    struct HeldNote
    {
        int midiChannel = 1;
        int midiNoteNumber = 0;
        float velocity = 0.0f;
    };

    // 16 channels of 128 keys could be held at once, but no player holds more
    // than a keyboard's worth; a press beyond this is not remembered.
    static constexpr int capacity = 128;

    void push (const HeldNote& note) noexcept
    {
        if (count < capacity)
            notes[(std::size_t) count++] = note;
    }

    // Removes the oldest entry of this key; later entries move down.
    void erase (int midiChannel, int midiNoteNumber) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (notes[(std::size_t) i].midiChannel == midiChannel && notes[(std::size_t) i].midiNoteNumber == midiNoteNumber)
            {
                for (int j = i + 1; j < count; ++j)
                    notes[(std::size_t) (j - 1)] = notes[(std::size_t) j];
                --count;
                return;
            }
        }
    }

    // Forgets every key of a channel, or of every channel for a channel below 1.
    void eraseChannel (int midiChannel) noexcept
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (midiChannel > 0 && notes[(std::size_t) i].midiChannel != midiChannel)
                notes[(std::size_t) kept++] = notes[(std::size_t) i];
        count = kept;
    }

    bool isEmpty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }
    const HeldNote& operator[] (int index) const noexcept { return notes[(std::size_t) index]; }
    const HeldNote& last() const noexcept { return notes[(std::size_t) (count - 1)]; }

private:
    std::array<HeldNote, capacity> notes {};
    int count = 0;
};
}
