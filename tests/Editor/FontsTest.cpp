#include "Editor/Fonts.h"

#include <gtest/gtest.h>

// Both faces resolve to installed families of the right kind, so the editor's text never
// falls back to whatever the system picks for an unknown name.
TEST (Fonts, ResolveToInstalledFacesOfTheirKind)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    EXPECT_TRUE (installed.contains (Vyrn::Fonts::monoFamily(), true)) << Vyrn::Fonts::monoFamily();
    EXPECT_TRUE (installed.contains (Vyrn::Fonts::sansFamily(), true)) << Vyrn::Fonts::sansFamily();

    const auto mono = Vyrn::Fonts::mono (12.0f);
    EXPECT_FLOAT_EQ (mono.getStringWidthFloat ("iiii"), mono.getStringWidthFloat ("WWWW"));
    const auto sans = Vyrn::Fonts::sans (12.0f);
    EXPECT_LT (sans.getStringWidthFloat ("iiii"), sans.getStringWidthFloat ("WWWW"));
}
