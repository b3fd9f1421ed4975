/*
 * Checks the modulation matrix from the parameters inward. setSlot writes a slot's source,
 * destination and amount into the processor's parameters, and a ModMatrix reads them through
 * updateModSlots. The matrix must then be asked to sum, either one sample through a source
 * callback or a whole chunk through sumChunk, before get, targets and moves give answers. The
 * first tests drive the matrix alone with sources whose value is their own index, so every sum can
 * be checked by hand. The later tests render notes through the processor and compare whole
 * buffers, so they need processors that render the same way twice.
 */
#include "VoiceTestHelpers.h"
#include "Processor/ParameterLayout.h"
#include "Voice/ModMatrix.h"

#include <gtest/gtest.h>

namespace
{
using namespace Vyrn;
using vyrn::test::setParameter;

// Source and destination are choice indices passed as floats; the tests number slots from 1.
void setSlot (VYRNAudioProcessor& processor, int slot, int source, int destination, float amount)
{
    setParameter (processor, ParamIDs::modSlotSource (slot), (float) source);
    setParameter (processor, ParamIDs::modSlotDest (slot), (float) destination);
    setParameter (processor, ParamIDs::modSlotAmount (slot), amount);
}

// Every source value is its index, so a sum shows which slots took part.
float sourceIndexAsValue (int source) { return (float) source; }

// Pins each source and destination constant to its entry in the choice lists, so reordering either
// side fails here.
TEST (ModMatrix, IndicesFollowTheChoiceLists)
{
    const auto sources = modSourceChoices();
    const std::pair<int, const char*> sourceNames[] = {
        { ModSource::off, "Off" }, { ModSource::lfo1, "LFO 1" }, { ModSource::lfo2, "LFO 2" },
        { ModSource::ampEnv, "Amp Env" }, { ModSource::filterEnv, "Filter Env" }, { ModSource::modEnv, "Mod Env" },
        { ModSource::velocity, "Velocity" }, { ModSource::aftertouch, "Aftertouch" }, { ModSource::modWheel, "Mod Wheel" },
        { ModSource::pitchBend, "Pitch Bend" }, { ModSource::note, "Note" }, { ModSource::random, "Random" },
    };
    // An ASSERT rather than an EXPECT, so a shorter list stops the test before it is indexed past
    // its end.
    ASSERT_EQ (sources.size(), ModSource::count);
    for (auto& [index, name] : sourceNames)
        EXPECT_EQ (sources[index], name);

    const auto destinations = modDestinationChoices();
    const std::pair<int, const char*> destinationNames[] = {
        { ModDestination::off, "Off" }, { ModDestination::osc1Pitch, "OSC 1 Pitch" }, { ModDestination::osc2Pitch, "OSC 2 Pitch" },
        { ModDestination::osc1Level, "OSC 1 Level" }, { ModDestination::osc2Level, "OSC 2 Level" },
        { ModDestination::osc1Pan, "OSC 1 Pan" }, { ModDestination::osc2Pan, "OSC 2 Pan" },
        { ModDestination::osc1PulseWidth, "OSC 1 PW" }, { ModDestination::osc2PulseWidth, "OSC 2 PW" },
        { ModDestination::osc1Detune, "OSC 1 Detune" }, { ModDestination::osc2Detune, "OSC 2 Detune" },
        { ModDestination::subLevel, "Sub Level" }, { ModDestination::noiseLevel, "Noise Level" },
        { ModDestination::filterCutoff, "Filter Cutoff" }, { ModDestination::filterResonance, "Filter Resonance" },
        { ModDestination::filterDrive, "Filter Drive" }, { ModDestination::filterEnvAmount, "Filter Env Amt" },
        { ModDestination::lfo1Amount, "LFO 1 Amount" }, { ModDestination::lfo2Amount, "LFO 2 Amount" },
        { ModDestination::lfo1Rate, "LFO 1 Rate" }, { ModDestination::lfo2Rate, "LFO 2 Rate" },
        { ModDestination::masterVolume, "Master Volume" }, { ModDestination::masterPan, "Master Pan" },
        { ModDestination::osc1WtPosition, "OSC 1 WT Pos" }, { ModDestination::osc2WtPosition, "OSC 2 WT Pos" },
        { ModDestination::osc1WarpAmount, "OSC 1 WT W Amt" }, { ModDestination::osc2WarpAmount, "OSC 2 WT W Amt" },
    };
    ASSERT_EQ (destinations.size(), ModDestination::count);
    for (auto& [index, name] : destinationNames)
        EXPECT_EQ (destinations[index], name);
}

// Slots 2 and 3 lack a source or a destination and are not counted. Slot 4 has amount 0 yet
// counts, so the active slots are 1, 4, 5 and 8: four in all.
TEST (ModMatrix, ActiveSlotsAndTheirSums)
{
    auto processor = vyrn::test::makeProcessor();
    setSlot (*processor, 1, ModSource::lfo1, ModDestination::filterCutoff, 0.5f);
    setSlot (*processor, 2, ModSource::off, ModDestination::osc1Pitch, 1.0f);       // no source: skipped
    setSlot (*processor, 3, ModSource::velocity, ModDestination::off, 1.0f);        // no destination: skipped
    setSlot (*processor, 4, ModSource::modWheel, ModDestination::osc1Detune, 0.0f); // amount 0: still active
    setSlot (*processor, 5, ModSource::note, ModDestination::filterCutoff, -0.25f); // adds to slot 1
    setSlot (*processor, 8, ModSource::random, ModDestination::masterPan, 1.0f);

    ModMatrix matrix;
    matrix.updateModSlots (processor->params);

    EXPECT_EQ (matrix.getNumActiveSlots(), 4);
    // getSlot counts from 0, so index 1 is the slot written as slot 2; its route is kept as
    // written even though it is inactive.
    EXPECT_EQ (matrix.getSlot (1).source, ModSource::off);
    EXPECT_EQ (matrix.getSlot (1).destination, ModDestination::osc1Pitch);

    matrix.sum (sourceIndexAsValue);
    // Worked: LFO 1 is index 1 and Note is index 10, so 1 × 0.5 + 10 × -0.25 = -2.
    EXPECT_FLOAT_EQ (matrix.get (ModDestination::filterCutoff), 1.0f * 0.5f + 10.0f * -0.25f);
    // Random is index 11, at amount 1.
    EXPECT_FLOAT_EQ (matrix.get (ModDestination::masterPan), 11.0f);
    EXPECT_EQ (matrix.get (ModDestination::osc1Pitch), 0.0f);
    // Detune is aimed at, but with amount 0 it sums to 0.
    EXPECT_EQ (matrix.get (ModDestination::osc1Detune), 0.0f);
    EXPECT_EQ (matrix.get (ModDestination::off), 0.0f);

    // targets follows active slots, not amounts. Detune counts through its zero-amount slot, while
    // OSC 1 Pitch is named only by the sourceless slot.
    EXPECT_TRUE (matrix.targets (ModDestination::osc1Detune));
    EXPECT_TRUE (matrix.targets (ModDestination::filterCutoff));
    EXPECT_FALSE (matrix.targets (ModDestination::osc2Detune));
    EXPECT_FALSE (matrix.targets (ModDestination::osc1Pitch));

    // The sums start afresh every sample.
    matrix.sum ([] (int) { return 0.0f; });
    EXPECT_EQ (matrix.get (ModDestination::filterCutoff), 0.0f);
    EXPECT_EQ (matrix.get (ModDestination::masterPan), 0.0f);
}

// Slot 1 alone is valid, and slot 2 receives each bad index in turn. Every case must therefore
// leave one active slot and a filter cutoff of 1 (LFO 1's index times 1), and a bad source must
// add nothing to Filter Drive.
TEST (ModMatrix, IndicesOutsideTheListsAreIgnored)
{
    auto processor = vyrn::test::makeProcessor();
    setSlot (*processor, 1, ModSource::lfo1, ModDestination::filterCutoff, 1.0f);

    // A value the parameter's range would never allow, written behind its back.
    struct Case { const char* what; int source, destination; };
    const Case cases[] = {
        { "destination past the list", ModSource::lfo1, ModDestination::count },
        { "destination far past the list", ModSource::lfo1, 1000 },
        { "negative destination", ModSource::lfo1, -3 },
        { "source past the list", ModSource::count, ModDestination::filterDrive },
        { "negative source", -1, ModDestination::filterDrive },
    };

    for (auto& c : cases)
    {
        // Stores straight into the parameter's raw value, so the bad index reaches updateModSlots
        // as written.
        processor->apvts.getRawParameterValue (ParamIDs::modSlotSource (2))->store ((float) c.source);
        processor->apvts.getRawParameterValue (ParamIDs::modSlotDest (2))->store ((float) c.destination);
        processor->apvts.getRawParameterValue (ParamIDs::modSlotAmount (2))->store (1.0f);

        // A fresh matrix for each case, so nothing read in an earlier case can carry over.
        ModMatrix matrix;
        matrix.updateModSlots (processor->params);
        matrix.sum (sourceIndexAsValue);

        EXPECT_EQ (matrix.getNumActiveSlots(), 1) << c.what;
        EXPECT_FLOAT_EQ (matrix.get (ModDestination::filterCutoff), 1.0f) << c.what;
        EXPECT_EQ (matrix.get (ModDestination::filterDrive), 0.0f) << c.what;
    }
}

// A chunk's sums at once are those of each of its samples: moving sources and held ones
// mixed, several slots on one destination, and the sums of a destination no longer aimed at
// cleared.
TEST (ModMatrix, ChunkSumsAreThoseOfEachSample)
{
    auto processor = vyrn::test::makeProcessor();
    setSlot (*processor, 1, ModSource::lfo1, ModDestination::filterCutoff, 0.5f);
    setSlot (*processor, 2, ModSource::velocity, ModDestination::filterCutoff, -0.25f);
    setSlot (*processor, 3, ModSource::ampEnv, ModDestination::osc1Pan, 0.7f);
    setSlot (*processor, 4, ModSource::note, ModDestination::osc2Level, 0.4f);
    setSlot (*processor, 5, ModSource::modWheel, ModDestination::osc1Detune, 0.0f);
    setSlot (*processor, 6, ModSource::random, ModDestination::masterPan, 1.0f);
    setSlot (*processor, 7, ModSource::lfo2, ModDestination::lfo1Rate, -0.6f);
    setSlot (*processor, 8, ModSource::filterEnv, ModDestination::osc1Pan, -0.3f);

    // The LFOs and envelopes move; every other source holds its index as its value.
    float moving[ModSource::count][maxChunkSize];
    // ChunkSources points each source at a row of maxChunkSize values. A bit per source index in
    // moving marks the rows that vary across the chunk.
    ModMatrix::ChunkSources sources;
    for (int source = 0; source < ModSource::count; ++source)
    {
        for (int i = 0; i < maxChunkSize; ++i)
            moving[source][i] = std::sin ((float) (source * 100 + i));
        sources.samples[(size_t) source] = moving[source];
        // LFO 1 through Mod Env are taken to be consecutive indices, the five moving sources. Each
        // other source gets its index only in its first element; the rest of its row keeps sine
        // values.
        if (source >= ModSource::lfo1 && source <= ModSource::modEnv)
            sources.moving |= 1u << source;
        else
            moving[source][0] = (float) source;
    }

    // One sample, a partial chunk and a full chunk.
    for (int n : { 1, 5, maxChunkSize })
    {
        ModMatrix chunked, bySample;
        chunked.updateModSlots (processor->params);
        bySample.updateModSlots (processor->params);

        // sums is a reference into the matrix, so the second sumChunk below rewrites what it
        // shows.
        const auto& sums = chunked.sumChunk (sources, n);
        for (int i = 0; i < n; ++i)
        {
            // The per-sample matrix gets the same values through sources.at. Every destination
            // must match exactly, not within a tolerance.
            bySample.sum ([&] (int source) { return sources.at (source, i); });
            for (int d = 0; d < ModDestination::count; ++d)
                ASSERT_EQ (sums[d][i], bySample.get (d)) << "destination " << d << ", sample " << i << " of " << n;
        }
        for (int d = 0; d < ModDestination::count; ++d)
            EXPECT_EQ (chunked.get (d), bySample.get (d)) << "the last sample's sums stay: destination " << d;

        // Destinations fed by a moving source move, even when a held source is summed in too.
        // Destinations fed only by held sources, or by nothing, do not move.
        for (int d : { ModDestination::filterCutoff, ModDestination::osc1Pan, ModDestination::lfo1Rate })
            EXPECT_TRUE (sums.moves (d)) << d;
        for (int d : { ModDestination::osc2Level, ModDestination::osc1Detune, ModDestination::masterPan, ModDestination::osc1Pitch })
            EXPECT_FALSE (sums.moves (d)) << d;

        // Turning slot 6's source off must zero Master Pan both through get and in the chunk
        // array, leaving nothing of the previous chunk's sum. The slot is restored afterwards
        // because the processor is shared with the next chunk size.
        setSlot (*processor, 6, ModSource::off, ModDestination::masterPan, 1.0f);
        chunked.updateModSlots (processor->params);
        chunked.sumChunk (sources, n);
        EXPECT_EQ (chunked.get (ModDestination::masterPan), 0.0f);
        EXPECT_EQ (sums[ModDestination::masterPan][n - 1], 0.0f);
        setSlot (*processor, 6, ModSource::random, ModDestination::masterPan, 1.0f);
    }
}

using SlotList = std::vector<std::tuple<int, int, float>>;

// Slots are filled from 1 in list order. The note (48, velocity 100) and the length are fixed, so
// two renders differ only through their slots.
juce::AudioBuffer<float> renderWithSlots (const SlotList& slotList)
{
    auto processor = vyrn::test::makeRepeatableProcessor();
    int slot = 1;
    for (auto [source, destination, amount] : slotList)
        setSlot (*processor, slot++, source, destination, amount);

    return vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) }, 24000);
}

