/*
 * Decides whether the AVX2 inner loops run. The processor must support AVX2 and FMA, and a relaxed
 * atomic switch shared by all threads must allow it.
 */
#include "FastMath.h"

#include <atomic>

namespace Vyrn::simd
{
namespace
{
std::atomic<bool> avx2Allowed { true };
}

bool useAvx2() noexcept
{
   #if defined (__x86_64__)
    // A function-local static, so the processor is queried once.
    static const bool supported = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
   #else
    constexpr bool supported = false;
   #endif
    return supported && avx2Allowed.load (std::memory_order_relaxed);
}

void allowAvx2 (bool allowed) noexcept
{
    avx2Allowed.store (allowed, std::memory_order_relaxed);
}
}
