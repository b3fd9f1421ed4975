#pragma once

#include "Voice/WavetableBank.h"

namespace vyrn::test
{
// The six factory tables, generated once for the whole test run.
inline const Vyrn::WavetableBank& factoryBank()
{
    static const Vyrn::WavetableBank bank = []
    {
        Vyrn::WavetableBank b;
        b.addFactoryTables();
        return b;
    }();
    return bank;
}
}
