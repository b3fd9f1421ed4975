#include "FastExp2.h"

namespace Vyrn
{
void buildExp2Table (Exp2Table& table) noexcept
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::exp2 ((float) i * 32.0f / 4095.0f - 16.0f);
}
}
