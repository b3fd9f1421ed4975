#include "StoredNumber.h"

#include <cstdlib>
#include <locale.h>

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

    // Read in the C locale whatever LC_NUMERIC a host or a library has set: under a locale
    // with a decimal comma, plain strtod would read "0.5" as 0.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    char* end = nullptr;
    const double number = strtod_l (start, &end, cLocale);
    return end == start ? 0.0 : number;
}
}
