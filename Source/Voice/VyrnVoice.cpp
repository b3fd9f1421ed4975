/*
 * Renders one synthesiser note: two oscillator slots, a sub oscillator and noise are mixed, with
 * an optional ring-modulation term, then passed through a left and right state-variable filter
 * pair and shaped by the amp envelope. Each block re-reads the settings from the parameter tree,
 * advances the glide, and renders in chunks of at most maxChunkSize samples. Within a chunk the
 * envelopes and LFOs fill their level buffers first and the mod matrix sums them per sample. The
 * slots, filter, sub and noise then take those sums before any audio is made. Note starts and
 * legato changes set the pitch and retrigger the envelopes and LFOs, and the voice frees itself
 * once the amp envelope ends.
 */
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
// The glide_mode index that lets a fresh note glide from the voice's previous pitch; any other
// index starts a fresh note at its own pitch.
constexpr int glideAlways = 0;

constexpr int envelopeParameterCount = 6;
// The distance in ParamIndex between each LFO 1 parameter and its LFO 2 match; the asserts below
// check the layout this relies on.
constexpr int lfoParameterStride = (int) ParamIndex::lfo2_shape - (int) ParamIndex::lfo1_shape;

static_assert ((int) ParamIndex::amp_curve - (int) ParamIndex::amp_attack == envelopeParameterCount - 1
                   && (int) ParamIndex::filterEnv_curve - (int) ParamIndex::filterEnv_attack == envelopeParameterCount - 1
                   && (int) ParamIndex::modEnv_curve - (int) ParamIndex::modEnv_attack == envelopeParameterCount - 1,
               "each envelope's parameters run attack, decay, sustain, release, velocity, curve");
static_assert ((int) ParamIndex::lfo2_amount - (int) ParamIndex::lfo1_amount == lfoParameterStride,
               "both LFOs' parameters run in the same order");

// Steps through ParamIndex; meaningful only because the asserted layouts keep related parameters
// consecutive.
ParamIndex offset (ParamIndex base, int steps) noexcept
{
    return ParamIndex ((int) base + steps);
}

float midiNoteToHz (float note) noexcept
{
    // Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
    // Fractional notes from bends and glides fall in between.
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}
}

VyrnVoice::VyrnVoice()
{
    static constexpr float off = 0.0f;
    // Pointers to each modulation source: the LFO and envelope entries point at per-chunk level
    // buffers, and the rest at single per-voice values. off is static, so its address stays valid
    // for every voice.
    modSources.samples = { &off, lfoLevels[0], lfoLevels[1], ampLevels, filterEnvelopeLevels, modEnvelopeLevels, &velocity,
                           &channelPressure, &modWheel, &pitchWheel, &noteValue, &noteRandom };
}

void VyrnVoice::setParameterState (juce::AudioProcessorValueTreeState* state)
{
    apvts = state;
    if (state != nullptr)
        params.attach (*state);
}

void VyrnVoice::setRandomSeed (juce::int64 seed) noexcept
{
    // The seed is kept so prepare can reset random to it; each generator gets its own offset from
    // the same seed.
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
    // With a fixed seed, every prepare restarts the note-random sequence; without one, it is
    // reseeded randomly.
    if (fixedSeed)
        random.setSeed (*fixedSeed);
    else
        random.setSeedRandomly();
}

bool VyrnVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    // Only a VyrnSound is accepted; the framework and findVoiceToSteal use this to choose voices.
    return dynamic_cast<VyrnSound*> (sound) != nullptr;
}