// Two halves on one route must equal one whole, sample for sample. Amounts on a route add before
// they act, and halving is exact in float, so any other path would show.
TEST (ModMatrix, SlotsWithTheSameRouteAddUp)
{
    const auto none = renderWithSlots ({});
    const auto one = renderWithSlots ({ { ModSource::lfo1, ModDestination::filterCutoff, 1.0f } });
    const auto two = renderWithSlots ({ { ModSource::lfo1, ModDestination::filterCutoff, 0.5f },
                                        { ModSource::lfo1, ModDestination::filterCutoff, 0.5f } });

    // Guards against a route that does nothing, which would let the second check pass trivially.
    EXPECT_FALSE (vyrn::test::areIdentical (none, one)) << "the route must be heard";
    EXPECT_TRUE (vyrn::test::areIdentical (one, two));
}

TEST (ModMatrix, FilterEnvAmountIsAcceptedAndChangesNothing)
{
    const auto none = renderWithSlots ({});
    // Renders must repeat exactly, or the comparisons below would fail for reasons of their own.
    ASSERT_TRUE (vyrn::test::areIdentical (none, renderWithSlots ({})));

    // Every source except Off.
    for (int source = ModSource::lfo1; source < ModSource::count; ++source)
        EXPECT_TRUE (vyrn::test::areIdentical (none, renderWithSlots ({ { source, ModDestination::filterEnvAmount, 1.0f } })))
            << modSourceChoices()[source];
}

