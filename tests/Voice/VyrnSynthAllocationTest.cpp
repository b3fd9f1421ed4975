// Counts heap allocations while the processor renders: the global operator new
// (and, where the C library allows it, malloc itself) is replaced for this
// test binary. Counting is switched on only around processBlock, and only on
// the thread that switched it on, so every other test allocates as usual.

#include "VoiceTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocationCount { 0 };

// Constant-initialised, so reading it from inside an allocation never allocates.
thread_local bool countingAllocations = false;

void noteAllocation() noexcept
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

void* allocateOrThrow (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    const auto align = (std::size_t) alignment;
    const auto rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}
}

void* operator new (std::size_t size)                               { noteAllocation(); return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                             { noteAllocation(); return allocateOrThrow (size); }
void* operator new (std::size_t size, std::align_val_t alignment)   { noteAllocation(); return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { noteAllocation(); return allocateAlignedOrThrow (size, alignment); }
void operator delete (void* p) noexcept                                     { std::free (p); }
void operator delete[] (void* p) noexcept                                   { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                        { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { std::free (p); }

// JUCE's containers allocate with malloc and realloc directly. glibc lets a
// program replace them (forwarding to its own implementation); sanitizers
// replace them too, so they keep theirs.
#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define VYRN_SANITIZED 1
 #endif
#endif
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define VYRN_SANITIZED 1
#endif

#if defined (__GLIBC__) && ! defined (VYRN_SANITIZED)
 #define VYRN_COUNTS_MALLOC 1
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size) noexcept                      { noteAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) noexcept   { noteAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, std::size_t size) noexcept            { noteAllocation(); return __libc_realloc (p, size); }
void free (void* p) noexcept                                  { __libc_free (p); }
}
#endif

namespace
{
using namespace vyrn::test;
using juce::MidiMessage;

// Counts the allocations of the scope's thread.
struct AllocationCounter
{
    AllocationCounter()  { allocationCount = 0; countingAllocations = true; }
    ~AllocationCounter() { countingAllocations = false; }
    long count() const   { return allocationCount.load(); }
};

TEST (VyrnSynthAllocation, TheCounterSeesAllocations)
{
    long counted = 0;
    {
        AllocationCounter counter;
        auto* block = new std::vector<float> (64);
        delete block;
        juce::String text ("built ");
        text << 42;
       #if VYRN_COUNTS_MALLOC
        juce::HeapBlock<float> heap (256);
       #endif
        counted = counter.count();
    }
   #if VYRN_COUNTS_MALLOC
    EXPECT_GE (counted, 3);
   #else
    EXPECT_GE (counted, 2);
   #endif
}

// Every slot busy, both LFOs running (one synced), glide, sub, noise and ring on.
void setBusyPatch (VYRNAudioProcessor& processor)
{
    struct Slot { int source, destination; float amount; };
    const Slot slots[] = {
        { 1, 13, 0.5f },   // LFO 1 -> cutoff
        { 2, 19, 0.3f },   // LFO 2 -> LFO 1 rate
        { 8, 9, 0.2f },    // mod wheel -> OSC 1 detune
        { 11, 10, 0.1f },  // random -> OSC 2 detune
        { 4, 1, 0.05f },   // filter env -> OSC 1 pitch
        { 7, 21, -0.2f },  // aftertouch -> master volume
        { 9, 22, 0.5f },   // pitch bend -> master pan
        { 5, 17, 0.4f },   // mod env -> LFO 1 amount
    };
    for (int n = 0; n < 8; ++n)
    {
        setParameter (processor, Vyrn::ParamIDs::modSlotSource (n + 1), (float) slots[n].source);
        setParameter (processor, Vyrn::ParamIDs::modSlotDest (n + 1), (float) slots[n].destination);
        setParameter (processor, Vyrn::ParamIDs::modSlotAmount (n + 1), slots[n].amount);
    }

    setParameter (processor, "lfo1_amount", 1.0f);
    setParameter (processor, "lfo2_amount", 0.7f);
    setParameter (processor, "lfo2_sync_enabled", 1.0f);
    setParameter (processor, "lfo2_shape", 6.0f);
    setParameter (processor, "glide_time", 0.05f);
    setParameter (processor, "sub_level", 0.5f);
    setParameter (processor, "noise_level", 0.2f);
    setParameter (processor, "noise_color", 1.0f);
    setParameter (processor, "ring_enabled", 1.0f);
    setParameter (processor, "ring_level", 0.5f);
    setParameter (processor, "filter_type", 1.0f);
    setParameter (processor, "filter_drive", 0.5f);
    setParameter (processor, "filter_env_amount", 0.5f);
}

// A block's worth of playing: notes past the sixteen voices, releases, wheels,
// pressure, pedals and all-notes-off.
std::vector<juce::MidiBuffer> makePerformance (int numBlocks, int blockSize)
{
    std::vector<juce::MidiBuffer> blocks ((size_t) numBlocks);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto& midi = blocks[(size_t) b];
        const int base = 36 + (b * 5) % 40;
        for (int k = 0; k < 6; ++k)
            midi.addEvent (MidiMessage::noteOn (1 + k % 2, base + 3 * k, (juce::uint8) (40 + 10 * k)), (k * 37) % blockSize);
        midi.addEvent (MidiMessage::noteOff (1, base - 5), 100);
        midi.addEvent (MidiMessage::noteOff (2, base + 1), 300);
        midi.addEvent (MidiMessage::pitchWheel (1, (b * 3000) % 16384), 50);
        midi.addEvent (MidiMessage::controllerEvent (1, 1, (b * 17) % 128), 60);
        midi.addEvent (MidiMessage::channelPressureChange (1, (b * 23) % 128), 70);
        midi.addEvent (MidiMessage::controllerEvent (1, 64, b % 3 == 0 ? 127 : 0), 200);
        midi.addEvent (MidiMessage::controllerEvent (2, 66, b % 4 == 1 ? 127 : 0), 250);
        if (b % 7 == 6)
            midi.addEvent (MidiMessage::allNotesOff (1), blockSize - 1);
    }
    return blocks;
}

TEST (VyrnSynthAllocation, ProcessBlockNeverAllocates)
{
    constexpr int blockSize = 512, numBlocks = 24;
    auto processor = makeProcessor (48000.0, blockSize);
    setBusyPatch (*processor);

    auto performance = makePerformance (numBlocks, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int voiceMode : { 0, 1, 2 })
    {
        for (int oscMode : { 0, 1 })
        {
            setParameter (*processor, "voice_mode", (float) voiceMode);
            setParameter (*processor, "osc1_mode", (float) oscMode);
            setParameter (*processor, "osc2_mode", (float) (1 - oscMode));

            // The block's MIDI is copied beforehand: filling a MidiBuffer allocates.
            auto blocks = performance;
            long allocations = 0;
            float peak = 0.0f;
            for (auto& midi : blocks)
            {
                {
                    AllocationCounter counter;
                    processor->processBlock (buffer, midi);
                    allocations += counter.count();
                }
                peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
            }

            EXPECT_EQ (allocations, 0) << "voice mode " << voiceMode << ", osc 1 mode " << oscMode;
            EXPECT_GT (peak, 0.0f) << "the performance must sound";
        }
    }
}
}
