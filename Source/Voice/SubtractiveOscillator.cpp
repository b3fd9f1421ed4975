#include "SubtractiveOscillator.h"

#include <algorithm>

namespace Vyrn
{
void SubtractiveOscillator::setPulseWidth (float width) noexcept
{
    pulseWidth = std::clamp (width, 0.05f, 0.95f);
}
}
