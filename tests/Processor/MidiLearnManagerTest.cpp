/*
 * Tests the MIDI learn manager the processor holds. The flow is: a learn is armed, the audio
 * thread captures the next controller, the message thread later binds and saves that pair, and
 * bound controllers then move their parameters. Each fixture has its own temporary home folder, so
 * the settings file the manager writes is separate for every test, and helpers read and write the
 * stored mappings text directly. Many tests run the message loop until the manager's completion
 * poll fires, since a learn that ends on the audio thread is only bound after that. Other tests
 * cover the assignment rules, how stored text is parsed, a settings file that cannot be read, and
 * keeping bindings out of plugin state.
 */
#include "AllocationCounter.h"
#include "SettingsFileTestHelpers.h"
#include "TestHelpers.h"
#include "Processor/SettingsFileOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace
{
using vyrn::test::TemporaryHome;
using vyrn::test::runMessageLoopUntil;
using vyrn::test::runMessageLoopUntilBound;
using Bindings = std::map<juce::String, int>;

// Until the manager's own poll has run since now: a learn handed over before has been bound,
// so whatever is not bound by then never will be.
::testing::AssertionResult runLearnPoll()
{
    // Runs the message loop for at least one interval of the manager's own completion poll.
    return vyrn::test::runMessageLoopUntilTimersFire (Vyrn::MidiLearnManager::completionPollMilliseconds);
}

juce::File settingsFile (const TemporaryHome& home)
{
    // The file lies under .config in the temporary home, so each test reads and writes its own
    // copy.
    return home.folder().getChildFile (".config/TORVAL Audio/VYRN/VYRN.settings");
}

juce::String storedMappingsText (const TemporaryHome& home)
{
    // Opens the file with the same options the processor uses, so the text is read as the manager
    // would read it; an absent key gives an empty string.
    juce::PropertiesFile file (settingsFile (home), Vyrn::getSettingsFileOptions());
    return file.getValue ("midi_learn_mappings");
}

void storeMappingsText (const TemporaryHome& home, const juce::String& text)
{
    juce::PropertiesFile file (settingsFile (home), Vyrn::getSettingsFileOptions());
    // Going through PropertiesFile lets a test plant any text, valid XML or not, under the key the
    // manager loads from.
    file.setValue ("midi_learn_mappings", text);
    ASSERT_TRUE (file.save());
}

Bindings parseBindings (const juce::String& text)
{
    Bindings bindings;
    // Text that does not parse gives an empty map; a later Map for the same param overwrites an
    // earlier one, and a missing cc reads as getIntAttribute's default of 0.
    if (const auto xml = juce::parseXML (text))
        for (const auto* map : xml->getChildWithTagNameIterator ("Map"))
            bindings[map->getStringAttribute ("param")] = map->getIntAttribute ("cc");
    return bindings;
}

juce::MidiBuffer controllerBlock (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    // Each message gets its own sample position (0, 1, 2, ...), so their order within the block is
    // fixed.
    int position = 0;
    for (const auto& message : messages)
        midi.addEvent (message, position++);
    return midi;
}

juce::MidiMessage cc (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

class MidiLearnTest : public ::testing::Test
{
protected:
    // Renders one 64-sample block that carries the given controllers in order.
    void process (std::initializer_list<juce::MidiMessage> messages)
    {
        vyrn::test::render (*processor, 64, controllerBlock (messages));
    }

    float cutoff() { return vyrn::test::getParameter (*processor, "filter_cutoff"); }

    // The manager's two views of the bindings agree with the expected ones.
    void expectBindings (const Vyrn::MidiLearnManager& manager, const Bindings& expected)
    {
        // Checks both directions: the parameter-to-controller map and, for each of the 128
        // controller numbers, the parameter it routes to, with nullptr for every unbound number.
        EXPECT_EQ (manager.getParameterToCc(), expected);

        // Value-initialised, so every number absent from expected stays nullptr.
        std::array<juce::RangedAudioParameter*, 128> slots {};
        for (const auto& [paramID, number] : expected)
            slots[(size_t) number] = processor->apvts.getParameter (paramID);

        for (int number = 0; number < 128; ++number)
            EXPECT_EQ (manager.parameterForController (number), slots[(size_t) number]) << "controller " << number;
    }

    // Declared before processor, so the processor is built, and reads its settings, while the
    // temporary home is in place, and is destroyed before the home is.
    TemporaryHome home;
    std::unique_ptr<VYRNAudioProcessor> processor = vyrn::test::makeProcessor();
};

TEST_F (MidiLearnTest, LearnsSavesAppliesAndReloads)
{
    const float initialCutoff = cutoff();
    processor->midiLearn.armLearning ("filter_cutoff");
    ASSERT_TRUE (processor->midiLearn.isLearning());

    // Two messages on controller 74: the first ends the learn, and the second must not move the
    // cutoff, because the binding is not made until the message thread runs.
    process ({ cc (1, 74, 100), cc (1, 74, 127) });

    EXPECT_FALSE (processor->midiLearn.isLearning());
    EXPECT_EQ (cutoff(), initialCutoff);
    EXPECT_EQ (processor->midiLearn.parameterForController (74), nullptr) << "bound before the message thread ran";

    EXPECT_TRUE (runMessageLoopUntilBound (processor->midiLearn, "filter_cutoff", 74));

    EXPECT_EQ (parseBindings (storedMappingsText (home)), (Bindings { { "filter_cutoff", 74 } }));
    // Only the .config location is written; no folder of that name appears directly under the
    // home.
    EXPECT_FALSE (home.folder().getChildFile ("TORVAL Audio").exists());
    expectBindings (processor->midiLearn, { { "filter_cutoff", 74 } });

    struct Step { int channel, value; float hertz; };
    // The channel does not matter for routing: 16, 1 and 9 all reach the binding. 0 gives the
    // minimum of 20 Hz and 127 the maximum of 20000; 64 is about 0.504 normalised, just above the
    // skew centre of 1000 Hz, which gives about 1034 Hz.
    for (const auto& step : { Step { 16, 64, 1034.01f }, Step { 1, 127, 20000.0f }, Step { 9, 0, 20.0f } })
    {
        process ({ cc (step.channel, 74, step.value) });
        EXPECT_NEAR (cutoff(), step.hertz, 0.01f) << "value " << step.value << " on channel " << step.channel;
    }

    // The old processor is destroyed before the new one is built, so the binding has to come back
    // from the settings file.
    processor.reset();
    processor = vyrn::test::makeProcessor();
    expectBindings (processor->midiLearn, { { "filter_cutoff", 74 } });
}

TEST_F (MidiLearnTest, OnlyTheFirstControllerCompletesTheLearn)
{
    auto& midiLearn = processor->midiLearn;
    // assign binds at once, unlike a learn, so controller 71 already routes to resonance before
    // the learn is armed.
    midiLearn.assign (71, "filter_resonance");
    int changes = 0;
    midiLearn.onMappingsChanged = [&] { ++changes; };

    midiLearn.armLearning ("filter_cutoff");
    // The first message on 71 ends the learn and is not applied; the second, value 127, still goes
    // through the existing resonance binding, hence resonance 1.0.
    process ({ cc (1, 71, 0), cc (16, 71, 127) });

    EXPECT_FLOAT_EQ (vyrn::test::getParameter (*processor, "filter_resonance"), 1.0f)
        << "the second controller goes through the existing binding";
    EXPECT_EQ (changes, 0);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes > 0; }));
    // One more poll after the first callback shows that no second completion arrives, so the count
    // of exactly 1 is final.
    EXPECT_TRUE (runLearnPoll());

    EXPECT_EQ (changes, 1);
    // Learning 71 for cutoff takes that controller away from resonance, leaving a single binding.
    expectBindings (midiLearn, { { "filter_cutoff", 71 } });
}