//==============================================================================
void VyrnVoice::updateParameters()
{
    // Until a parameter tree is set, the voice keeps its current settings.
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

    // Both channel filters share one filter type.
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
    // Maps an LFO 1 parameter to its match for lfoIndex: index 0 leaves it, and index 1 adds
    // lfoParameterStride.
    auto parameter = [lfoIndex] (ParamIndex lfo1Parameter) { return offset (lfo1Parameter, lfoIndex * lfoParameterStride); };
    auto& lfo = lfos[(size_t) lfoIndex];
    auto& state = lfoStates[(size_t) lfoIndex];

    lfo.shape = params.getIndex (parameter (ParamIndex::lfo1_shape));

    // A synced rate is computed from hostBpm, so a tempo change reaches the LFO at the next
    // updateParameters.
    state.rateHz = params.isOn (parameter (ParamIndex::lfo1_sync_enabled))
                       ? Lfo::syncedRateHz (params.getIndex (parameter (ParamIndex::lfo1_rate_sync)), hostBpm)
                       : params.get (parameter (ParamIndex::lfo1_rate_free));
    lfo.setRate (state.rateHz);

    lfo.retrigger = params.isOn (parameter (ParamIndex::lfo1_retrigger));
    lfo.setFadeInSeconds (params.get (parameter (ParamIndex::lfo1_fade_in)));
    lfo.setStartPhaseDegrees (params.get (parameter (ParamIndex::lfo1_phase)));

    // The unclamped amount is kept for updateLfoModulation, which adds modulation before clamping
    // to 0..1.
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
    // Pitch in fractional MIDI notes: the wheel's -1..1 times the bend range, plus the gliding
    // note. Example: range 2, wheel 0.5 and note 60 give 61.
    const float pitch = (float) pitchBendRange * pitchWheel + currentPitch;

    for (size_t s = 0; s < slots.size(); ++s)
    {
        // Offsets are remembered so pitchOffsetsMoved can spot a change in a later block.
        pitchOffsetsInUse[s] = slots[s].getPitchOffset();
        // Floored at 0.001 Hz so an extreme negative offset cannot drive the frequency to zero.
        slots[s].setFrequency (std::max (midiNoteToHz (pitch + pitchOffsetsInUse[s]), 0.001f));
    }

    // The sub follows the played pitch without the slots' offsets.
    subOscillator.setBaseFrequency (midiNoteToHz (pitch));
}

void VyrnVoice::advanceGlide (int numSamples)
{
    // No glide: jump at once, recomputing frequencies only if the pitch actually changed.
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
    // Each block closes numSamples / (rate × glideTime) of the remaining distance, capped so it
    // cannot overshoot. At 48000 Hz with glideTime 0.1, a 480-sample block and 12 semitones to go,
    // the step is 480 / 4800 × 12 = 1.2 semitones.
    const float step = std::min ((float) numSamples / samplesPerTimeConstant * distance, distance);
    currentPitch += targetPitch > currentPitch ? step : -step;
    updatePitch();
}

bool VyrnVoice::pitchOffsetsMoved() const noexcept
{
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s].getPitchOffset() != pitchOffsetsInUse[s])
            return true;
    return false;
}

void VyrnVoice::pitchWheelMoved (int newPitchWheelValue)
{
    // Maps the 14-bit wheel around its centre of 8192 to about -1..1; for example, 12288 gives
    // 0.5.
    pitchWheel = (float) (newPitchWheelValue - 8192) / 8192.0f;
    // Pitch is recomputed only once a note has started; startNote sets the wheel again from its
    // own argument.
    if (lastStartedNote >= 0)
        updatePitch();
}

void VyrnVoice::controllerMoved (int controllerNumber, int newControllerValue)
{
    // Only controller 1 is read, scaled from 0..127 to 0..1.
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
    // The note starts with the settings in force now, not those of the voice's last block
    // (a free voice renders nothing, so its snapshot may be from before a patch change).
    updateParameters();

    lastStartedNote = currentNote = midiNoteNumber;
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);
    noteValue = (float) midiNoteNumber / 127.0f;
    noteRandom = 2.0f * random.nextFloat() - 1.0f;

    // "Always" glides from wherever the voice last was; "Legato" never glides
    // on a fresh note.
    const float note = (float) midiNoteNumber;
    // The pitch jumps unless the mode is Always, the glide time is long enough and the voice was
    // elsewhere. The target is set either way, so advanceGlide does any slide.
    if (! (glideMode == glideAlways && glideTime > minimumGlideTime && currentPitch != note))
        currentPitch = note;
    targetPitch = note;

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

