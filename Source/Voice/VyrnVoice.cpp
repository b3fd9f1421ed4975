#include "VyrnVoice.h"

#include "FastExp2.h"
#include "VyrnSound.h"

#include <algorithm>
#include <cmath>

namespace Vyrn
{
namespace
{
// A glide shorter than this is a jump.
constexpr float minimumGlideTime = 0.001f;
constexpr int glideAlways = 0;

constexpr int envelopeParameterCount = 6;
constexpr int lfoParameterStride = (int) ParamIndex::lfo2_shape - (int) ParamIndex::lfo1_shape;

static_assert ((int) ParamIndex::amp_curve - (int) ParamIndex::amp_attack == envelopeParameterCount - 1
                   && (int) ParamIndex::filterEnv_curve - (int) ParamIndex::filterEnv_attack == envelopeParameterCount - 1
                   && (int) ParamIndex::modEnv_curve - (int) ParamIndex::modEnv_attack == envelopeParameterCount - 1,
               "each envelope's parameters run attack, decay, sustain, release, velocity, curve");
static_assert ((int) ParamIndex::lfo2_amount - (int) ParamIndex::lfo1_amount == lfoParameterStride,
               "both LFOs' parameters run in the same order");

ParamIndex offset (ParamIndex base, int steps) noexcept
{
    return ParamIndex ((int) base + steps);
}

float midiNoteToHz (float note) noexcept
{
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}
}

void VyrnVoice::setParameterState (juce::AudioProcessorValueTreeState* state)
{
    apvts = state;
    if (state != nullptr)
        params.attach (*state);
}

void VyrnVoice::setRandomSeed (juce::int64 seed) noexcept
{
    fixedSeed = seed;
    random.setSeed (seed);
    slots[0].setRandomSeed (seed + 1);
    slots[1].setRandomSeed (seed + 3);
    noiseGenerator.setRandomSeed (seed + 5);
    lfos[0].setRandomSeed (seed + 6);
    lfos[1].setRandomSeed (seed + 7);
}

void VyrnVoice::prepare (double sampleRate)
{
    for (auto& slot : slots)
        slot.prepare (sampleRate);

    subOscillator.prepare (sampleRate);
    noiseGenerator.prepare (sampleRate);
    filterLeft.prepare (sampleRate);
    filterRight.prepare (sampleRate);

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &modEnvelope })
        envelope->prepare (sampleRate);

    for (auto& lfo : lfos)
        lfo.prepare (sampleRate);

    setCurrentPlaybackSampleRate (sampleRate);
    if (fixedSeed)
        random.setSeed (*fixedSeed);
    else
        random.setSeedRandomly();
}

bool VyrnVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<VyrnSound*> (sound) != nullptr;
}

//==============================================================================
void VyrnVoice::updateParameters()
{
    if (apvts == nullptr)
        return;

    for (auto& slot : slots)
        slot.updateParameters (params, wavetableBank);

    subOscillator.waveform = params.getIndex (ParamIndex::sub_waveform);
    subOscillator.setOctave (params.getIndex (ParamIndex::sub_octave));
    subLevel = params.get (ParamIndex::sub_level);

    noiseGenerator.type = params.getIndex (ParamIndex::noise_color);
    noiseGenerator.setFilter (params.get (ParamIndex::noise_filter));
    noiseLevel = params.get (ParamIndex::noise_level);

    ringEnabled = params.isOn (ParamIndex::ring_enabled);
    ringLevel = params.get (ParamIndex::ring_level);

    filterLeft.type = filterRight.type = params.getIndex (ParamIndex::filter_type);
    filterCutoff = params.get (ParamIndex::filter_cutoff);
    filterResonance = params.get (ParamIndex::filter_resonance);
    filterDrive = params.get (ParamIndex::filter_drive);
    filterEnvAmount = params.get (ParamIndex::filter_env_amount);

    updateEnvelopeParameters (ampEnvelope, ParamIndex::amp_attack);
    updateEnvelopeParameters (filterEnvelope, ParamIndex::filterEnv_attack);
    updateEnvelopeParameters (modEnvelope, ParamIndex::modEnv_attack);

    updateLfoParameters (0);
    updateLfoParameters (1);

    modMatrix.updateModSlots (params);

    pitchBendRange = params.getIndex (ParamIndex::pitch_bend_range);
    updateGlideParameters();
}

void VyrnVoice::updateEnvelopeParameters (Envelope& envelope, ParamIndex attackParameter)
{
    envelope.setAttack (params.get (attackParameter));
    envelope.setDecay (params.get (offset (attackParameter, 1)));
    envelope.setSustain (params.get (offset (attackParameter, 2)));
    envelope.setRelease (params.get (offset (attackParameter, 3)));
    envelope.setVelocitySensitivity (params.get (offset (attackParameter, 4)));
    envelope.setCurve (params.getIndex (offset (attackParameter, 5)));
}

