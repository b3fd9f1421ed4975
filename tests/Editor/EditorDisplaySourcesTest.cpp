/*
 * Checks the values the editor reads from the processor for its displays, and how its wavetable,
 * oscillator-mode and delay sync-rate controls write parameters back. Each test builds an
 * EditorFixture and then either writes processor fields directly or drives parameters, menus and
 * mouse presses, reading results through EditorTestAccess. The helpers in the anonymous namespace
 * flatten popup menus, round table parameters to indices, count parameter gestures, reach the
 * synthesiser's lock, and write temporary user wavetable files. UserWavetables must be constructed
 * before the fixture so that the processor's bank scan finds its files.
 */
#include "EditorTestWidgets.h"

#include "Processor/ParameterLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

using namespace vyrn::test;

namespace
{
// Walks the menu's items into (item ID, text) pairs in menu order, and also fails the calling test
// for any item that is disabled, a section header or a separator. When a vector is passed, the IDs
// of ticked items are appended to it.
std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu, std::vector<int>* ticked = nullptr)
{
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.emplace_back (item.itemID, item.text);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isSectionHeader || item.isSeparator);
        if (ticked != nullptr && item.isTicked)
            ticked->push_back (item.itemID);
    }
    return items;
}

// Rounds by adding 0.5 and truncating, so a stored 4.9999 reads as table 5; this is right for the
// non-negative indices these tests use.
int tableIndex (VYRNAudioProcessor& processor, const char* id)
{
    return (int) (getParameter (processor, id) + 0.5f);
}

// Counts change gestures and value changes of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // The listener is registered for exactly the counter's lifetime, so a counter made just before
    // an action counts only that action.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    // Begins and ends are counted separately so that a test can check each edit opens and closes
    // exactly one gesture.
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begins = 0, ends = 0;
};

// The framework synthesiser's own lock, which the block render takes.
struct SynthLock : Vyrn::VyrnSynth
{
    // Naming the protected member through this derived class is allowed, and the resulting member
    // pointer can then be applied to any VyrnSynth to reach its lock without a cast.
    static const juce::CriticalSection& of (Vyrn::VyrnSynth& synth) { return synth.*(&SynthLock::lock); }
};

// User wavetable files for the processor's bank scan; removed again afterwards.
struct UserWavetables
{
    // Writes count mono 16-bit 44.1 kHz WAV files, each holding one cycle of a sine at half
    // amplitude.
    explicit UserWavetables (int count)
    {
        folder.createDirectory();
        juce::WavAudioFormat wav;
        // 2048 samples hold exactly one period, since the phase runs from 0 up to just under two
        // pi.
        juce::AudioBuffer<float> frame (1, 2048);
        for (int s = 0; s < frame.getNumSamples(); ++s)
            frame.setSample (0, s, std::sin (juce::MathConstants<float>::twoPi * (float) s / 2048.0f) * 0.5f);

        for (int i = 0; i < count; ++i)
        {
            // Names run user000.wav, user001.wav and so on, padded to three digits.
            auto file = folder.getChildFile ("user" + juce::String (i).paddedLeft ('0', 3) + ".wav");
            std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
            // On success the writer takes ownership of the stream; on failure the stream is still
            // owned here and is deleted by its unique_ptr when the constructor returns early with
            // fewer files.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 1, 16, {}, 0));
            EXPECT_NE (writer, nullptr);
            if (writer == nullptr)
                return;
            // Ownership passed to the writer above, so the local pointer must let go to avoid a
            // double delete.
            stream.release();
            // The writer is destroyed at the end of each iteration, which finishes the file and
            // deletes the stream it owns.
            writer->writeFromAudioSampleBuffer (frame, 0, frame.getNumSamples());
        }
    }

    // Deletes the user folder together with everything in it.
    ~UserWavetables() { folder.deleteRecursively(); }

    // Initialised before the constructor body runs, so the folder is known when createDirectory is
    // called.
    juce::File folder = Vyrn::WavetableBank::getUserFolder();
};
}

