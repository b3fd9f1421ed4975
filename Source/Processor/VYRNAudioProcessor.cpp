#include "VYRNAudioProcessor.h"

#include "ParameterLayout.h"
#include "StoredNumber.h"
#include "UntrustedXml.h"
#include "TempoSync.h"
#include "../Voice/VyrnVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using Vyrn::ParamIndex;

std::function<juce::AudioProcessorEditor* (VYRNAudioProcessor&)> VYRNAudioProcessor::editorFactory;

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"

// A state is the tree and its parameters, with room for a stray child level or two.
constexpr int maxStateNesting = 8;

// SmoothedValue restarts its ramp on any new target; a target within float
// rounding of the current one is the same target and must not restart it.
void setTargetIfChanged (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& smoother, float target)
{
    const float current = smoother.getTargetValue();
    const float tolerance = std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (current), std::abs (target));
    if (std::abs (target - current) > juce::jmax (tolerance, std::numeric_limits<float>::min()))
        smoother.setTargetValue (target);
}

// XML from outside may repeat an attribute. The tree then holds the name twice: its
// readers see the first, its XML writer the last. Keep only the first, as read.
void keepFirstOfEachProperty (juce::ValueTree& tree)
{
    juce::NamedValueSet unique;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! unique.contains (name))
            unique.set (name, tree.getProperty (name));

    if (unique.size() == tree.getNumProperties())
        return;

    tree.removeAllProperties (nullptr);
    for (const auto& property : unique)
        tree.setProperty (property.name, property.value, nullptr);
}

// Stores every "value" as the number its parameter will hold: read safely from its text,
// NaN as the default, infinities as the nearer end of the range, anything else clamped and
// snapped by the range. Nothing non-finite (and no text the framework would misread)
// reaches a parameter, and the tree never keeps a value its parameter cannot hold.
void sanitiseStateValues (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
{
    keepFirstOfEachProperty (tree);
    for (auto child : tree)
    {
        keepFirstOfEachProperty (child);
        if (! child.hasProperty ("value") || ! child.hasProperty ("id"))
            continue;

        auto* parameter = apvts.getParameter (child["id"].toString());
        if (parameter == nullptr)
            continue;

        double value = Vyrn::readStoredNumber (child["value"]);
        if (! std::isfinite (value))
        {
            const auto& range = parameter->getNormalisableRange();
            value = std::isnan (value) ? parameter->convertFrom0to1 (parameter->getDefaultValue())
                                       : (value > 0 ? range.end : range.start);
        }
        child.setProperty ("value", parameter->convertFrom0to1 (parameter->convertTo0to1 ((float) value)), nullptr);
    }
}

// A state saved by a build with fewer parameters leaves the newer ones at their defaults,
// not at whatever the previous patch had. They follow the stored ones in byte order of their
// IDs, as in a tree that was never restored.
void addMissingParameters (juce::ValueTree& tree, const VYRNAudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.push_back (ranged);

    std::sort (parameters.begin(), parameters.end(), [] (const auto* a, const auto* b)
    {
        return std::strcmp (a->getParameterID().toRawUTF8(), b->getParameterID().toRawUTF8()) < 0;
    });

    for (auto* ranged : parameters)
    {
        if (tree.getChildWithProperty ("id", ranged->getParameterID()).isValid())
            continue;

        juce::ValueTree child ("PARAM");
        child.setProperty ("id", ranged->getParameterID(), nullptr);
        child.setProperty ("value", ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        tree.appendChild (child, nullptr);
    }
}
}

VYRNAudioProcessor::VYRNAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "VYRN", Vyrn::createParameterLayout()),
      presetManager (apvts)
{
    params.attach (apvts);
    for (size_t i = 0; i < parameterObjects.size(); ++i)
        parameterObjects[i] = apvts.getParameter (Vyrn::parameterSpecs()[i].id);

    presetManager.captureDefaultState();
    wavetableBank.addFactoryTables();
    wavetableBank.scanFolder (Vyrn::WavetableBank::getUserFolder());

    synth.setParameterState (&apvts);
    synth.setWavetableBank (&wavetableBank);

    midiLearn.setParameterState (&apvts);
    midiLearn.loadFromSettings();
}

