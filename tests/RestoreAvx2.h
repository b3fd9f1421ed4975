#pragma once

#include "Voice/FastMath.h"

namespace vyrn::test
{
// Allows the AVX2 code again when it goes out of scope, whatever the test switched off.
struct RestoreAvx2
{
    ~RestoreAvx2() { Vyrn::simd::allowAvx2 (true); }
};
}