// With tail-off the envelopes release and the voice stays active until renderNextBlock sees the
// amp envelope end. Without it everything resets and the voice frees now.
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

    // Clears the legato note too, so getCurrentNote agrees with the framework's cleared note.
    currentNote = -1;
    clearCurrentNote();
}

void VyrnVoice::changeNoteLegato (int midiNoteNumber, float newVelocity, bool retrigger)
{
    // The new note takes the settings in force now: its tuning and, retriggered, its
    // envelope times, velocity response and LFO start.
    updateParameters();

    // Only the voice's own note moves; the framework keeps the started note, which the synth
    // compares with it to spot a legato move.
    currentNote = midiNoteNumber;
    targetPitch = (float) midiNoteNumber;
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);

    // With a glide, advanceGlide moves currentPitch toward the new target over the following
    // blocks.
    if (glideTime <= minimumGlideTime)
    {
        currentPitch = targetPitch;
        updatePitch();
    }

    // Without a retrigger, the envelopes, LFOs, note value and note random carry on from the
    // previous note.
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
void VyrnVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (! isVoiceActive())
        return;

    // Settings, glide and pitch offsets are brought up to date once per block, before any chunk.
    updateParameters();
    advanceGlide (numSamples);
    // A new octave, semitone or fine tune reaches the pitch with the block, like every other setting.
    if (pitchOffsetsMoved())
        updatePitch();

    if (numSamples > 0)
    {
        auto* left = outputBuffer.getWritePointer (0, startSample);
        // With one output channel both pointers are the same, and renderChunk then adds the signal
        // only once.
        auto* right = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : left;
        renderSamples (left, right, numSamples);
    }

    // Taken after rendering, from the values the matrix holds after the last chunk, for
    // getMasterModulation.
    masterVolumeMod = modMatrix.get (ModDestination::masterVolume);
    masterPanMod = modMatrix.get (ModDestination::masterPan);

    // Once the amp envelope has ended, the framework may reuse the voice.
    if (! ampEnvelope.isActive())
        clearCurrentNote();
}

void VyrnVoice::renderSamples (float* left, float* right, int numSamples) noexcept
{
    // Splits the block so no chunk exceeds maxChunkSize, the size of renderChunk's stack buffers.
    // A block of two and a half chunks renders two full chunks and then a half one.
    for (int start = 0; start < numSamples; start += maxChunkSize)
        renderChunk (left + start, right + start, std::min (numSamples - start, maxChunkSize));
}

void VyrnVoice::updateLfoModulation (size_t lfoIndex) noexcept
{
    auto& state = lfoStates[lfoIndex];
    lfos[lfoIndex].amount = std::clamp (state.amount + state.amountMod, 0.0f, 1.0f);
    // fastExp2 is recomputed only when the rate modulation has changed; rateRatioMod holds the
    // input of the cached ratio.
    if (state.rateMod != state.rateRatioMod)
    {
        state.rateRatioMod = state.rateMod;
        // Modulation of ±1 scales the rate by 2 to the power ±4, from one sixteenth to sixteen
        // times the base rate.
        state.rateRatio = fastExp2 (4.0f * state.rateMod);
    }
    lfos[lfoIndex].setRate (state.rateHz * state.rateRatio);
}

void VyrnVoice::carryLfoModulation() noexcept
{
    for (size_t l = 0; l < lfos.size(); ++l)
    {
        // Takes the matrix's latest values, so LFO amount and rate modulation act from the next
        // sample or chunk.
        lfoStates[l].amountMod = modMatrix.get (ModDestination::lfo1Amount + (int) l);
        lfoStates[l].rateMod = modMatrix.get (ModDestination::lfo1Rate + (int) l);
    }
}