TEST_F (MidiLearnTest, ArmingAgainReplacesTheTarget)
{
    auto& midiLearn = processor->midiLearn;
    midiLearn.armLearning ("filter_cutoff");
    // A second arm before any controller arrives replaces the first target, so cutoff is never
    // bound.
    midiLearn.armLearning ("lfo1_rate_free");
    process ({ cc (3, 10, 5) });
    EXPECT_TRUE (runMessageLoopUntilBound (midiLearn, "lfo1_rate_free", 10));
    expectBindings (midiLearn, { { "lfo1_rate_free", 10 } });

    // An ID that names no parameter still takes the next controller, and binds nothing.
    midiLearn.armLearning ("no_such_parameter");
    ASSERT_TRUE (midiLearn.isLearning());
    process ({ cc (1, 10, 127) });
    EXPECT_FALSE (midiLearn.isLearning());
    // Controller 10 is bound to lfo1_rate_free, yet the parameter stays at its default of 1 Hz
    // instead of moving to its maximum of 50, so the message that ends a learn is not routed even
    // through an existing binding.
    EXPECT_EQ (vyrn::test::getParameter (*processor, "lfo1_rate_free"), 1.0f) << "the learn controller's value is not applied";
    EXPECT_TRUE (runLearnPoll());
    // The unknown target binds nothing and leaves controller 10's old binding in place.
    expectBindings (midiLearn, { { "lfo1_rate_free", 10 } });
}