//==============================================================================
TEST (EditorDisplaySources, VoiceCountIsTwoDigitsFromTheProcessorsCount)
{
    // A new editor shows two digits even before any audio has run.
    EditorFixture f;
    EXPECT_EQ (f.access.voiceCountText(), "00");

    f.processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer chord;
    // Sixteen note-ons on notes 40, 42, … 70, all at sample 0 of one block.
    for (int note = 0; note < 16; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * note, (juce::uint8) 100), 0);
    f.processor->processBlock (buffer, chord);
    EXPECT_EQ (f.access.voiceCountText(), "16");

    juce::MidiBuffer none;
    // No note-offs were sent, so a following empty block still shows 16.
    f.processor->processBlock (buffer, none);
    EXPECT_EQ (f.access.voiceCountText(), "16");
}

TEST (EditorDisplaySources, VoiceCountNeverWaitsForTheSynthesisersLock)
{
    EditorFixture f;
    std::promise<void> locked, release;
    auto releaseSignal = release.get_future();
    // Stands in for the audio thread: takes the synthesiser's lock, reports that it holds it, then
    // keeps it until released or for at most 30 seconds.
    std::thread audio ([&]
    {
        const juce::ScopedLock hold (SynthLock::of (f.processor->synth));
        locked.set_value();
        releaseSignal.wait_for (std::chrono::seconds (30));
    });
    // Ensures the lock is really held before the editor is asked for the count.
    locked.get_future().wait();

    // Read on another thread than the one holding the lock, with a bound on the wait.
    auto text = std::async (std::launch::async, [&] { return f.access.voiceCountText(); });
    // A reader that blocked on the lock would fail here after 10 seconds instead of hanging the
    // run; the lock is released before joining whatever the outcome.
    const bool answered = text.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    release.set_value();
    audio.join();
    EXPECT_TRUE (answered);
    // Nothing has been rendered, so the count read past the held lock is still zero.
    EXPECT_EQ (text.get(), "00");
}

TEST (EditorDisplaySources, TempoIsTheWholeBeatsPerMinute)
{
    EditorFixture f;
    // The whole part is kept by truncation (99.9 shows 99, 0.9 shows 0), and a tempo of 1e30, far
    // beyond int range, shows as 1000000.
    const std::pair<float, const char*> cases[] = { { 120.0f, "120" }, { 99.9f, "99" }, { 0.9f, "0" }, { 300.0f, "300" }, { 1.0e30f, "1000000" } };
    for (const auto& [bpm, text] : cases)
    {
        // The editor reads hostBpm on each call, so no processing is needed between cases.
        f.processor->hostBpm = bpm;
        EXPECT_EQ (f.access.tempoText(), text) << bpm;
    }
}

TEST (EditorDisplaySources, ScopeSamplesWrapIntoTheRing)
{
    EditorFixture f;
    // The cases below show a ring of 1024 samples.
    auto& scope = f.processor->scopeBuffer;
    scope[0] = 0.25f;
    scope[1] = 0.125f;
    scope[1023] = -0.5f;

    // Any int index is reduced modulo 1024 into 0..1023, negatives included: -1 and 2047 reach
    // 1023, 1024 and -1024 reach 0, -1023 reaches 1. INT_MIN is a multiple of 1024 and so maps to
    // 0; INT_MAX is one less than 2^31 and so maps to 1023.
    const std::pair<int, float> cases[] = { { 0, 0.25f }, { -1, -0.5f }, { 1024, 0.25f }, { 2047, -0.5f }, { 1025, 0.125f },
                                            { -1024, 0.25f }, { -1023, 0.125f }, { INT_MIN, 0.25f }, { INT_MAX, -0.5f } };
    for (const auto& [index, value] : cases)
        EXPECT_EQ (f.access.scopeSample (index), value) << index;

    // The write index is passed through unchanged.
    f.processor->scopeWriteIndex = 517;
    EXPECT_EQ (f.access.scopeWriteIndex(), 517);
}

