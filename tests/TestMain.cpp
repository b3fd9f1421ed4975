#include "TestHelpers.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // Nothing a test does may touch the real user's folders: every test runs
    // with HOME (and the folders derived from it) in a fresh temporary folder.
    vyrn::test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