VYRNAudioProcessor::~VYRNAudioProcessor() = default;

//==============================================================================
void VYRNAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    keyboardState.reset();
    synth.prepareVoices (sampleRate);
    voicesBpm = std::numeric_limits<float>::quiet_NaN();

    drive.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    chorus.prepare (sampleRate);
    delay.prepare (sampleRate);
    reverb.prepare (sampleRate);
    dcBlocker.prepare (sampleRate);

    for (auto* smoother : { &volumeModSmoother, &panModSmoother })
    {
        smoother->reset ((int) std::floor (0.02 * sampleRate));
        smoother->setCurrentAndTargetValue (0.0f);
    }
}

void VYRNAudioProcessor::releaseResources()
{
    keyboardState.reset();
    synth.allNotesOff (0, false);
    activeVoiceCount.store (0, std::memory_order_relaxed);
    drive.reset();
    chorus.reset();
    delay.reset();
    reverb.reset();
    dcBlocker.reset();
}

bool VYRNAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* VYRNAudioProcessor::createEditor()
{
    if (editorFactory)
        return editorFactory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

//==============================================================================
int VYRNAudioProcessor::getNumPrograms()
{
    return juce::jmax (1, presetManager.getNumFactoryPresets());
}

int VYRNAudioProcessor::getCurrentProgram()
{
    return juce::jmax (0, presetManager.getCurrentFactoryIndex());
}

void VYRNAudioProcessor::setCurrentProgram (int index)
{
    presetManager.loadFactoryPreset (index);
}

const juce::String VYRNAudioProcessor::getProgramName (int index)
{
    return presetManager.getFactoryPresetName (index);
}

//==============================================================================
void VYRNAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VYRNAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyStateBlock (data, sizeInBytes);
}

bool VYRNAudioProcessor::applyStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8
        || juce::ByteOrder::littleEndianInt (data) != stateMagic)
        return false;

    // The framework's block layout, read as getXmlFromBinary does (the text is cut to the
    // bytes present and ends at a zero byte), but parsed as the untrusted input it is.
    const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);
    if (length <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto textSize = strnlen (text, (size_t) juce::jmin (sizeInBytes - 8, length));
    auto xml = Vyrn::parseUntrustedXml (text, textSize, maxStateNesting);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return false;

    // Keep the tree's own type even when the stored root differs in letter case.
    if (tree.getType() != apvts.state.getType())
    {
        juce::ValueTree renamed (apvts.state.getType());
        renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = renamed;
    }

    // Controller mappings belong to the user's settings, never to a patch.
    auto midiLearnChild = tree.getChildWithName ("MIDI_LEARN");
    if (midiLearnChild.isValid())
        tree.removeChild (midiLearnChild, nullptr);

    sanitiseStateValues (tree, apvts);
    addMissingParameters (tree, *this);
    apvts.replaceState (tree);
    return true;
}

float VYRNAudioProcessor::masterGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

//==============================================================================
juce::int64 VYRNAudioProcessor::midiClockMs() noexcept
{
    // Never 0, which stands for no MIDI yet.
    return juce::jmax ((juce::int64) 1, (juce::int64) juce::Time::getMillisecondCounterHiRes());
}

bool VYRNAudioProcessor::isMidiActive() const
{
    // Both sides read the monotonic clock; a time ahead of it is no activity.
    const auto last = lastMidiTimeMs.load();
    const auto elapsed = midiClockMs() - last;
    return last != 0 && elapsed >= 0 && elapsed < 150;
}

void VYRNAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto startTicks = juce::Time::getHighResolutionTicks();
    const int numSamples = buffer.getNumSamples();

    if (! midi.isEmpty())
        lastMidiTimeMs.store (midiClockMs());

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    routeControllers (midi);

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear (ch, 0, numSamples);
    buffer.clear();

    updateHostTempo();
    // Handing the tempo to the voices walks all sixteen of them under the synthesiser's lock,
    // so it happens only when the tempo moves.
    if (const float bpm = hostBpm.load (std::memory_order_relaxed); bpm != voicesBpm)
    {
        synth.setHostBpm (bpm);
        voicesBpm = bpm;
    }
    synth.renderNextBlock (buffer, midi, 0, numSamples);
    activeVoiceCount.store (synth.countActiveVoices(), std::memory_order_relaxed);

    if (buffer.getNumChannels() > 0)
    {
        updateEffectParameters();
        if (! params.isOn (ParamIndex::drive_bypass))  drive.process (buffer);
        if (! params.isOn (ParamIndex::chorus_bypass)) chorus.process (buffer);
        if (! params.isOn (ParamIndex::delay_bypass))  delay.process (buffer);
        if (! params.isOn (ParamIndex::reverb_bypass)) reverb.process (buffer);

        // Before the master stage: once a volume or pan that the matrix moves has scaled it, an
        // offset is a throb at the modulation's rate, too fast for the blocker to take out.
        dcBlocker.process (buffer);
        applyMasterGainAndPan (buffer);
        publishScope (buffer);
    }

    if (numSamples > 0)
    {
        const auto endTicks = juce::Time::getHighResolutionTicks();
        const double seconds = (double) (endTicks - startTicks) / (double) juce::Time::getHighResolutionTicksPerSecond();
        cpuLoad.store ((float) (seconds / ((double) numSamples / juce::jmax (currentSampleRate, 1.0))));
    }
}

void VYRNAudioProcessor::routeControllers (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes < 3 || (data[0] & 0xf0) != 0xb0 || data[1] > 127)
            continue;

        const int cc = data[1];
        if (! Vyrn::MidiLearnManager::isLearnableController (cc))
            continue;

        if (const int target = midiLearn.takeLearnTarget(); target >= 0)
        {
            midiLearn.postLearnCompletion (target, cc);
            continue;
        }

        if (auto* parameter = midiLearn.parameterForController (cc))
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) data[2] / 127.0f));
    }
}

void VYRNAudioProcessor::updateHostTempo()
{
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
                hostBpm.store ((float) *bpm, std::memory_order_relaxed);
}

void VYRNAudioProcessor::updateEffectParameters()
{
    drive.setType (params.getIndex (ParamIndex::drive_type));
    drive.setAmount (params.get (ParamIndex::drive_amount));
    drive.setTone (params.get (ParamIndex::drive_tone));
    drive.setOutput (params.get (ParamIndex::drive_output));
    drive.setMix (params.get (ParamIndex::drive_mix));

    chorus.setRate (params.get (ParamIndex::chorus_rate));
    chorus.setDepth (params.get (ParamIndex::chorus_depth));
    chorus.setNumVoices (params.getIndex (ParamIndex::chorus_voices));
    chorus.setSpread (params.get (ParamIndex::chorus_spread));
    chorus.setMix (params.get (ParamIndex::chorus_mix));

    if (params.isOn (ParamIndex::delay_sync))
    {
        const float bpm = hostBpm.load (std::memory_order_relaxed);
        delay.setTimeLeftMs (Vyrn::syncIndexToMs (params.getIndex (ParamIndex::delay_sync_rate_l), bpm));
        delay.setTimeRightMs (Vyrn::syncIndexToMs (params.getIndex (ParamIndex::delay_sync_rate_r), bpm));
    }
    else
    {
        delay.setTimeLeftMs (params.get (ParamIndex::delay_time_l));
        delay.setTimeRightMs (params.get (ParamIndex::delay_time_r));
    }
    delay.setFeedback (params.get (ParamIndex::delay_feedback));
    delay.updateToneCoefficient (params.get (ParamIndex::delay_tone));
    delay.setPingPong (params.isOn (ParamIndex::delay_ping_pong));
    delay.setMix (params.get (ParamIndex::delay_mix));

    reverb.setSize (params.get (ParamIndex::reverb_size));
    reverb.setDamping (params.get (ParamIndex::reverb_damping));
    reverb.setPredelayMs (params.get (ParamIndex::reverb_predelay));
    reverb.setWidth (params.get (ParamIndex::reverb_width));
    reverb.setMix (params.get (ParamIndex::reverb_mix));
}