TEST (EditorDisplaySources, LevelsLoadAndSnapshot)
{
    EditorFixture f;
    f.processor->peakLeft = 0.25f;
    f.processor->peakRight = 0.75f;
    // The level is the larger of the two peaks, 0.75 here, and values above 1.0 such as 1.5 are
    // not clipped.
    EXPECT_EQ (f.access.outputLevel(), 0.75f);
    f.processor->peakLeft = 1.5f;
    EXPECT_EQ (f.access.outputLevel(), 1.5f);

    f.processor->cpuLoad = 0.42f;
    EXPECT_EQ (f.access.cpuLoad(), 0.42f);
    // A fresh editor reports snapshot A as the active one.
    EXPECT_TRUE (f.access.snapshotAActive());
}

TEST (EditorDisplaySources, MidiActivityOnlyWithinTheLast150MsOfTheMonotonicClock)
{
    EditorFixture f;
    auto& last = f.processor->lastMidiTimeMs;
    EXPECT_FALSE (f.access.midiActivity()); // never any MIDI

    // Both the test and the processor stamp times with the same static clock, so the differences
    // below are real milliseconds.
    last = VYRNAudioProcessor::midiClockMs();
    EXPECT_TRUE (f.access.midiActivity());
    // A second ago lies well outside the 150 ms window.
    last = VYRNAudioProcessor::midiClockMs() - 1000;
    EXPECT_FALSE (f.access.midiActivity());

    // A time ahead of the clock does not light the LED until the clock catches up.
    last = VYRNAudioProcessor::midiClockMs() + 5000;
    EXPECT_FALSE (f.access.midiActivity());

    // What the audio thread stores is on the same clock.
    f.processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A controller message also counts as MIDI activity, not only notes.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 10), 0);
    // Clearing the stamp first means only the processBlock below can light the LED.
    last = 0;
    f.processor->processBlock (buffer, midi);
    EXPECT_TRUE (f.access.midiActivity());
}

TEST (EditorDisplaySources, SyncDivisionLabels)
{
    // Indices follow each division as straight, triplet, dotted: 0 is 1/64, 1 is 1/64T, 2 is
    // 1/64D, 3 is 1/32, up to 24 for 4B. Values map to an index as if 0.5 is added and the result
    // truncated, so 12.49 gives 12 (1/4), 12.5 gives 13 (1/4T), -0.9 gives 0 and -1.5 gives -1.
    // Any index outside 0..24, NaN or infinity gives an empty label.
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "1/64" }, { 1.0f, "1/64T" }, { 2.0f, "1/64D" }, { 3.0f, "1/32" }, { 7.0f, "1/16T" }, { 11.0f, "1/8D" },
        { 12.0f, "1/4" }, { 16.0f, "1/2T" }, { 18.0f, "1B" }, { 20.0f, "1BD" }, { 22.0f, "2BT" }, { 24.0f, "4B" },
        { 24.4f, "4B" }, { 24.5f, "" }, { -0.9f, "1/64" }, { -1.5f, "" }, { 12.49f, "1/4" }, { 12.5f, "1/4T" },
        { 1000.0f, "" }, { -1.0e9f, "" }, { std::numeric_limits<float>::quiet_NaN(), "" },
        { std::numeric_limits<float>::infinity(), "" },
    };
    for (const auto& [value, label] : cases)
        EXPECT_EQ (VYRNAudioProcessorEditor::syncDivisionText (value), label) << value;

    // One label per division of the parameter's list, in its order.
    const auto choices = Vyrn::syncDivisionChoices();
    // 25 choices match the index range 0..24 used above.
    ASSERT_EQ (choices.size(), 25);
    EXPECT_EQ (choices[0], "1/64");
    EXPECT_EQ (VYRNAudioProcessorEditor::syncDivisionText (24.0f), "4B");
}

//==============================================================================
TEST (EditorWavetables, NameDisplaysShowTheTableOrDashes)
{
    EditorFixture f;
    const auto& bank = f.processor->wavetableBank;
    // Without user files the bank holds its 6 tables, indices 0..5.
    ASSERT_EQ (bank.size(), 6);

    // OSC 1's table parameter starts at 0, so the first table's name is shown.
    EXPECT_EQ (f.access.wavetableName ("osc1_wt_table"), bank.get (0)->name);
    setParameter (*f.processor, "osc2_wt_table", 5.0f);
    EXPECT_EQ (f.access.wavetableName ("osc2_wt_table"), bank.get (5)->name);
    setParameter (*f.processor, "osc2_wt_table", 40.0f);
    // Index 40 lies beyond the bank, and an unknown parameter ID gets the same dashes.
    EXPECT_EQ (f.access.wavetableName ("osc2_wt_table"), "---");
    EXPECT_EQ (f.access.wavetableName ("no_such_parameter"), "---");
}

