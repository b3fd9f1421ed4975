/*
 * Tests the MIDI learn context menu against a real processor's MidiLearnManager: the menu built
 * for mapped and unmapped parameters, arming learn so the next controller message binds, and
 * clearing. Mappings persist in the shared settings file, so the fixture empties them before and
 * after each test, and storedMappings reads that file back to check what was saved.
 */
#include "EditorTestHelpers.h"
#include "MenuTestHelpers.h"

#include "Editor/MidiLearnMenu.h"
#include "Processor/SettingsFileOptions.h"

#include <gtest/gtest.h>

namespace
{
using vyrn::test::describeMenu;
using vyrn::test::sendController;
using Lines = std::vector<std::string>;

// A fresh ApplicationProperties on the same settings options reads the stored mappings back, so
// the check sees what was saved rather than the manager's memory.
juce::String storedMappings()
{
    juce::ApplicationProperties settings;
    settings.setStorageParameters (Vyrn::getSettingsFileOptions());
    return settings.getUserSettings()->getValue ("midi_learn_mappings");
}

class MidiLearnMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stereo output at 48 kHz with 64-sample blocks, matching the 2 × 64 buffer that
        // sendController passes to processBlock.
        processor->setPlayConfigDetails (0, 2, 48000.0, 64);
        processor->prepareToPlay (48000.0, 64);
        midiLearn.fromValueTree ({}); // bindings left by an earlier test in the settings file
    }

    // The settings file outlives the test: leave no bindings for the next processor.
    void TearDown() override
    {
        midiLearn.fromValueTree ({});
        midiLearn.saveToSettings();
    }

    vyrn::test::ProcessorFixture fixture;
    std::unique_ptr<VYRNAudioProcessor>& processor = fixture.processor;
    Vyrn::MidiLearnManager& midiLearn = processor->midiLearn;
};

TEST_F (MidiLearnMenuTest, MenuShapesForAnUnmappedAndAMappedParameter)
{
    midiLearn.assign (0, "filter_resonance");
    midiLearn.assign (74, "osc1_level");

    // The numbers in the expected lines are the menu's result IDs: 1 learn or re-learn, 2 clear, 3
    // the disabled line naming the controller.
    struct Case { const char* parameterID; Lines expected; };
    const Case cases[] = {
        { "filter_cutoff", { "header Filter Cutoff", "1 Learn MIDI CC" } },
        { "osc1_level", { "header OSC 1 Level", "3 Mapped to CC 74 (disabled)", "separator", "1 Re-Learn MIDI CC", "2 Clear MIDI Mapping" } },
        { "filter_resonance", { "header Filter Resonance", "3 Mapped to CC 0 (disabled)", "separator", "1 Re-Learn MIDI CC", "2 Clear MIDI Mapping" } },
        { "no_such_parameter", { "header no_such_parameter", "1 Learn MIDI CC" } },
    };

    for (const auto& c : cases)
    {
        const auto menu = Vyrn::MidiLearnMenu::build (Vyrn::MidiLearnMenu::titleFor (processor->apvts, c.parameterID),
                                                      Vyrn::MidiLearnMenu::mappedControllerOf (midiLearn, c.parameterID));
        EXPECT_EQ (describeMenu (menu), c.expected) << c.parameterID;
        EXPECT_TRUE (vyrn::test::everyItemHasAnID (menu)) << c.parameterID;
    }

    EXPECT_EQ (Vyrn::MidiLearnMenu::titleFor (processor->apvts, "filter_cutoff"), "Filter Cutoff");
    EXPECT_EQ (Vyrn::MidiLearnMenu::mappedControllerOf (midiLearn, "filter_cutoff"), -1);
    // Controller 0 is a real mapping and shows as mapped, so -1, not 0, marks an unmapped
    // parameter.
    EXPECT_EQ (Vyrn::MidiLearnMenu::mappedControllerOf (midiLearn, "filter_resonance"), 0);
}

TEST_F (MidiLearnMenuTest, LearnArmsTheParameterAndTheNextControllerMapsIt)
{
    // The same steps run from an empty map and from one where the cutoff already has controller
    // 20, so re-learning must drop the old binding.
    for (const bool mappedBefore : { false, true })
    {
        SCOPED_TRACE (mappedBefore ? "re-learn" : "learn");
        midiLearn.fromValueTree ({});
        if (mappedBefore)
            midiLearn.assign (20, "filter_cutoff");

        Vyrn::MidiLearnMenu::applyResult (Vyrn::MidiLearnMenu::learnItemId, midiLearn, "filter_cutoff");
        EXPECT_TRUE (midiLearn.isLearning());
        EXPECT_EQ (Vyrn::MidiLearnMenu::mappedControllerOf (midiLearn, "filter_cutoff"), mappedBefore ? 20 : -1)
            << "arming alone changes no mapping";

        sendController (*processor, 71, 10);
        // Binding is checked by pumping the message loop until the cutoff maps to 71, not straight
        // after processBlock.
        EXPECT_TRUE (vyrn::test::runMessageLoopUntilBound (midiLearn, "filter_cutoff", 71));

        EXPECT_FALSE (midiLearn.isLearning());
        EXPECT_EQ (midiLearn.getParameterToCc(), (std::map<juce::String, int> { { "filter_cutoff", 71 } }));
        EXPECT_EQ (midiLearn.parameterForController (20), nullptr);

        sendController (*processor, 71, 127);
        // 127 is the top of the controller range, so the cutoff is expected at its top real value,
        // 20000.
        EXPECT_FLOAT_EQ (fixture.realValue ("filter_cutoff"), 20000.0f) << "the controller now moves the cutoff";
        EXPECT_TRUE (storedMappings().contains ("filter_cutoff"));
    }
}

TEST_F (MidiLearnMenuTest, ClearRemovesAndSavesAndOtherResultsDoNothing)
{
    midiLearn.assign (74, "filter_cutoff");
    midiLearn.assign (71, "filter_resonance");

    // 0 is what a dismissed popup menu returns, 3 is the disabled mapping line, and the rest are
    // IDs the menu never uses; none may arm learning or drop either mapping.
    for (int result : { 0, 3, 4, -1, 99999 })
    {
        Vyrn::MidiLearnMenu::applyResult (result, midiLearn, "filter_cutoff");
        EXPECT_FALSE (midiLearn.isLearning()) << result;
        EXPECT_EQ (midiLearn.getParameterToCc().size(), 2u) << result;
    }

    Vyrn::MidiLearnMenu::applyResult (Vyrn::MidiLearnMenu::clearItemId, midiLearn, "filter_cutoff");
    EXPECT_EQ (midiLearn.getParameterToCc(), (std::map<juce::String, int> { { "filter_resonance", 71 } }));
    EXPECT_FALSE (storedMappings().contains ("filter_cutoff")) << "the change is saved at once";
    EXPECT_TRUE (storedMappings().contains ("filter_resonance"));

    Vyrn::MidiLearnMenu::applyResult (Vyrn::MidiLearnMenu::clearItemId, midiLearn, "filter_resonance");
    EXPECT_TRUE (midiLearn.getParameterToCc().empty());
    EXPECT_EQ (describeMenu (Vyrn::MidiLearnMenu::build ("Filter Resonance",
                                                         Vyrn::MidiLearnMenu::mappedControllerOf (midiLearn, "filter_resonance"))),
               (Lines { "header Filter Resonance", "1 Learn MIDI CC" }));
}
}
