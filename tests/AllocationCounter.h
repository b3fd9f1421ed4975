#pragma once

#include <cstddef>

namespace vyrn::test
{
// True where malloc and realloc are counted too, not only operator new.
bool allocationCounterSeesMalloc() noexcept;

// Counts heap allocations made on the calling thread while a ScopedAllocationCount is alive.
// The whole test binary shares one replaced global operator new.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t count() const noexcept;

private:
    std::size_t start;
};
}