TEST (EditorWavetables, ArrowsWrapOverTheBank)
{
    EditorFixture f;
    // The new index is (start + step) modulo the bank size of 6, which also brings an out-of-range
    // start back in: 40 + 1 = 41 gives 5, 40 - 1 = 39 gives 3.
    const struct
    {
        float start;
        int step, expected;
    } cases[] = {
        { 0, -1, 5 }, { 5, +1, 0 }, { 2, +1, 3 }, { 2, -1, 1 }, { 40, +1, 5 }, { 40, -1, 3 },
    };

    for (const auto& c : cases)
    {
        setParameter (*f.processor, "osc1_wt_table", c.start);
        auto* parameter = f.tree().getParameter ("osc1_wt_table");
        // A new counter for each case, so only this one step is counted.
        GestureCounter gestures (*parameter);
        f.access.stepWavetable ("osc1_wt_table", c.step);
        EXPECT_EQ (tableIndex (*f.processor, "osc1_wt_table"), c.expected) << c.start << " " << c.step;
        // Each step is one edit, wrapped in exactly one begin and one end.
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }

    // The arrow buttons are wired to the right oscillator and direction.
    setParameter (*f.processor, "osc2_wt_table", 0.0f);
    setParameter (*f.processor, "osc1_wt_table", 0.0f);
    auto* next = findChildren (*f.editor, withTooltip<VyrnActionButton> ("Next wavetable (OSC 2)")).front();
    // The press is sent straight to the found button, calling mouseDown through juce::Component.
    static_cast<juce::Component*> (next)->mouseDown (mouseEventAt (*next, 3, 3));
    EXPECT_EQ (tableIndex (*f.processor, "osc2_wt_table"), 1);
    auto* previous = findChildren (*f.editor, withTooltip<VyrnActionButton> ("Previous wavetable (OSC 1)")).front();
    static_cast<juce::Component*> (previous)->mouseDown (mouseEventAt (*previous, 3, 3));
    // Previous from table 0 wraps to the last table, 5.
    EXPECT_EQ (tableIndex (*f.processor, "osc1_wt_table"), 5);
}

TEST (EditorWavetables, MenuListsTheBankTicksTheCurrentTableAndWritesTheChoice)
{
    EditorFixture f;
    const auto names = f.processor->wavetableBank.getNames();
    setParameter (*f.processor, "osc2_wt_table", 3.0f);

    std::vector<int> ticked;
    const auto items = itemsOf (f.access.wavetableMenu ("osc2_wt_table"), &ticked);
    ASSERT_EQ ((int) items.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        // Item IDs are the table index plus one, since a popup menu result of 0 means it was
        // dismissed.
        EXPECT_EQ (items[(size_t) i].first, i + 1);
        EXPECT_EQ (items[(size_t) i].second, names[i]);
    }
    // Table 3 is current, so only item ID 4 is ticked.
    EXPECT_EQ (ticked, std::vector<int> { 4 });

    // Out of the bank: nothing ticked.
    setParameter (*f.processor, "osc2_wt_table", 40.0f);
    ticked.clear();
    itemsOf (f.access.wavetableMenu ("osc2_wt_table"), &ticked);
    EXPECT_TRUE (ticked.empty());

    auto* parameter = f.tree().getParameter ("osc2_wt_table");
    GestureCounter gestures (*parameter);
    // Result 2 selects table index 1.
    f.access.chooseWavetable ("osc2_wt_table", 2);
    EXPECT_EQ (tableIndex (*f.processor, "osc2_wt_table"), 1);
    f.access.chooseWavetable ("osc2_wt_table", 0); // dismissed
    EXPECT_EQ (tableIndex (*f.processor, "osc2_wt_table"), 1);
    f.access.chooseWavetable ("osc2_wt_table", 2); // the same table again: still one gesture
    // A chosen result always makes one gesture, even when it leaves the table unchanged, while a
    // dismissal makes none: two choices here, two gestures.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);

    // The menu's callback goes through the same handler.
    f.access.wavetableMenuCallback ("osc2_wt_table") (6);
    EXPECT_EQ (tableIndex (*f.processor, "osc2_wt_table"), 5);
}

