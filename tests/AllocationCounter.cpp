#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// JUCE's containers (HeapBlock, Array) allocate with malloc and realloc, not
// operator new, so the malloc family is counted too: glibc lets a program
// replace it, forwarding to its own. Sanitizers replace it themselves.
#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define VYRN_SANITIZED_ALLOCATOR 1
 #endif
#endif
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define VYRN_SANITIZED_ALLOCATOR 1
#endif
#if defined (__GLIBC__) && ! defined (VYRN_SANITIZED_ALLOCATOR)
 #define VYRN_COUNTS_MALLOC 1
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
}
#endif

namespace
{
// Counting is per thread, so the framework's own threads never show up in a test's figure.
thread_local int countingScopes = 0;
thread_local std::size_t allocations = 0;

void countAllocation() noexcept
{
    if (countingScopes > 0)
        ++allocations;
}

void* allocate (std::size_t size)
{
    countAllocation();

   #if VYRN_COUNTS_MALLOC
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
   #else
    if (void* p = std::malloc (size == 0 ? 1 : size))
   #endif
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countAllocation();

    const auto align = static_cast<std::size_t> (alignment);
    if (void* p = std::aligned_alloc (align, ((size + align - 1) / align) * align))
        return p;
    throw std::bad_alloc();
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

#if VYRN_COUNTS_MALLOC
extern "C"
{
void* malloc (std::size_t size) noexcept                     { countAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) noexcept  { countAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, std::size_t size) noexcept           { countAllocation(); return __libc_realloc (p, size); }
void free (void* p) noexcept                                 { __libc_free (p); }
}
#endif

namespace vyrn::test
{
ScopedAllocationCount::ScopedAllocationCount() : start (allocations)
{
    ++countingScopes;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    --countingScopes;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocations - start;
}
}
