// libFuzzer target: any bytes read as a preset file.

#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vyrn::fuzz;
    auto& processor = sharedProcessor();

    processor.presetManager.loadPresetFromMemory (data, (int) size);
    requireFiniteParameters (processor);

    // Stepped parameters stay whole numbers whatever the file said.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getNormalisableRange().interval >= 1.0f)
        {
            const float value = ranged->convertFrom0to1 (ranged->getValue());
            require (value == std::round (value));
        }
    return 0;
}
