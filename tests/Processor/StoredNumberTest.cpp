#include "Processor/StoredNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (StoredNumber, ReadsLikeTheFrameworkWithoutOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> cases[] = {
        { "12.5", 12.5 }, { "  -3", -3.0 }, { "+4e2", 400.0 }, { "5abc", 5.0 }, { "abc", 0.0 }, { "", 0.0 },
        { "0x10", 0.0 }, { "-0X1p4", 0.0 }, { "inf", inf }, { "-inf", -inf }, { "1e999", inf },
        // Exponents past the range of an int: the framework's own reader overflows on these.
        { "1e9847412100", inf }, { "-1e98474121000000", -inf }, { "1e-9847412100", 0.0 },
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (Vyrn::readStoredNumber (juce::var (text)), expected) << text;

    EXPECT_TRUE (std::isnan (Vyrn::readStoredNumber (juce::var ("nan"))));
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var (2.5)), 2.5);
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var (7)), 7.0);
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var()), 0.0);
}
}