// LFO 1 on each destination, against the same slot at amount 0. The cut-off
// stays put unless a route moves it, so each route must act on its own.
TEST (ModMatrix, EachDestinationActsOnTheSound)
{
    // A fresh processor for each render, with the filter envelope's amount at 0 and pulse waves on
    // both oscillators.
    auto renderRoute = [] (int destination, float amount)
    {
        auto processor = vyrn::test::makeRepeatableProcessor ([] (VYRNAudioProcessor& p)
        {
            setParameter (p, "filter_env_amount", 0.0f);
            setParameter (p, "sub_level", 0.1f);
            setParameter (p, "osc1_waveform", 1.0f);   // pulses, for the width routes
            setParameter (p, "osc2_waveform", 1.0f);
        });
        setSlot (*processor, 1, ModSource::lfo1, destination, amount);
        // Noise is random, so its route is heard against silence.
        if (destination == ModDestination::noiseLevel)
            for (const char* id : { "osc1_level", "osc2_level", "sub_level" })
                setParameter (*processor, id, 0.0f);
        return vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) }, 24000);
    };

    const auto destinations = modDestinationChoices();
    for (int destination = ModDestination::osc1Pitch; destination < ModDestination::count; ++destination)
    {
        // The LFO routes act on the LFOs themselves, which reach the sound
        // only through another route (their own tests); the wavetable ones
        // act only on a slot in wavetable mode.
        if (destination >= ModDestination::lfo1Amount && destination <= ModDestination::lfo2Rate)
            continue;

        // Worked: for Filter Cutoff, heard is true, so the renders at amounts 1 and 0 must differ.
        // For Filter Env Amt, and for OSC 1 WT Pos onward, they must be identical.
        const bool heard = destination != ModDestination::filterEnvAmount && destination < ModDestination::osc1WtPosition;
        // With the oscillators and the sub muted, amount 0 must give silence and amount 1 must
        // give sound.
        if (destination == ModDestination::noiseLevel)
            EXPECT_TRUE (vyrn::test::isSilent (renderRoute (destination, 0.0f))
                         && ! vyrn::test::isSilent (renderRoute (destination, 1.0f)));
        else
            EXPECT_NE (vyrn::test::areIdentical (renderRoute (destination, 1.0f), renderRoute (destination, 0.0f)), heard)
                << destinations[destination];
    }
}

