/*
 * Lists the 19 built-in resources twice, once as resource names and once as file names, in the
 * same order so one index matches both. findResource maps a name to its bytes by comparing name
 * hashes and then calling getNamedResource.
 */
#include "EmbeddedResources.h"

#include <juce_core/juce_core.h>

namespace EmbeddedResources
{
const char* const resourceNames[numResources] = {
    "vyrnicon_png",
    "background_main_png",
    "background_fx_png",
    "knob_indicator_png",
    "knob_indicator_large_png",
    "lever_9oclock_png",
    "lever_12oclock_png",
    "lever_3oclock_png",
    "slider_thumb_png",
    "triangle_wav_png",
    "pulse_wav_png",
    "ramp_down_wav_png",
    "ramp_up_wav_png",
    "square_wav_png",
    "noise_wav_png",
    "snh_wav_png",
    "osc1WtBG_png",
    "osc2WtBG_png",
    "mean_vyrpreset",
};

const char* const resourceFileNames[numResources] = {
    "vyrn-icon.png",
    "background_main.png",
    "background_fx.png",
    "knob_indicator.png",
    "knob_indicator_large.png",
    "lever_9oclock.png",
    "lever_12oclock.png",
    "lever_3oclock.png",
    "slider_thumb.png",
    "triangle_wav.png",
    "pulse_wav.png",
    "ramp_down_wav.png",
    "ramp_up_wav.png",
    "square_wav.png",
    "noise_wav.png",
    "snh_wav.png",
    "osc1WtBG.png",
    "osc2WtBG.png",
    "mean.vyrpreset",
};

namespace
{
// hash = hash * 31 + byte over the name, each byte taken as signed, wrapping at 32 bits.
juce::uint32 nameHash (const char* name) noexcept
{
    juce::uint32 hash = 0;
    // For "ab" the hash runs 0 → 97 → 97 * 31 + 98 = 3105. A byte above 127 adds a negative
    // amount, and the sum wraps modulo 2^32.
    for (; *name != 0; ++name)
        hash = hash * 31 + (juce::uint32) (juce::int8) *name;
    return hash;
}
}

const char* findResource (const char* resourceName, int& sizeOut)
{
    // sizeOut is zeroed first, so every path that returns null leaves a size of 0.
    sizeOut = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;

    // Only the hashes are compared, as the generated lookup does.
    const auto hash = nameHash (resourceName);
    // The first listed name whose hash matches wins. Any other string that hashes the same also
    // reaches that resource.
    for (const auto* name : resourceNames)
        if (nameHash (name) == hash)
            return getNamedResource (name, sizeOut);

    return nullptr;
}
}