void VYRNAudioProcessor::applyMasterGainAndPan (juce::AudioBuffer<float>& buffer)
{
    const float baseDb = params.get (ParamIndex::master_volume);
    const float basePan = juce::jlimit (-1.0f, 1.0f, params.get (ParamIndex::master_pan));

    // The count taken right after this block's render: no voice, no search.
    float volumeMod = 0.0f, panMod = 0.0f;
    if (activeVoiceCount.load (std::memory_order_relaxed) > 0)
        synth.getMasterModulation (volumeMod, panMod);
    // Eight slots can sum well past full scale; the matrix's contribution is one unit at most.
    setTargetIfChanged (volumeModSmoother, juce::jlimit (-1.0f, 1.0f, volumeMod));
    setTargetIfChanged (panModSmoother, panMod);

    if (buffer.getNumChannels() == 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    float maxLeft = 0.0f, maxRight = 0.0f;

    auto& gains = masterGains;
    auto updateGains = [&] (float v, float p)
    {
        // Settled smoothers and unchanged parameters give the gains of the last block again.
        if (v == gains.volumeMod && p == gains.panMod && baseDb == gains.baseDb && basePan == gains.basePan)
            return;

        gains = { v, p, baseDb, basePan };
        const float gain = masterGain (v * 24.0f + baseDb);
        const float angle = (juce::jlimit (-1.0f, 1.0f, p + basePan) + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
        gains.left = std::cos (angle) * gain;
        gains.right = std::sin (angle) * gain;
    };

    // The gains move sample by sample while a smoother ramps...
    const int numSamples = buffer.getNumSamples();
    int i = 0;
    for (bool ramping = true; ramping && i < numSamples; ++i)
    {
        ramping = volumeModSmoother.isSmoothing() || panModSmoother.isSmoothing();
        updateGains (volumeModSmoother.getNextValue(), panModSmoother.getNextValue());
        left[i] *= gains.left;
        maxLeft = juce::jmax (maxLeft, std::abs (left[i]));
        if (right != nullptr)
        {
            right[i] *= gains.right;
            maxRight = juce::jmax (maxRight, std::abs (right[i]));
        }
    }

    // ...and hold once both settle, for the rest of the block at once.
    auto applyHeldGain = [&] (float* samples, float gain, float& peak)
    {
        if (i >= numSamples)
            return;

        juce::FloatVectorOperations::multiply (samples + i, gain, numSamples - i);
        const auto range = juce::FloatVectorOperations::findMinAndMax (samples + i, numSamples - i);
        peak = juce::jmax (peak, std::abs (range.getStart()), std::abs (range.getEnd()));
    };
    applyHeldGain (left, gains.left, maxLeft);
    if (right != nullptr)
        applyHeldGain (right, gains.right, maxRight);

    peakLeft.store (maxLeft, std::memory_order_relaxed);
    peakRight.store (right != nullptr ? maxRight : maxLeft, std::memory_order_relaxed);
}

void VYRNAudioProcessor::publishScope (const juce::AudioBuffer<float>& buffer)
{
    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0);
    int index = scopeWriteIndex.load (std::memory_order_relaxed);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        scopeBuffer[(size_t) index].store ((left[i] + right[i]) * 0.5f, std::memory_order_relaxed);
        index = (index + 1) & (scopeSize - 1);
    }

    scopeWriteIndex.store (index, std::memory_order_release);
}