TEST (EditorWavetables, AMenuAnsweringAfterTheEditorClosedTouchesNothing)
{
    // Only the processor exists here, so the editor can be destroyed while the processor lives on.
    ProcessorFixture p;
    std::function<void (int)> callback;
    {
        VYRNAudioProcessorEditor editor (*p.processor);
        // The editor is destroyed at the end of this block; only the callback survives.
        callback = EditorTestAccess { editor }.wavetableMenuCallback ("osc1_wt_table");
    }
    // Answering the callback after the editor is gone must leave the parameter at its default,
    // table 0.
    callback (4);
    EXPECT_EQ (tableIndex (*p.processor, "osc1_wt_table"), 0);
}

TEST (EditorWavetables, ABankBeyondWhatTheParameterReachesOffersOnlyTheReachableTables)
{
    // Must come before the fixture so that the processor's scan finds 70 files on top of the 6
    // built-in tables.
    UserWavetables files (70);
    EditorFixture f;
    ASSERT_EQ (f.processor->wavetableBank.size(), 76);

    const auto items = itemsOf (f.access.wavetableMenu ("osc1_wt_table"));
    // Only 64 of the 76 tables are reachable by the parameter, so the menu offers IDs 1..64,
    // ending with the table at index 63.
    ASSERT_EQ (items.size(), 64u);
    EXPECT_EQ (items.back().first, 64);
    EXPECT_EQ (items.back().second, f.processor->wavetableBank.getNames()[63]);

    // Previous at 0 goes to the last reachable table, next from it comes round to 0.
    f.access.stepWavetable ("osc1_wt_table", -1);
    EXPECT_EQ (tableIndex (*f.processor, "osc1_wt_table"), 63);
    f.access.stepWavetable ("osc1_wt_table", +1);
    EXPECT_EQ (tableIndex (*f.processor, "osc1_wt_table"), 0);
}

//==============================================================================
TEST (EditorModes, ModeParameterSwitchesTheOscillatorPageAndRepaints)
{
    EditorFixture f;
    // Widgets are looked up by their member names, so these are the editor's own components.
    auto* saw = f.access.widget ("osc2SawButton");
    auto* viz = f.access.widget ("osc2WavetableViz");
    EXPECT_TRUE (saw->isVisible());
    EXPECT_FALSE (viz->isVisible());

    // Mode 1 hides the subtractive waveform buttons and shows the wavetable view.
    setParameter (*f.processor, "osc2_mode", 1.0f);
    EXPECT_EQ (f.access.osc2Mode(), 1);
    EXPECT_FALSE (saw->isVisible());
    EXPECT_TRUE (viz->isVisible());

    // The lever is bound to the same parameter.
    auto* lever = findChildren (*f.editor, withID<VyrnLever> ("osc2_mode")).front();
    // A press on the lever sets the mode back to 0, and the subtractive page returns.
    lever->mouseDown (mouseEventAt (*lever, 5, 5));
    EXPECT_EQ (f.access.osc2Mode(), 0);
    EXPECT_TRUE (saw->isVisible());
}

