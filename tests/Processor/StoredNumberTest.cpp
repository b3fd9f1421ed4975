/*
 * Tests readStoredNumber, which turns a stored var into a double. It reads text the way the
 * framework does: leading spaces, a sign and an exponent are accepted, trailing text is ignored,
 * and hex gives 0. Exponents beyond the range of an int become infinity or zero instead of
 * overflowing. CommaLocale switches LC_NUMERIC to a decimal-comma locale, to show that stored
 * numbers, state blocks and preset files still read "0.5" as one half.
 */
#include "Processor/StoredNumber.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
TEST (StoredNumber, ReadsLikeTheFrameworkWithoutOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Some worked cases: "5abc" stops at the letter and gives 5, and "0x10" stops at the x and
    // gives 0. "1e999" is beyond the range of a double and gives infinity, while a huge negative
    // exponent gives 0.
    const std::pair<const char*, double> cases[] = {
        { "12.5", 12.5 }, { "  -3", -3.0 }, { "+4e2", 400.0 }, { "5abc", 5.0 }, { "abc", 0.0 }, { "", 0.0 },
        { "0x10", 0.0 }, { "-0X1p4", 0.0 }, { "inf", inf }, { "-inf", -inf }, { "1e999", inf },
        // Exponents past the range of an int: the framework's own reader overflows on these.
        { "1e9847412100", inf }, { "-1e98474121000000", -inf }, { "1e-9847412100", 0.0 },
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (Vyrn::readStoredNumber (juce::var (text)), expected) << text;

    // NaN never compares equal to itself, so it is checked with isnan.
    EXPECT_TRUE (std::isnan (Vyrn::readStoredNumber (juce::var ("nan"))));
    // A number already held as a double or an int is returned as it is, and a void var gives 0.
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var (2.5)), 2.5);
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var (7)), 7.0);
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var()), 0.0);
}

// Sets LC_NUMERIC to an installed locale with a decimal comma, if there is one, for its
// lifetime, as a host or a library may do.
class CommaLocale
{
public:
    CommaLocale()
    {
        // setlocale's returned string may be overwritten by the next call, so it is copied.
        previous = std::setlocale (LC_NUMERIC, nullptr);
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                                  "it_IT.UTF-8", "es_ES.UTF-8", "nl_NL.UTF-8", "pt_BR.UTF-8" })
        {
            // A locale counts only if it is installed and really uses a comma for its decimal
            // point.
            if (std::setlocale (LC_NUMERIC, name) != nullptr && std::string (std::localeconv()->decimal_point) == ",")
            {
                active = true;
                return;
            }
        }
        // If no such locale is found, the old one is put back and isActive stays false.
        std::setlocale (LC_NUMERIC, previous.c_str());
    }

    ~CommaLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }

    bool isActive() const noexcept { return active; }

private:
    std::string previous;
    bool active = false;
};

// A state block, a preset file and a plain stored number read "0.5" as 0.5 under a locale
// whose decimal separator is a comma.
TEST (StoredNumber, ReadsADecimalPointWhateverTheLocale)
{
    auto processor = vyrn::test::makeProcessor();
    const juce::String xml = "<VYRN><PARAM id=\"osc1_level\" value=\"0.5\"/><PARAM id=\"filter_cutoff\" value=\"1234.5\"/></VYRN>";

    CommaLocale commaLocale;
    if (! commaLocale.isActive())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Under the comma locale, strtod stops at the point and gives 0. This proves the C parser is
    // affected, so the readings below pass only if they ignore the locale.
    ASSERT_EQ (std::strtod ("0.5", nullptr), 0.0) << "the locale reads a point as the end of the number";

    struct Case
    {
        const char* what;
        std::function<void()> read;
    };
    const Case cases[] = {
        { "state block", [&]
          {
              juce::MemoryBlock block;
              // The XML is wrapped in the framework's binary form, which setStateInformation
              // expects.
              juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
              processor->setStateInformation (block.getData(), (int) block.getSize());
          } },
        { "preset file", [&]
          {
              const auto file = juce::File::createTempFile (".vyrpreset");
              ASSERT_TRUE (file.replaceWithText (xml));
              processor->presetManager.loadUserPresetFile (file);
              file.deleteFile();
          } },
    };

    EXPECT_EQ (Vyrn::readStoredNumber (juce::var ("0.5")), 0.5);
    // The leading spaces are skipped and the trailing x is ignored, so -2.25 × 10 gives -22.5.
    EXPECT_EQ (Vyrn::readStoredNumber (juce::var ("  -2.25e1x")), -22.5);

    for (const auto& c : cases)
    {
        // The parameters are first moved away from the expected values, so a read that changes
        // nothing fails.
        vyrn::test::setParameter (*processor, "osc1_level", 1.0f);
        vyrn::test::setParameter (*processor, "filter_cutoff", 8000.0f);
        c.read();
        EXPECT_EQ (vyrn::test::getParameter (*processor, "osc1_level"), 0.5f) << c.what;
        // The cutoff is compared within 0.01 rather than exactly.
        EXPECT_NEAR (vyrn::test::getParameter (*processor, "filter_cutoff"), 1234.5f, 0.01f) << c.what;
    }
}
}