// Velocity 127 puts the source at full, so amount -1 takes away all of OSC 1's level, while
// velocity 64 must leave audible sound. OSC 2 is muted so only OSC 1 is heard.
TEST (ModMatrix, FullVelocityAgainstOscLevelSilencesTheSlot)
{
    auto soloOsc1 = [&] (juce::uint8 velocity)
    {
        auto processor = vyrn::test::makeRepeatableProcessor();
        setParameter (*processor, "osc2_level", 0.0f);
        setSlot (*processor, 1, ModSource::velocity, ModDestination::osc1Level, -1.0f);
        return vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 48, velocity) }, 4800);
    };

    EXPECT_TRUE (vyrn::test::isSilent (soloOsc1 (127)));
    EXPECT_GT (soloOsc1 (64).getMagnitude (0, 0, 4800), 0.01f);
}

// The mod wheel at full scale is a constant source of 1. Controllers reach
// only voices that play, so it follows the note-on.
juce::MidiMessage modWheelUp() { return juce::MidiMessage::controllerEvent (1, 1, 127); }

// From A 440 (note 69), one unit of pitch is 24 semitones. So +0.5 gives 12 semitones, 880 Hz, and
// -0.25 gives -6, that is 440 × 2^(-1/2) ≈ 311.127 Hz. The sub case mutes OSC 1 and expects 220
// Hz, an octave below the note.
TEST (ModMatrix, PitchAndSubLevelScalings)
{
    struct Case { const char* what; int destination; float amount; bool soloSub; double hz; };
    const Case cases[] = {
        { "OSC 1 Pitch +0.5: an octave up", ModDestination::osc1Pitch, 0.5f, false, 880.0 },
        { "OSC 1 Pitch -0.25: six semitones down", ModDestination::osc1Pitch, -0.25f, false, 311.127 },
        { "OSC 2 Pitch leaves slot 1 alone", ModDestination::osc2Pitch, 1.0f, false, 440.0 },
        { "Sub Level lifts a silent sub", ModDestination::subLevel, 1.0f, true, 220.0 },
    };

    for (const auto& c : cases)
    {
        auto processor = vyrn::test::makeProcessor();
        vyrn::test::setPureSine (*processor);
        if (c.soloSub)
            setParameter (*processor, "osc1_level", 0.0f);
        setSlot (*processor, 1, ModSource::modWheel, c.destination, c.amount);

        // The first 512 samples carry the note-on and the wheel. Only the next 24000 are measured,
        // so the onset is left out.
        vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), modWheelUp() }, 512);
        const auto tone = vyrn::test::play (*processor, {}, 24000);
        EXPECT_NEAR (vyrn::test::measureFrequency (tone, 48000.0), c.hz, 0.1) << c.what;
    }
}