TEST (EditorDelay, SyncRateSelectorSetsBothChannelsDivisions)
{
    EditorFixture f;
    // The two channels start on different divisions, so copying is visible.
    setParameter (*f.processor, "delay_sync_rate_l", 12.0f);
    setParameter (*f.processor, "delay_sync_rate_r", 7.0f);

    auto* selector = findChildren (*f.editor, withID<VyrnStepSelector> ("delay_sync_rate_l")).front();
    auto* right = f.tree().getParameter ("delay_sync_rate_r");

    // A press reaches the selector first and then the editor, which listens to all its children.
    const auto clickRightHalf = mouseEventAt (*selector, (float) selector->getWidth() - 3.0f, 5.0f);
    GestureCounter gestures (*right);
    // The test delivers both calls itself, in the order the framework would.
    selector->mouseDown (clickRightHalf);
    f.editor->mouseDown (clickRightHalf);
    // A press on the right half steps the left division up, 12 to 13, and the right one is set to
    // the same value in one gesture.
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_l"), 13.0f);
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_r"), 13.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    const auto clickLeftHalf = mouseEventAt (*selector, 2.0f, 5.0f);
    // Two presses on the left half step down twice, 13 to 12 to 11, and the right follows each
    // step.
    selector->mouseDown (clickLeftHalf);
    f.editor->mouseDown (clickLeftHalf);
    selector->mouseDown (clickLeftHalf);
    f.editor->mouseDown (clickLeftHalf);
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_l"), 11.0f);
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_r"), 11.0f);

    // Other presses, and changes of the left division from elsewhere, leave the right one.
    auto* knob = findChildren (*f.editor, withID<VyrnKnob> ("delay_mix")).front();
    // Setting the left division directly does not copy, and neither does a press on another
    // control.
    setParameter (*f.processor, "delay_sync_rate_l", 3.0f);
    f.editor->mouseDown (mouseEventAt (*knob, 5, 5));
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_r"), 11.0f);

    // A right-click to learn a controller for the selector opens the learn menu and changes
    // neither division, even while the two differ.
    int menusShown = 0;
    // Replaces the menu display with a counter, so no real menu is shown during the test.
    f.access.popups().showMenu = [&] (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>) { ++menusShown; };
    GestureCounter rightGestures (*right);
    const auto rightClick = mouseEventAt (*selector, (float) selector->getWidth() - 3.0f, 5.0f, true);
    selector->mouseDown (rightClick);
    f.editor->mouseDown (rightClick);
    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_l"), 3.0f);
    EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_r"), 11.0f);
    // No gesture was even begun on the right division.
    EXPECT_EQ (rightGestures.begins, 0);
}

// The right division follows only a click that changed the left one: at an end stop a click
// writes nothing, and the right division, which may differ, keeps its value untouched.
TEST (EditorDelay, SyncRateSelectorCopiesOnlyAChangedDivision)
{
    // Each case gives the starting divisions, which half is pressed, the expected values after,
    // and how many changes and gestures the right division should see.
    const struct
    {
        const char* what;
        float left, right;
        bool rightHalf;
        float leftAfter, rightAfter;
        int rightChanges;
    } cases[] = {
        { "step up", 12.0f, 7.0f, true, 13.0f, 13.0f, 1 },
        { "down at the lowest", 0.0f, 12.0f, false, 0.0f, 12.0f, 0 },
        { "up at the highest", 24.0f, 3.0f, true, 24.0f, 3.0f, 0 },
        { "down at the lowest, both alike", 0.0f, 0.0f, false, 0.0f, 0.0f, 0 },
    };

    EditorFixture f;
    auto* selector = findChildren (*f.editor, withID<VyrnStepSelector> ("delay_sync_rate_l")).front();
    auto* right = f.tree().getParameter ("delay_sync_rate_r");

    for (const auto& c : cases)
    {
        // Tags any failure with the case's description.
        SCOPED_TRACE (c.what);
        setParameter (*f.processor, "delay_sync_rate_l", c.left);
        setParameter (*f.processor, "delay_sync_rate_r", c.right);

        // Made after the starting values are set, so it counts only the click.
        GestureCounter rightEvents (*right);
        const auto click = mouseEventAt (*selector, c.rightHalf ? (float) selector->getWidth() - 3.0f : 2.0f, 5.0f);
        selector->mouseDown (click);
        f.editor->mouseDown (click);

        EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_l"), c.leftAfter);
        EXPECT_EQ (getParameter (*f.processor, "delay_sync_rate_r"), c.rightAfter);
        // The right division sees one change and one gesture for a real step, and none at the end
        // stops 0 and 24.
        EXPECT_EQ (rightEvents.changes, c.rightChanges);
        EXPECT_EQ (rightEvents.begins, c.rightChanges);
        EXPECT_EQ (rightEvents.ends, c.rightChanges);
    }
}
