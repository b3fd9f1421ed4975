#include "StoredNumber.h"

#include <cstdlib>

namespace Vyrn
{
double readStoredNumber (const juce::var& value)
{
    if (! value.isString())
        return (double) value;

    const auto text = value.toString().trimStart().toStdString();
    const char* start = text.c_str();
    const char* digits = start + ((*start == '-' || *start == '+') ? 1 : 0);

    // Hexadecimal is not a stored number: "0x10" reads as its leading 0.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return 0.0;

    char* end = nullptr;
    const double number = std::strtod (start, &end);
    return end == start ? 0.0 : number;
}
}
