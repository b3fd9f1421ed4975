/*
 * Turns the parameter table macro into one static array of specs and builds the plugin's
 * parameters from it. This covers choice labels by list, float ranges whose conversions run in
 * double precision, and one parameter per row of the matching JUCE type. createParameterLayout
 * adds them in a fixed order: it makes the second oscillator and LFO from the first's rows under
 * new prefixes, and adds the envelopes by ID. The layout holds the parameters in the order of
 * those add calls.
 */
#include "ParameterLayout.h"

#include <cmath>

namespace Vyrn
{
namespace ParamIDs
{
// Slot 3 gives "modslot3_source"; nothing checks that slot is 1..8.
juce::String modSlotSource (int slot) { return "modslot" + juce::String (slot) + "_source"; }
juce::String modSlotDest (int slot)   { return "modslot" + juce::String (slot) + "_dest"; }
juce::String modSlotAmount (int slot) { return "modslot" + juce::String (slot) + "_amount"; }
}

const std::array<ParameterSpec, numParameters>& parameterSpecs()
{
    // Built once, on first call, as a function-local static. There is one row per table entry in
    // table order, so a row's position is its ParamIndex. A table with more than numParameters
    // rows fails to compile.
    static const std::array<ParameterSpec, numParameters> specs {{
       #define VYRN_PARAM_SPEC(id, name, kind, lo, hi, centre, def, choices) \
        { #id, name, ParamKind::kind, lo, hi, centre, def, ChoiceList::choices },
        VYRN_PARAMETER_TABLE (VYRN_PARAM_SPEC)
       #undef VYRN_PARAM_SPEC
    }};
    return specs;
}

const ParameterSpec& parameterSpec (ParamIndex index)
{
    // No bounds check: the index must name a table row.
    return parameterSpecs()[(size_t) index];
}

// A choice parameter keeps the index into its list, so each list's order gives saved values their
// meaning; reordering or inserting entries changes what existing states select.
juce::StringArray oscModeChoices()       { return { "Subtractive", "Wavetable" }; }
juce::StringArray oscWaveChoices()       { return { "Saw", "Square", "Triangle", "Sine", "Noise" }; }
juce::StringArray warpModeChoices()      { return { "Off", "Bend", "Sync", "Mirror" }; }
juce::StringArray subWaveChoices()       { return { "Sine", "Triangle", "Square" }; }
juce::StringArray noiseColorChoices()    { return { "White", "Pink", "Filtered" }; }
juce::StringArray filterTypeChoices()    { return { "LP12", "LP24", "HP", "BP", "Notch" }; }
juce::StringArray envelopeCurveChoices() { return { "Linear", "Exp", "Log" }; }
juce::StringArray lfoShapeChoices()      { return { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Random" }; }
juce::StringArray voiceModeChoices()     { return { "Poly", "Mono", "Legato" }; }
juce::StringArray glideModeChoices()     { return { "Always", "Legato" }; }
juce::StringArray driveTypeChoices()     { return { "Soft", "Hard", "Tube", "Fold" }; }

juce::StringArray syncDivisionChoices()
{
    // 25 labels: each division from 1/64 to 2 bar in three forms, then 4 bar alone.
    return { "1/64", "1/64T", "1/64D", "1/32", "1/32T", "1/32D", "1/16", "1/16T", "1/16D",
             "1/8", "1/8T", "1/8D", "1/4", "1/4T", "1/4D", "1/2", "1/2T", "1/2D",
             "1 bar", "1 barT", "1 barD", "2 bar", "2 barT", "2 barD", "4 bar" };
}

juce::StringArray modSourceChoices()
{
    return { "Off", "LFO 1", "LFO 2", "Amp Env", "Filter Env", "Mod Env",
             "Velocity", "Aftertouch", "Mod Wheel", "Pitch Bend", "Note", "Random" };
}

juce::StringArray modDestinationChoices()
{
    return { "Off", "OSC 1 Pitch", "OSC 2 Pitch", "OSC 1 Level", "OSC 2 Level", "OSC 1 Pan", "OSC 2 Pan",
             "OSC 1 PW", "OSC 2 PW", "OSC 1 Detune", "OSC 2 Detune", "Sub Level", "Noise Level",
             "Filter Cutoff", "Filter Resonance", "Filter Drive", "Filter Env Amt",
             "LFO 1 Amount", "LFO 2 Amount", "LFO 1 Rate", "LFO 2 Rate", "Master Volume", "Master Pan",
             "OSC 1 WT Pos", "OSC 2 WT Pos", "OSC 1 WT W Amt", "OSC 2 WT W Amt" };
}

juce::StringArray choiceLabels (ChoiceList list)
{
    switch (list)
    {
        case ChoiceList::oscModes:        return oscModeChoices();
        case ChoiceList::oscWaves:        return oscWaveChoices();
        case ChoiceList::warpModes:       return warpModeChoices();
        case ChoiceList::subWaves:        return subWaveChoices();
        case ChoiceList::noiseColours:    return noiseColorChoices();
        case ChoiceList::filterTypes:     return filterTypeChoices();
        case ChoiceList::envelopeCurves:  return envelopeCurveChoices();
        case ChoiceList::lfoShapes:       return lfoShapeChoices();
        case ChoiceList::syncDivisions:   return syncDivisionChoices();
        case ChoiceList::modSources:      return modSourceChoices();
        case ChoiceList::modDestinations: return modDestinationChoices();
        case ChoiceList::voiceModes:      return voiceModeChoices();
        case ChoiceList::glideModes:      return glideModeChoices();
        case ChoiceList::driveTypes:      return driveTypeChoices();
        // None, and any value the switch doesn't list, gives an empty list.
        case ChoiceList::None:            break;
    }
    return {};
}

namespace
{
// A continuous range whose conversions run in double precision: a value read back from
// its own normalised form is then the same float, so saved states reload bit-identically.
juce::NormalisableRange<float> continuousRange (float start, float end, float skew)
{
    // The bounds are widened to double before subtracting, so span carries no float rounding.
    const double lo = start, span = (double) end - (double) start, exponent = skew;

    juce::NormalisableRange<float> range (
        start, end,
        [lo, span, exponent] (float, float, float proportion)
        {
            // Proportion to value is lo + span * p^(1/exponent). At p = 0 the log is minus
            // infinity and the exp gives 0, so 0 maps to start for a positive exponent. Example:
            // exponent 0.5 and p 0.5 give start + 0.25 span.
            const double p = juce::jlimit (0.0, 1.0, (double) proportion);
            return (float) (lo + span * (exponent == 1.0 ? p : std::exp (std::log (p) / exponent)));
        },
        [lo, span, exponent] (float, float, float value)
        {
            // Value to proportion is the inverse, ((v - lo) / span)^exponent, clamped to 0..1
            // first; an exponent of exactly 1 skips pow, so linear ranges stay a plain division.
            const double p = juce::jlimit (0.0, 1.0, ((double) value - lo) / span);
            return (float) (exponent == 1.0 ? p : std::pow (p, exponent));
        },
        [start, end] (float, float, float value) { return juce::jlimit (start, end, value); });

    // The lambdas don't read this field; it records the curve for anything that reads the range's
    // skew.
    range.skew = skew;
    return range;
}
}

juce::NormalisableRange<float> rangeWithCentre (float start, float end, float centre)
{
    // The skew itself in single precision, so it matches the published figures.
    const float ratio = (centre - start) / (end - start);
    // ratio^skew is 0.5, so the centre sits at the middle of the normalised range. Example:
    // 20..20000 with centre 1000 gives ratio 0.04905 and skew about 0.2299. Needs start < centre <
    // end, so that ratio lies strictly between 0 and 1 and the skew is positive and finite.
    const float skew = std::log (0.5f) / std::log (ratio);
    return continuousRange (start, end, skew);
}

juce::NormalisableRange<float> floatParameterRange (const ParameterSpec& spec)
{
    // A centre of 0 means none, and the range is linear.
    return spec.centre != 0.0f ? rangeWithCentre (spec.minimum, spec.maximum, spec.centre)
                               : continuousRange (spec.minimum, spec.maximum, 1.0f);
}

namespace
{
// A parameter of the row's kind, range and default, under the given ID and name.
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec, const juce::String& idText,
                                                           const juce::String& name)
{
    // Every parameter's ID carries version hint 1.
    const juce::ParameterID id { idText, 1 };

    switch (spec.kind)
    {
        case ParamKind::Float:
        {
            return std::make_unique<juce::AudioParameterFloat> (id, name, floatParameterRange (spec), spec.defaultValue);
        }
        case ParamKind::Int:
            // The table's floats are truncated to int for the bounds and the default.
            return std::make_unique<juce::AudioParameterInt> (id, name, (int) spec.minimum, (int) spec.maximum,
                                                              (int) spec.defaultValue);
        case ParamKind::Bool:
            // A default above 0.5 turns the switch on.
            return std::make_unique<juce::AudioParameterBool> (id, name, spec.defaultValue > 0.5f);
        case ParamKind::Choice:
            // The default is an index into the row's choice list.
            return std::make_unique<juce::AudioParameterChoice> (id, name, choiceLabels (spec.choices),
                                                                 (int) spec.defaultValue);
    }
    // A kind outside the four gives a null pointer.
    return {};
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec)
{
    return makeParameter (spec, spec.id, spec.name);
}

void addRange (ParameterLayout& layout, ParamIndex first, ParamIndex last)
{
    // Inclusive of last, in table order.
    for (int i = int (first); i <= int (last); ++i)
        layout.add (makeParameter (parameterSpecs()[(size_t) i]));
}

void addById (ParameterLayout& layout, const juce::String& id)
{
    // Takes the first row whose ID matches. With none, a debug build asserts and nothing is added,
    // so the layout is one parameter short.
    for (auto& spec : parameterSpecs())
        if (id == spec.id)
        {
            layout.add (makeParameter (spec));
            return;
        }
    jassertfalse; // the table has no such ID
}

// Appends a group's parameters from its first instance's rows (first..last, IDs starting
// with firstIdPrefix and names with firstNamePrefix) under instance n's ID and name prefixes.
void addGroup (ParameterLayout& layout, ParamIndex first, ParamIndex last, const juce::String& firstIdPrefix,
               const juce::String& firstNamePrefix, const juce::String& idPrefix, const juce::String& namePrefix)
{
    for (int i = int (first); i <= int (last); ++i)
    {
        const auto& spec = parameterSpecs()[(size_t) i];
        const juce::String id (spec.id), name (spec.name);
        // Only debug builds check the prefixes; release builds cut firstIdPrefix.length()
        // characters regardless.
        jassert (id.startsWith (firstIdPrefix) && name.startsWith (firstNamePrefix));
        // Example: row "osc1_mode" under idPrefix "osc2" becomes "osc2_mode". Kind, range and
        // default stay those of the first instance.
        layout.add (makeParameter (spec, idPrefix + id.substring (firstIdPrefix.length()),
                                   namePrefix + name.substring (firstNamePrefix.length())));
    }
}
}

void addOscillatorParameters (ParameterLayout& layout, const juce::String& idPrefix, int n)
{
    // n only forms the name prefix; with "osc1" and 1 the rows come out unchanged.
    addGroup (layout, ParamIndex::osc1_mode, ParamIndex::osc1_wt_warp_amount, "osc1", "OSC 1 ",
              idPrefix, "OSC " + juce::String (n) + " ");
}

void addEnvelopeParameters (ParameterLayout& layout, const char* attackID, const char* decayID,
                            const char* sustainID, const char* releaseID, const char* velocityID,
                            const char* curveID)
{
    // Added in argument order, wherever the rows sit in the table.
    for (auto* id : { attackID, decayID, sustainID, releaseID, velocityID, curveID })
        addById (layout, id);
}

void addLfoParameters (ParameterLayout& layout, const juce::String& idPrefix, int n)
{
    // Same scheme as the oscillators, over rows lfo1_shape..lfo1_amount.
    addGroup (layout, ParamIndex::lfo1_shape, ParamIndex::lfo1_amount, "lfo1", "LFO 1 ",
              idPrefix, "LFO " + juce::String (n) + " ");
}

ParameterLayout createParameterLayout()
{
    ParameterLayout layout;
    // Each call appends, so this sequence fixes the order of parameters in the layout.
    addOscillatorParameters (layout, "osc1", 1);
    addOscillatorParameters (layout, "osc2", 2);
    // Every row from sub_waveform to filter_vel_env inclusive, taken as the table has them.
    addRange (layout, ParamIndex::sub_waveform, ParamIndex::filter_vel_env);

    using namespace ParamIDs;
    addEnvelopeParameters (layout, amp_attack, amp_decay, amp_sustain, amp_release, amp_velocity, amp_curve);
    addEnvelopeParameters (layout, filterEnv_attack, filterEnv_decay, filterEnv_sustain, filterEnv_release,
                           filterEnv_velocity, filterEnv_curve);
    addEnvelopeParameters (layout, modEnv_attack, modEnv_decay, modEnv_sustain, modEnv_release,
                           modEnv_velocity, modEnv_curve);

    addLfoParameters (layout, "lfo1", 1);
    addLfoParameters (layout, "lfo2", 2);
    // Every row from modslot1_source through modslot8_amount, the three parameters of each slot.
    addRange (layout, ParamIndex::modslot1_source, ParamIndex::modslot8_amount);
    addRange (layout, ParamIndex::voice_mode, ParamIndex::master_pan);
    return layout;
}
}