TEST_F (MidiLearnTest, ChannelModeMessagesNeitherCompleteALearnNorMoveAParameter)
{
    auto& midiLearn = processor->midiLearn;
    midiLearn.armLearning ("filter_cutoff");

    // All sound off, reset controllers, all notes off, mono and poly mode on.
    for (int number : { 120, 121, 123, 126, 127 })
        process ({ cc (1, number, 0) });
    EXPECT_TRUE (runLearnPoll());

    EXPECT_TRUE (midiLearn.isLearning()) << "a channel-mode message is not a controller";
    expectBindings (midiLearn, {});
    // Nothing was saved, so the settings file was never created.
    EXPECT_FALSE (settingsFile (home).exists());

    // 119 is the highest number accepted, just below the channel-mode numbers 120 to 127.
    process ({ cc (1, 119, 0) });
    EXPECT_TRUE (runMessageLoopUntilBound (midiLearn, "filter_cutoff", 119));
    expectBindings (midiLearn, { { "filter_cutoff", 119 } });

    // A stored binding on a channel-mode number is dropped, so it never routes.
    storeMappingsText (home, "<MIDI_LEARN><Map param=\"filter_resonance\" cc=\"123\"/>"
                             "<Map param=\"filter_cutoff\" cc=\"119\"/></MIDI_LEARN>");
    processor = vyrn::test::makeProcessor();
    expectBindings (processor->midiLearn, { { "filter_cutoff", 119 } });
    const float resonance = vyrn::test::getParameter (*processor, "filter_resonance");
    process ({ cc (1, 123, 127) });
    EXPECT_EQ (vyrn::test::getParameter (*processor, "filter_resonance"), resonance);
}

// The audio thread only publishes the learned pair; the binding, its save and the
// change callback happen later on the message thread.
TEST_F (MidiLearnTest, ABlockThatCompletesALearnAllocatesNothingAndTheMessageThreadBinds)
{
    auto& midiLearn = processor->midiLearn;
    int changes = 0;
    bool changedOnMessageThread = false;
    // Records the thread of the call, which is checked after the message loop has run.
    midiLearn.onMappingsChanged = [&]
    {
        ++changes;
        changedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };

    juce::AudioBuffer<float> buffer (2, 64);
    // Controller 74 completes the learn; 71 on channel 2 is unbound and only passes through the
    // same block.
    auto learnBlock = controllerBlock ({ cc (1, 74, 100), cc (2, 71, 30) });
    juce::MidiBuffer quiet;
    std::size_t allocations = 0;

    midiLearn.armLearning ("filter_cutoff");
    // The blocks run on a thread other than the message thread, so the thread check in the
    // callback can tell the two apart.
    std::thread audio ([&]
    {
        processor->processBlock (buffer, quiet); // anything a first block sets up
        // Counts allocations only for the block that completes the learn; the uncounted block
        // before it takes any first-block setup.
        vyrn::test::ScopedAllocationCount counter;
        processor->processBlock (buffer, learnBlock);
        allocations = counter.count();
    });
    // join makes sure the block and the count are finished before the checks; no message loop has
    // run yet.
    audio.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_FALSE (midiLearn.isLearning());
    EXPECT_EQ (changes, 0);
    // Straight after the block nothing is bound, and the callback has not run: both wait for the
    // message thread.
    expectBindings (midiLearn, {});

    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes > 0; }));
    EXPECT_TRUE (runLearnPoll());

    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (changedOnMessageThread);
    expectBindings (midiLearn, { { "filter_cutoff", 74 } });
    EXPECT_EQ (parseBindings (storedMappingsText (home)), (Bindings { { "filter_cutoff", 74 } }));

    // Learns that end before the message thread has run still bind in order, each once.
    midiLearn.armLearning ("filter_resonance");
    process ({ cc (1, 20, 0) });
    midiLearn.armLearning ("lfo1_rate_free");
    process ({ cc (1, 21, 0) });
    // Waits for the third callback in all, then one poll more, to show that no fourth arrives.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes > 2; }));
    EXPECT_TRUE (runLearnPoll());
    EXPECT_EQ (changes, 3);
    expectBindings (midiLearn, { { "filter_cutoff", 74 }, { "filter_resonance", 20 }, { "lfo1_rate_free", 21 } });
}

