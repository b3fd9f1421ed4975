#pragma once

#include <juce_core/juce_core.h>

namespace Vyrn
{
// The number a stored "value" holds, read the way the framework reads numbers from text
// (leading white space, a leading decimal number, 0 when there is none, "nan" and "inf"
// understood, a decimal point whatever the locale) but without its integer overflow on long
// exponents. Non-text values are taken as they are.
double readStoredNumber (const juce::var& value);
}