// Amount -1 must put OSC 1 hard left and +1 hard right: the far channel stays under 1e-5 of the
// near one.
TEST (ModMatrix, PanModulationMovesTheSlotAcrossTheStereoField)
{
    for (float amount : { -1.0f, 1.0f })
    {
        auto processor = vyrn::test::makeProcessor();
        vyrn::test::setPureSine (*processor);
        setSlot (*processor, 1, ModSource::modWheel, ModDestination::osc1Pan, amount);
        const auto out = vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), modWheelUp() }, 9600);

        // Samples 4800 to 9599 of each channel, after the note has started.
        const float left = out.getMagnitude (0, 4800, 4800), right = out.getMagnitude (1, 4800, 4800);
        const float near = amount > 0 ? right : left, far = amount > 0 ? left : right;
        EXPECT_GT (near, 0.05f) << amount;
        EXPECT_LT (far, near * 1e-5f) << amount;
    }
}

// Sign changes of the published master pan, block by block: the LFO's cycles.
int countLfoHalfCycles (float rateModAmount)
{
    // LFO 1 free-runs at 1 Hz with amount 1 and is routed whole to Master Pan. The wheel, at full,
    // scales its rate through slot 2.
    auto processor = vyrn::test::makeProcessor();
    setParameter (*processor, "lfo1_amount", 1.0f);
    setParameter (*processor, "lfo1_rate_free", 1.0f);
    setSlot (*processor, 1, ModSource::lfo1, ModDestination::masterPan, 1.0f);
    setSlot (*processor, 2, ModSource::modWheel, ModDestination::lfo1Rate, rateModAmount);

    // Blocks of 64 samples. The pan is read once per block from voice 0, so only sign changes
    // between blocks are seen.
    vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), modWheelUp() }, 64, 64);
    auto& voice = vyrn::test::voiceAt (*processor, 0);

    int signChanges = 0;
    float previous = voice.masterPanMod;
    // 750 blocks of 64 make 48000 samples, one second at the 48 kHz these tests measure at.
    for (int block = 0; block < 750; ++block)
    {
        vyrn::test::play (*processor, {}, 64, 64);
        if ((voice.masterPanMod < 0.0f) != (previous < 0.0f))
            ++signChanges;
        previous = voice.masterPanMod;
    }
    return signChanges;
}

