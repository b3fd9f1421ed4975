// The test binary's replaced allocation functions: global operator new and, where the
// C library allows it, malloc itself (JUCE's containers allocate with malloc and realloc
// directly). Counting is switched on only by a ScopedAllocationCount, and only on its own
// thread, so every other test and thread allocates as usual.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading them from inside an allocation never allocates.
thread_local int countingScopes = 0;
// Grows only while countingScopes is above zero and is never reset, so each scope measures a
// difference from its own start.
thread_local std::size_t allocations = 0;

void noteAllocation() noexcept
{
    if (countingScopes > 0)
        ++allocations;
}

// malloc(0) may return null, so a request of 0 asks for 1 byte and operator new still hands back a
// distinct, non-null pointer.
void* allocateOrThrow (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// std::aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
// 100 bytes at 64-byte alignment gives (100 + 63) / 64 * 64 = 128, and 0 becomes one alignment.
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
// Every form of delete goes to std::free, which releases blocks from both malloc and
// aligned_alloc.
void operator delete (void* p) noexcept                                     { std::free (p); }
void operator delete[] (void* p) noexcept                                   { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                        { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { std::free (p); }

// Sanitizers replace malloc themselves, so they keep theirs.
#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define VYRN_SANITIZED 1
 #endif
#endif
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 // GCC defines these macros instead of answering __has_feature.
 #define VYRN_SANITIZED 1
#endif

#if defined (__GLIBC__) && ! defined (VYRN_SANITIZED)
// The glibc entry points let the replacements reach the real allocator without calling themselves.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);

// Each call counts once, realloc included even when it resizes an existing block; free is not
// counted.
void* malloc (std::size_t size) noexcept                      { noteAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) noexcept   { noteAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, std::size_t size) noexcept            { noteAllocation(); return __libc_realloc (p, size); }
void free (void* p) noexcept                                  { __libc_free (p); }
}
#endif

namespace vyrn::test
{
// Tests use this to know whether malloc-based allocations, such as JUCE containers', show up in
// count(); it checks the same condition that decides whether malloc is replaced.
bool allocationCounterSeesMalloc() noexcept
{
   #if defined (__GLIBC__) && ! defined (VYRN_SANITIZED)
    return true;
   #else
    return false;
   #endif
}

// Because countingScopes is a counter, nested scopes on one thread keep counting until the
// outermost one ends.
ScopedAllocationCount::ScopedAllocationCount() : start (allocations)
{
    ++countingScopes;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    --countingScopes;
}

// The result covers everything counted on this thread since construction, including allocations
// made by nested scopes.
std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocations - start;
}
}
