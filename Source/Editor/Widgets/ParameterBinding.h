#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <limits>
#include <memory>

namespace Vyrn
{
// The rules every parameter-bound widget shares: how it finds and binds its parameter, how it
// labels itself for tooltips and the MIDI-learn menu, how it writes, and which presses it leaves
// to the editor. A widget whose ID names no parameter stays unbound and inert.
class ParameterBinding
{
public:
    // Longest tooltip taken from a parameter's name.
    static constexpr int maximumNameLength = 64;

    // The parameter named by parameterID, or null when the tree has none of that ID.
    static juce::RangedAudioParameter* find (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);

    // An attachment that hands every change of parameter to onChange in real units, with the
    // current value already delivered; null when parameter is null.
    static std::unique_ptr<juce::ParameterAttachment> attach (juce::RangedAudioParameter* parameter,
                                                              std::function<void (float)> onChange);

    // Sets the tooltip to the parameter's name (plus suffix, when given) and the component ID to
    // the parameter ID; leaves both empty when parameter is null.
    static void label (juce::Component& component, juce::SettableTooltipClient& tooltipClient,
                       const juce::RangedAudioParameter* parameter, const juce::String& tooltipSuffix = {});

    // Writes a value in real units as one complete gesture; nothing when unbound or unchanged.
    static void write (juce::ParameterAttachment* attachment, float realValue);

    // A right-click (or the platform's equivalent) belongs to the editor's MIDI-learn menu:
    // parameter widgets neither change their value nor open anything of their own on it.
    static bool isPopupMenuPress (const juce::MouseEvent& event);

    // An index read from a value: the integer part of value + 0.5.
    static int roundedIndex (float value);

    // Whether value, as the parameter handed it over, lies at or above threshold. A value set to
    // exactly the threshold comes back from the parameter's normalised form a few float steps
    // off (0.05 s of glide returns as 0.049999997), so it still counts when it lies within
    // roundTripMargin of the threshold on the parameter's normalised scale. Without a
    // parameter, or for a threshold outside its range, the plain comparison.
    static bool reaches (const juce::RangedAudioParameter* parameter, float value, float threshold);

    // A few float steps of the normalised scale: far more than a round trip loses, far less
    // than any value a user or a host sets on purpose.
    static constexpr float roundTripMargin = 4.0f * std::numeric_limits<float>::epsilon();
};
}