// A rate amount a multiplies the rate by 16^a. So 0 gives 1 Hz and 2 sign changes in the second;
// 0.5 gives × 4 and 8 changes; -0.25 gives ÷ 2, that is 0.5 Hz and 1 change.
TEST (ModMatrix, LfoRateModulationScalesBySixteenPerUnit)
{
    EXPECT_EQ (countLfoHalfCycles (0.0f), 2);    // 1 Hz for a second
    EXPECT_EQ (countLfoHalfCycles (0.5f), 8);    // x 4
    EXPECT_EQ (countLfoHalfCycles (-0.25f), 1);  // / 2
}

// A source feeding an LFO's amount reaches the LFO one sample later.
TEST (ModMatrix, LfoAmountModulationActsOneSampleLate)
{
    // An attack of 0.01 s is 480 samples at 48 kHz, and curve 0 makes the envelope linear, so
    // after 64 samples it stands at 64/480. LFO 1's amount is the envelope itself, and LFO 1 is
    // routed to Master Volume.
    auto processor = vyrn::test::makeProcessor();
    setParameter (*processor, "amp_attack", 0.01f);
    setParameter (*processor, "amp_curve", 0.0f);
    setParameter (*processor, "lfo1_shape", 4.0f);      // square: +1 for the first half cycle
    setParameter (*processor, "lfo1_amount", 0.0f);
    setSlot (*processor, 1, ModSource::ampEnv, ModDestination::lfo1Amount, 1.0f);
    setSlot (*processor, 2, ModSource::lfo1, ModDestination::masterVolume, 1.0f);

    // The voice's first note runs on the envelope's own defaults; the second on the patch.
    vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }, 512);
    // The release runs for 24000 samples, so the voice's second note starts afresh.
    vyrn::test::play (*processor, { juce::MidiMessage::noteOff (1, 60) }, 24000);

    vyrn::test::play (*processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }, 64, 64);
    const auto& voice = vyrn::test::voiceAt (*processor, 0);
    EXPECT_NEAR (voice.getAmpEnvelope().getOutput(), 64.0f / 480.0f, 1e-5f);
    // One sample late: the volume carries the envelope of sample 63, that is 63/480, times the
    // square's +1.
    EXPECT_NEAR (voice.masterVolumeMod, 63.0f / 480.0f, 1e-5f);
}

