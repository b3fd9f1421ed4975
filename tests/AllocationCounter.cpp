#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Counting is per thread, so the framework's own threads never show up in a test's figure.
thread_local int countingScopes = 0;
thread_local std::size_t allocations = 0;

void* allocate (std::size_t size)
{
    if (countingScopes > 0)
        ++allocations;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingScopes > 0)
        ++allocations;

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