void VyrnVoice::renderModSources (int n) noexcept
{
    // Nothing modulates the envelopes, nor an LFO whose amount and rate no slot aims at:
    // they run through the whole chunk at once.
    modSources.moving = 0;
    // One bit per source in modSources.moving; a set bit marks a source whose level changes within
    // the chunk.
    auto setMoving = [this] (int source, bool moves) { modSources.moving |= (moves ? 1u : 0u) << source; };
    setMoving (ModSource::ampEnv, ampEnvelope.renderChunk (ampLevels, n));
    setMoving (ModSource::filterEnv, filterEnvelope.renderChunk (filterEnvelopeLevels, n));
    setMoving (ModSource::modEnv, modEnvelope.renderChunk (modEnvelopeLevels, n));

    std::array<bool, 2> lfoFollows {};
    for (size_t l = 0; l < lfos.size(); ++l)
    {
        const auto& state = lfoStates[l];
        // An LFO follows the matrix sample by sample when its amount or rate carries modulation or
        // any slot aims at them.
        lfoFollows[l] = state.amountMod != 0.0f || state.rateMod != 0.0f || modMatrix.targets (ModDestination::lfo1Amount + (int) l)
                     || modMatrix.targets (ModDestination::lfo1Rate + (int) l);
        if (lfoFollows[l])
            setMoving (ModSource::lfo1 + (int) l, true);
        else
            updateLfoModulation (l);
    }

    // When neither LFO follows, both render in a single call and no per-sample loop is needed.
    if (! (lfoFollows[0] || lfoFollows[1]))
    {
        const auto moved = Lfo::renderChunks (lfos[0], lfoLevels[0], lfos[1], lfoLevels[1], n);
        setMoving (ModSource::lfo1, moved[0]);
        setMoving (ModSource::lfo2, moved[1]);
        return;
    }

    for (size_t l = 0; l < lfos.size(); ++l)
        if (! lfoFollows[l])
            setMoving (ModSource::lfo1 + (int) l, lfos[l].renderChunk (lfoLevels[l], n));

    // The LFO amount and rate destinations act one sample late: an LFO that takes them runs
    // sample by sample, each sample's sums formed before the next.
    for (int i = 0; i < n; ++i)
    {
        for (size_t l = 0; l < lfos.size(); ++l)
        {
            if (lfoFollows[l])
            {
                updateLfoModulation (l);
                lfoLevels[l][i] = lfos[l].getNextSample();
            }
        }

        // Summing after each sample feeds carryLfoModulation, so LFO amount and rate change from
        // the following sample on.
        modMatrix.sum ([this, i] (int source) { return getModSourceValue (source, i); });
        carryLfoModulation();
    }
}

void VyrnVoice::takeFilterModulation (const ModMatrix::ChunkSums& sums, StateVariableFilter::SettingsTrack& track, int n) noexcept
{
    // Each sample's settings while the modulation moves them; otherwise the first sample's
    // hold for the whole chunk.
    const bool cutoffMoves = sums.moves (ModDestination::filterCutoff)
                          || (filterEnvAmount != 0.0f && modSources.moves (ModSource::filterEnv));
    // Moving resonance also needs per-sample coefficients; drive is tracked on its own.
    const bool coefficientsMove = cutoffMoves || sums.moves (ModDestination::filterResonance);
    const bool driveMoves = sums.moves (ModDestination::filterDrive);

    float cutoffs[maxChunkSize], resonances[maxChunkSize], drives[maxChunkSize];
    // When nothing moves, only the first entry is computed and recordSettings is told the values
    // hold for the whole chunk.
    const int coefficientSamples = coefficientsMove ? n : 1;
    const float* cutoffModulation = sums[ModDestination::filterCutoff];
    for (int i = 0; i < coefficientSamples; ++i)
        cutoffs[i] = 6.0f * cutoffModulation[i] + 6.0f * filterEnvelopeLevels[i] * filterEnvAmount;

    // The filter holds cut-offs and resonances within their ranges itself.
    fastExp2 (cutoffs, cutoffs, coefficientSamples);
    for (int i = 0; i < coefficientSamples; ++i)
        cutoffs[i] *= filterCutoff;

    const float* resonanceModulation = sums[ModDestination::filterResonance];
    for (int i = 0; i < coefficientSamples; ++i)
        resonances[i] = filterResonance + resonanceModulation[i];

    const float* driveModulation = sums[ModDestination::filterDrive];
    for (int i = 0; i < (driveMoves ? n : 1); ++i)
        drives[i] = std::clamp (filterDrive + driveModulation[i], 0.0f, 1.0f);

    // Both channels share one set of settings.
    filterLeft.recordSettings (track, cutoffs, resonances, coefficientsMove, drives, driveMoves, n);
    filterRight.copySettingsFrom (filterLeft);
}