void VyrnVoice::updateLfoParameters (int lfoIndex)
{
    auto parameter = [lfoIndex] (ParamIndex lfo1Parameter) { return offset (lfo1Parameter, lfoIndex * lfoParameterStride); };
    auto& lfo = lfos[(size_t) lfoIndex];
    auto& state = lfoStates[(size_t) lfoIndex];

    lfo.shape = params.getIndex (parameter (ParamIndex::lfo1_shape));

    state.rateHz = params.isOn (parameter (ParamIndex::lfo1_sync_enabled))
                       ? Lfo::syncedRateHz (params.getIndex (parameter (ParamIndex::lfo1_rate_sync)), hostBpm)
                       : params.get (parameter (ParamIndex::lfo1_rate_free));
    lfo.setRate (state.rateHz);

    lfo.retrigger = params.isOn (parameter (ParamIndex::lfo1_retrigger));
    lfo.setFadeInSeconds (params.get (parameter (ParamIndex::lfo1_fade_in)));
    lfo.setStartPhaseDegrees (params.get (parameter (ParamIndex::lfo1_phase)));

    state.amount = params.get (parameter (ParamIndex::lfo1_amount));
    lfo.amount = std::clamp (state.amount, 0.0f, 1.0f);
}

void VyrnVoice::updateGlideParameters()
{
    if (apvts == nullptr)
        return;

    glideTime = params.get (ParamIndex::glide_time);
    glideMode = params.getIndex (ParamIndex::glide_mode);
}

//==============================================================================
void VyrnVoice::updatePitch()
{
    const float pitch = (float) pitchBendRange * pitchWheel + currentPitch;

    for (auto& slot : slots)
        slot.setFrequency (std::max (midiNoteToHz (pitch + slot.getPitchOffset()), 0.001f));

    subOscillator.setBaseFrequency (midiNoteToHz (pitch));
}

void VyrnVoice::advanceGlide (int numSamples)
{
    if (glideTime <= minimumGlideTime)
    {
        if (currentPitch != targetPitch)
        {
            currentPitch = targetPitch;
            updatePitch();
        }
        return;
    }

    const float distance = std::abs (targetPitch - currentPitch);
    if (distance < 0.0001f)
        return;

    // One exponential step per block, time constant glideTime; the floor of
    // one sample keeps a voice that was never prepared from dividing by zero.
    const float samplesPerTimeConstant = std::max ((float) getSampleRate() * glideTime, 1.0f);
    const float step = std::min ((float) numSamples / samplesPerTimeConstant * distance, distance);
    currentPitch += targetPitch > currentPitch ? step : -step;
    updatePitch();
}

void VyrnVoice::pitchWheelMoved (int newPitchWheelValue)
{
    pitchWheel = (float) (newPitchWheelValue - 8192) / 8192.0f;
    if (lastStartedNote >= 0)
        updatePitch();
}

void VyrnVoice::controllerMoved (int controllerNumber, int newControllerValue)
{
    if (controllerNumber == 1)
        modWheel = (float) newControllerValue / 127.0f;
}

void VyrnVoice::channelPressureChanged (int newChannelPressureValue)
{
    channelPressure = (float) newChannelPressureValue / 127.0f;
}

//==============================================================================
void VyrnVoice::startNote (int midiNoteNumber, float newVelocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    lastStartedNote = currentNote = midiNoteNumber;
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);
    noteValue = (float) midiNoteNumber / 127.0f;
    noteRandom = 2.0f * random.nextFloat() - 1.0f;

    // "Always" glides from wherever the voice last was; "Legato" never glides
    // on a fresh note.
    updateGlideParameters();
    const float note = (float) midiNoteNumber;
    if (! (glideMode == glideAlways && glideTime > minimumGlideTime && currentPitch != note))
        currentPitch = note;
    targetPitch = note;

    if (apvts != nullptr)
        pitchBendRange = params.getIndex (ParamIndex::pitch_bend_range);

    pitchWheel = (float) (currentPitchWheelPosition - 8192) / 8192.0f;
    updatePitch();

    for (auto& slot : slots)
        slot.resetPhases();

    noiseGenerator.reset();
    filterLeft.reset();
    filterRight.reset();
    subOscillator.resetPhase();

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &modEnvelope })
        envelope->noteOn (velocity);

    for (auto& lfo : lfos)
        lfo.noteOn();
}

void VyrnVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        for (auto* envelope : { &ampEnvelope, &filterEnvelope, &modEnvelope })
            envelope->noteOff();
        return;
    }

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &modEnvelope })
        envelope->reset();

    currentNote = -1;
    clearCurrentNote();
}