// A completion still queued when the processor is destroyed must neither bind nor save, so no
// settings file appears.
TEST (MidiLearnManager, CompletionQueuedPastTheProcessorsLifetimeDoesNothing)
{
    TemporaryHome home;
    auto processor = vyrn::test::makeProcessor();
    processor->midiLearn.armLearning ("filter_cutoff");
    vyrn::test::render (*processor, 64, controllerBlock ({ cc (1, 74, 1) }));
    // Destroyed while the completion is still waiting for the message thread.
    processor.reset();

    EXPECT_TRUE (runLearnPoll());

    EXPECT_FALSE (settingsFile (home).exists());
}

TEST_F (MidiLearnTest, AssignmentRules)
{
    // Each case applies its assignments in order to a fresh manager in its own temporary home,
    // then checks the bindings and the saved file.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, juce::String>> assignments;
        Bindings expected;
    };

    // Cases cover: a repeated controller or parameter keeps only the latest pair; 0 and 119 are
    // accepted; 120, 123 and 127 are channel-mode numbers; 128 and -1 are out of range; an unknown
    // or empty ID is rejected.
    const Case cases[] = {
        { "controller moves to the last parameter", { { 74, "filter_cutoff" }, { 74, "filter_resonance" } }, { { "filter_resonance", 74 } } },
        { "parameter frees its old controller", { { 74, "filter_cutoff" }, { 71, "filter_cutoff" } }, { { "filter_cutoff", 71 } } },
        { "separate bindings coexist", { { 74, "filter_cutoff" }, { 71, "filter_resonance" } }, { { "filter_cutoff", 74 }, { "filter_resonance", 71 } } },
        { "both ends of the controller range", { { 0, "filter_cutoff" }, { 119, "master_pan" } }, { { "filter_cutoff", 0 }, { "master_pan", 119 } } },
        { "channel-mode number 120 ignored", { { 120, "filter_cutoff" } }, {} },
        { "all notes off (123) ignored", { { 123, "filter_cutoff" } }, {} },
        { "channel-mode number 127 ignored", { { 127, "filter_cutoff" } }, {} },
        { "controller 128 ignored", { { 128, "filter_cutoff" } }, {} },
        { "controller -1 ignored", { { -1, "filter_cutoff" } }, {} },
        { "unknown parameter ignored", { { 10, "filter_cutof" } }, {} },
        { "empty parameter ignored", { { 10, "" } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome caseHome;
        Vyrn::MidiLearnManager manager;
        // The manager resolves IDs against the fixture processor's real parameters, but its
        // bindings are separate from the processor's own manager, and its saves go to caseHome.
        manager.setParameterState (&processor->apvts);

        for (const auto& [number, paramID] : c.assignments)
            manager.assign (number, paramID);

        expectBindings (manager, c.expected);
        // An ignored assignment must not create the file at all.
        if (c.expected.empty())
            EXPECT_FALSE (settingsFile (caseHome).exists()) << "an ignored assignment saves nothing";
        else
            EXPECT_EQ (parseBindings (storedMappingsText (caseHome)), c.expected);
    }
}

TEST_F (MidiLearnTest, EveryChangeSavesAndNothingElseDoes)
{
    auto& midiLearn = processor->midiLearn;
    midiLearn.assign (74, "filter_cutoff");
    // Deleting the file after the first save makes the next save visible.
    ASSERT_TRUE (settingsFile (home).deleteFile());

    midiLearn.assign (74, "filter_cutoff");
    EXPECT_EQ (parseBindings (storedMappingsText (home)), (Bindings { { "filter_cutoff", 74 } }))
        << "assigning the same pair again saves again";

    ASSERT_TRUE (settingsFile (home).deleteFile());
    // Removing a parameter that has no binding changes nothing and so writes nothing.
    midiLearn.removeMapping ("filter_resonance");
    EXPECT_FALSE (settingsFile (home).exists()) << "removing an unbound parameter saves nothing";

    midiLearn.removeMapping ("filter_cutoff");
    expectBindings (midiLearn, {});
    ASSERT_TRUE (settingsFile (home).exists());
    // Removing the last binding still saves, as an empty set, so the old binding does not stay on
    // disk.
    EXPECT_EQ (parseBindings (storedMappingsText (home)), Bindings {});
}

TEST_F (MidiLearnTest, ASettingsFileThatCouldNotBeReadIsNeverWrittenOver)
{
    auto& midiLearn = processor->midiLearn;

    // before is loaded first, then change runs while the file is damaged, and after is what the
    // manager must hold for the session.
    struct Case
    {
        const char* writer;
        Bindings before;
        std::function<void()> change;
        Bindings after;
    };
    const Case cases[] = {
        { "learn completed", {},
          [&]
          {
              midiLearn.armLearning ("filter_cutoff");
              process ({ cc (1, 74, 100) });
              EXPECT_TRUE (runMessageLoopUntilBound (midiLearn, "filter_cutoff", 74));
          },
          { { "filter_cutoff", 74 } } },
        { "clear", { { "master_pan", 10 } }, [&] { midiLearn.removeMapping ("master_pan"); }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.writer);
        juce::ValueTree before ("MIDI_LEARN");
        for (const auto& [paramID, number] : c.before)
            before.appendChild (juce::ValueTree ("Map", { { "param", paramID }, { "cc", number } }), nullptr);
        // Sets the starting bindings from a tree shaped like the stored XML.
        midiLearn.fromValueTree (before);

        // Keeps the damaged file's bytes, so the check below can show that they are unchanged.
        const auto damaged = vyrn::test::writeDamagedSettingsFile();
        c.change();

        expectBindings (midiLearn, c.after); // the change holds for this session
        // Equal byte for byte: the save is held back because the file could not be read, so the
        // bindings already stored in it survive.
        EXPECT_EQ (vyrn::test::settingsFileBytes(), damaged);
    }

    // Nothing was lost: without the stray byte the file reads back whole.
    vyrn::test::repairDamagedSettingsFile();
    // The repaired file still holds its own bindings, filter_cutoff 74 and master_volume 7, and
    // loading restores them.
    EXPECT_EQ (storedMappingsText (home), vyrn::test::damagedFileBindings);
    midiLearn.loadFromSettings();
    expectBindings (midiLearn, { { "filter_cutoff", 74 }, { "master_volume", 7 } });

    // An empty file, or one of only white space, which the framework cannot read either,
    // holds nothing to keep: without being written it would hold back every later change for good.
    struct Empty { const char* what; const char* text; };
    for (const auto& empty : { Empty { "empty", "" }, Empty { "white space", " \n\t\r\n" } })
    {
        SCOPED_TRACE (empty.what);
        ASSERT_TRUE (vyrn::test::settingsFile().replaceWithText (empty.text));
        midiLearn.assign (1, "lfo1_rate_free");
        // Each save writes the whole set held in memory: the two loaded bindings plus the new lfo1
        // one.
        EXPECT_EQ (parseBindings (storedMappingsText (home)),
                   (Bindings { { "filter_cutoff", 74 }, { "lfo1_rate_free", 1 }, { "master_volume", 7 } }));
    }
}

// The settings file keeps XML values as elements, so the text reads back on one line.
TEST_F (MidiLearnTest, SavedTextIsOrderedByParameterID)
{
    // lfo1_rate_free is assigned first, yet filter_cutoff is written first: entries follow ID
    // order, not assignment order.
    auto& midiLearn = processor->midiLearn;
    midiLearn.assign (1, "lfo1_rate_free");
    midiLearn.assign (74, "filter_cutoff");

    EXPECT_EQ (storedMappingsText (home), "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"74\"/>"
                                          "<Map param=\"lfo1_rate_free\" cc=\"1\"/></MIDI_LEARN>");

    midiLearn.removeMapping ("filter_cutoff");
    midiLearn.removeMapping ("lfo1_rate_free");
    // With no bindings left, the root element is written empty.
    EXPECT_EQ (storedMappingsText (home), "<MIDI_LEARN/>");
}

TEST_F (MidiLearnTest, LoadingStoredText)
{
    struct Case
    {
        const char* name;
        juce::String text;
        Bindings expected;
    };

    // Clashing entries keep the later one; unknown IDs, elements not named Map and numbers outside
    // 0 to 127 are skipped; a missing or unparsable cc reads as 0; another root, text that is not
    // XML and cut-off XML bind nothing.
    const Case cases[] = {
        { "two entries for one controller keep the later",
          "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"10\"/><Map param=\"filter_resonance\" cc=\"10\"/></MIDI_LEARN>",
          { { "filter_resonance", 10 } } },
        { "two entries for one parameter keep the later",
          "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"10\"/><Map param=\"filter_cutoff\" cc=\"11\"/></MIDI_LEARN>",
          { { "filter_cutoff", 11 } } },
        { "unknown parameters, other elements and numbers out of range are skipped",
          "<MIDI_LEARN><Map param=\"no_such_parameter\" cc=\"1\"/><Binding param=\"master_pan\" cc=\"2\"/>"
          "<Map param=\"master_volume\" cc=\"128\"/><Map param=\"drive_mix\" cc=\"-1\"/>"
          "<Map param=\"filter_cutoff\" cc=\"3\"/></MIDI_LEARN>",
          { { "filter_cutoff", 3 } } },
        { "an entry without a number binds controller 0",
          "<MIDI_LEARN><Map param=\"filter_cutoff\"/></MIDI_LEARN>", { { "filter_cutoff", 0 } } },
        { "a number that does not parse binds controller 0",
          "<MIDI_LEARN><Map param=\"master_pan\" cc=\"pan\"/></MIDI_LEARN>", { { "master_pan", 0 } } },
        { "another root", "<MIDI_LEARNING><Map param=\"filter_cutoff\" cc=\"10\"/></MIDI_LEARNING>", {} },
        { "not XML", "filter_cutoff=74", {} },
        { "truncated XML", "<MIDI_LEARN><Map param=\"filter_cutoff\" cc=\"10\"/>", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome caseHome;
        storeMappingsText (caseHome, c.text);
        const auto storedBytes = settingsFile (caseHome).loadFileAsString();

        Vyrn::MidiLearnManager manager;
        manager.setParameterState (&processor->apvts);
        manager.loadFromSettings();
        expectBindings (manager, c.expected);
        // Loading must not rewrite the file, even when it drops entries.
        EXPECT_EQ (settingsFile (caseHome).loadFileAsString(), storedBytes) << "loading writes nothing";
    }
}

TEST_F (MidiLearnTest, TextThatIsNotXmlKeepsTheBindingsAndAnyOtherClearsThem)
{
    auto& midiLearn = processor->midiLearn;
    midiLearn.assign (74, "filter_cutoff");

    storeMappingsText (home, "not xml");
    // Text that does not parse as XML leaves the current bindings in place.
    midiLearn.loadFromSettings();
    expectBindings (midiLearn, { { "filter_cutoff", 74 } });

    // An empty value or XML with another root counts as holding no bindings, so loading clears
    // them; each pass binds 74 again first, so the clearing can be seen.
    for (const auto* text : { "", "<OTHER/>" })
    {
        midiLearn.assign (74, "filter_cutoff");
        storeMappingsText (home, text);
        midiLearn.loadFromSettings();
        expectBindings (midiLearn, {});
    }
}

TEST_F (MidiLearnTest, StateBlocksNeverCarryBindings)
{
    processor->midiLearn.assign (74, "filter_cutoff");
    const auto storedText = storedMappingsText (home);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // Plugin state carries the parameter values but no MIDI_LEARN child.
    EXPECT_EQ (xml->getChildByName ("MIDI_LEARN"), nullptr);

    auto state = juce::ValueTree::fromXml (*xml);
    // The restored block changes the cutoff and adds a foreign MIDI_LEARN child; the value is
    // applied, but the bindings are not taken from it.
    state.getChildWithProperty ("id", "filter_cutoff").setProperty ("value", 500.0f, nullptr);
    juce::ValueTree foreignBindings ("MIDI_LEARN");
    foreignBindings.appendChild (juce::ValueTree ("Map", { { "param", "filter_resonance" }, { "cc", 10 } }), nullptr);
    state.appendChild (foreignBindings, nullptr);

    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), restored);
    processor->setStateInformation (restored.getData(), (int) restored.getSize());

    EXPECT_NEAR (cutoff(), 500.0f, 0.01f);
    expectBindings (processor->midiLearn, { { "filter_cutoff", 74 } });
    // Restoring state writes nothing to the settings file.
    EXPECT_EQ (storedMappingsText (home), storedText);
}
}