void VyrnVoice::renderChunk (float* left, float* right, int n) noexcept
{
    // First the modulation sources and the matrix's sums of every sample, then the settings
    // they move, each over the whole chunk.
    renderModSources (n);
    const auto& sums = modMatrix.sumChunk (modSources, n);
    // Leaves the LFO amount and rate modulation of the chunk's last sample for the next chunk.
    carryLfoModulation();

    for (auto& slot : slots)
        slot.takeModulation (sums, n);

    StateVariableFilter::SettingsTrack filterSettings;
    takeFilterModulation (sums, filterSettings, n);

    float subGains[maxChunkSize], noiseGains[maxChunkSize];
    const float* subModulation = sums[ModDestination::subLevel];
    const float* noiseModulation = sums[ModDestination::noiseLevel];
    for (int i = 0; i < n; ++i)
    {
        // Floored at 0, so negative modulation silences the sub and noise rather than inverting
        // them.
        subGains[i] = std::max (subLevel + subModulation[i], 0.0f);
        noiseGains[i] = std::max (noiseLevel + noiseModulation[i], 0.0f);
    }

    // Then the sources, each over the whole chunk.
    float osc1Left[maxChunkSize], osc1Right[maxChunkSize];
    float inLeft[maxChunkSize], inRight[maxChunkSize];
    // Both slots render together; osc 2 lands in the buffers that become the filter input.
    OscillatorSlot::renderPair (slots[0], osc1Left, osc1Right, slots[1], inLeft, inRight, n);

    // Sub and noise advance every sample.
    float subSamples[maxChunkSize], noiseSamples[maxChunkSize];
    subOscillator.renderChunk (subSamples, subGains, n);
    noiseGenerator.renderChunk (noiseSamples, noiseGains, n);
    for (int i = 0; i < n; ++i)
    {
        const float osc2Left = inLeft[i], osc2Right = inRight[i];
        // The ring term is the product of the two oscillators scaled by ringLevel, added alongside
        // the dry oscillators.
        const float ringLeft = ringEnabled ? osc2Left * osc1Left[i] * ringLevel : 0.0f;
        const float ringRight = ringEnabled ? osc2Right * osc1Right[i] * ringLevel : 0.0f;

        inLeft[i] = osc2Left + osc1Left[i] + ringLeft + subSamples[i] + noiseSamples[i];
        inRight[i] = osc2Right + osc1Right[i] + ringRight + subSamples[i] + noiseSamples[i];
    }

    // Last the filters. With one channel the right filter still runs, its output dropped.
    StateVariableFilter::processPair (filterLeft, filterRight, inLeft, inRight, n, filterSettings);
    for (int i = 0; i < n; ++i)
    {
        // Added to the output at half level and shaped sample by sample by the amp envelope.
        left[i] += inLeft[i] * ampLevels[i] * 0.5f;
        if (right != left)
            right[i] += inRight[i] * ampLevels[i] * 0.5f;
    }
}
}