// The matrix sums a chunk at once, unless a slot aims at an LFO's amount or rate: then that
// LFO runs sample by sample, each sample's sums formed before the next. Either way every
// sample of a chunk takes its own modulation, as when each block is a single sample; and a
// slot of amount 0 on an LFO's amount or rate changes nothing, so both ways must sound the
// same. Routes to every destination but the master stage's (heard once per block), from
// moving and from held sources.
TEST (ModMatrix, EverySampleOfAChunkTakesItsOwnModulation)
{
    // Each list mixes moving and held sources and puts several slots on some destinations; the
    // last list ends with a slot on Filter Env Amt.
    const SlotList routes[] = {
        { { ModSource::lfo1, ModDestination::osc1Pitch, 0.1f }, { ModSource::lfo2, ModDestination::osc2Pitch, -0.1f },
          { ModSource::ampEnv, ModDestination::osc1Level, -0.3f }, { ModSource::filterEnv, ModDestination::osc2Level, 0.4f },
          { ModSource::modEnv, ModDestination::osc1Pan, 0.7f }, { ModSource::velocity, ModDestination::osc2Pan, -0.5f },
          { ModSource::lfo2, ModDestination::filterCutoff, 0.3f } },
        { { ModSource::lfo1, ModDestination::osc1PulseWidth, 0.3f }, { ModSource::modEnv, ModDestination::osc2PulseWidth, -0.3f },
          { ModSource::filterEnv, ModDestination::osc1Detune, 0.5f }, { ModSource::note, ModDestination::osc2Detune, 0.5f },
          { ModSource::lfo2, ModDestination::subLevel, 0.6f }, { ModSource::ampEnv, ModDestination::noiseLevel, 0.2f },
          { ModSource::lfo1, ModDestination::filterResonance, 0.5f } },
        { { ModSource::lfo2, ModDestination::filterDrive, 0.8f }, { ModSource::random, ModDestination::filterCutoff, 0.2f },
          { ModSource::modEnv, ModDestination::filterResonance, 0.4f }, { ModSource::lfo2, ModDestination::osc2Pan, 0.6f },
          { ModSource::lfo1, ModDestination::osc1WtPosition, 0.5f }, { ModSource::modEnv, ModDestination::osc2WtPosition, 0.4f },
          { ModSource::lfo2, ModDestination::osc1WarpAmount, -0.6f } },
        { { ModSource::filterEnv, ModDestination::osc2WarpAmount, 0.7f }, { ModSource::lfo1, ModDestination::osc1Pan, -0.8f },
          { ModSource::lfo2, ModDestination::filterCutoff, -0.4f }, { ModSource::lfo1, ModDestination::filterCutoff, 0.2f },
          { ModSource::modWheel, ModDestination::osc1Level, 0.3f }, { ModSource::pitchBend, ModDestination::subLevel, 0.5f },
          { ModSource::aftertouch, ModDestination::filterEnvAmount, 1.0f } },
    };

    // Both oscillators switch mode together. LFO 2, the envelopes, sub, noise and ring are set so
    // that each of them takes part in the sound.
    auto renderRoutes = [] (const SlotList& slotList, int wavetableMode, int blockSize)
    {
        auto processor = vyrn::test::makeRepeatableProcessor ([wavetableMode] (VYRNAudioProcessor& p)
        {
            setParameter (p, "lfo2_amount", 0.7f);
            setParameter (p, "lfo2_rate_free", 13.0f);
            setParameter (p, "lfo2_shape", 1.0f);
            setParameter (p, "lfo2_fade_in", 0.05f);
            setParameter (p, "amp_attack", 0.02f);
            setParameter (p, "amp_release", 0.05f);
            setParameter (p, "modEnv_sustain", 0.3f);
            setParameter (p, "sub_level", 0.3f);
            setParameter (p, "noise_level", 0.1f);
            setParameter (p, "ring_enabled", 1.0f);
            setParameter (p, "osc1_mode", (float) wavetableMode);
            setParameter (p, "osc2_mode", (float) wavetableMode);
        });
        // The same seed for every render, so the Random source and the noise repeat between block
        // sizes.
        processor->setRandomSeed (5);
        int slot = 1;
        for (auto [source, destination, amount] : slotList)
            setSlot (*processor, slot++, source, destination, amount);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 0);
        // The wheel arrives mid-chunk at sample 100 and the note ends at 9000, so the 12000
        // samples include the release.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 100);
        midi.addEvent (juce::MidiMessage::noteOff (1, 48), 9000);
        return vyrn::test::render (*processor, 12000, midi, blockSize);
    };

    for (int wavetableMode : { 0, 1 })
    {
        for (const auto& slotList : routes)
        {
            const auto what = "first route to " + modDestinationChoices()[std::get<1> (slotList[0])] + ", wavetable mode "
                            + juce::String (wavetableMode);
            const auto chunked = renderRoutes (slotList, wavetableMode, 256);
            // A silent render would match any other trivially.
            ASSERT_FALSE (vyrn::test::isSilent (chunked));

            // Chunks of one sample, with (to float rounding) the same oscillators and filters.
            const auto bySample = renderRoutes (slotList, wavetableMode, 1);
            float worst = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < chunked.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (chunked.getSample (ch, i) - bySample.getSample (ch, i)));
            // Block sizes 256 and 1 may round differently, so the bound is 1e-6 rather than zero.
            EXPECT_LT (worst, 1.0e-6f) << what;

            for (int lfoDestination = ModDestination::lfo1Amount; lfoDestination <= ModDestination::lfo2Rate; ++lfoDestination)
            {
                auto withFeedback = slotList;
                // A zero-amount slot on an LFO's amount or rate makes that LFO run sample by
                // sample. It must change nothing, bit for bit.
                withFeedback.emplace_back (ModSource::lfo1, lfoDestination, 0.0f);
                EXPECT_TRUE (vyrn::test::areIdentical (chunked, renderRoutes (withFeedback, wavetableMode, 256)))
                    << modDestinationChoices()[lfoDestination] << " at amount 0, " << what;
            }
        }
    }
}
}