void VyrnVoice::changeNoteLegato (int midiNoteNumber, float newVelocity, bool retrigger)
{
    currentNote = midiNoteNumber;
    targetPitch = (float) midiNoteNumber;
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);

    updateGlideParameters();
    if (glideTime <= minimumGlideTime)
    {
        currentPitch = targetPitch;
        updatePitch();
    }

    if (! retrigger)
        return;

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &modEnvelope })
        envelope->noteOn (velocity);

    for (auto& lfo : lfos)
        lfo.noteOn();

    noteValue = (float) midiNoteNumber / 127.0f;
    noteRandom = 2.0f * random.nextFloat() - 1.0f;
}

//==============================================================================
float VyrnVoice::getModSourceValue (int source) const noexcept
{
    switch (source)
    {
        case ModSource::lfo1:       return lfoValues[0];
        case ModSource::lfo2:       return lfoValues[1];
        case ModSource::ampEnv:     return ampLevel;
        case ModSource::filterEnv:  return filterEnvelopeLevel;
        case ModSource::modEnv:     return modEnvelopeLevel;
        case ModSource::velocity:   return velocity;
        case ModSource::aftertouch: return channelPressure;
        case ModSource::modWheel:   return modWheel;
        case ModSource::pitchBend:  return pitchWheel;
        case ModSource::note:       return noteValue;
        case ModSource::random:     return noteRandom;
        default:                    return 0.0f;
    }
}

void VyrnVoice::updateFilters() noexcept
{
    const float cutoff = std::clamp (filterCutoff * fastExp2 (6.0f * modMatrix.get (ModDestination::filterCutoff)
                                                              + 6.0f * filterEnvelopeLevel * filterEnvAmount),
                                     20.0f, 20000.0f);
    const float resonance = std::clamp (filterResonance + modMatrix.get (ModDestination::filterResonance), 0.0f, 1.0f);
    const float drive = std::clamp (filterDrive + modMatrix.get (ModDestination::filterDrive), 0.0f, 1.0f);

    // Both channels share one set of coefficients, computed only when a setting moves.
    const bool changed = filterLeft.setCutoffAndResonance (cutoff, resonance) || drive != filterLeft.getDrive();
    if (changed)
    {
        filterLeft.setDrive (drive);
        filterRight.copySettingsFrom (filterLeft);
    }
}

void VyrnVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (! isVoiceActive())
        return;

    updateParameters();
    advanceGlide (numSamples);

    if (numSamples > 0)
    {
        auto* left = outputBuffer.getWritePointer (0, startSample);
        auto* right = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : left;
        renderSamples (left, right, numSamples);
    }

    masterVolumeMod = modMatrix.get (ModDestination::masterVolume);
    masterPanMod = modMatrix.get (ModDestination::masterPan);

    if (! ampEnvelope.isActive())
        clearCurrentNote();
}

void VyrnVoice::renderSamples (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The LFO amount and rate destinations act one sample late.
        for (size_t l = 0; l < lfos.size(); ++l)
        {
            const auto& state = lfoStates[l];
            lfos[l].amount = std::clamp (state.amount + state.amountMod, 0.0f, 1.0f);
            lfos[l].setRate (state.rateHz * fastExp2 (4.0f * state.rateMod));
        }

        ampLevel = ampEnvelope.getNextSample();
        filterEnvelopeLevel = filterEnvelope.getNextSample();
        modEnvelopeLevel = modEnvelope.getNextSample();
        lfoValues[0] = lfos[0].getNextSample();
        lfoValues[1] = lfos[1].getNextSample();

        modMatrix.sum ([this] (int source) { return getModSourceValue (source); });

        updateFilters();

        float osc1Left, osc1Right, osc2Left, osc2Right;
        slots[0].process (modMatrix, osc1Left, osc1Right);
        slots[1].process (modMatrix, osc2Left, osc2Right);

        const float sub = subOscillator.getNextSample() * std::max (subLevel + modMatrix.get (ModDestination::subLevel), 0.0f);
        const float noise = noiseGenerator.getNextSample() * std::max (noiseLevel + modMatrix.get (ModDestination::noiseLevel), 0.0f);

        const float ringLeft = ringEnabled ? osc2Left * osc1Left * ringLevel : 0.0f;
        const float ringRight = ringEnabled ? osc2Right * osc1Right * ringLevel : 0.0f;

        const float inLeft = osc2Left + osc1Left + ringLeft + sub + noise;
        const float inRight = osc2Right + osc1Right + ringRight + sub + noise;

        // With one channel the right filter still runs, its output dropped.
        left[i] += filterLeft.processSample (inLeft) * ampLevel * 0.5f;
        const float filteredRight = filterRight.processSample (inRight);
        if (right != left)
            right[i] += filteredRight * ampLevel * 0.5f;

        for (size_t l = 0; l < lfos.size(); ++l)
        {
            lfoStates[l].amountMod = modMatrix.get (ModDestination::lfo1Amount + (int) l);
            lfoStates[l].rateMod = modMatrix.get (ModDestination::lfo1Rate + (int) l);
        }
    }
}
}
