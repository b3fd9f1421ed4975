#pragma once

#include "Editor/EditorTestHelpers.h"

namespace vyrn::test
{
// A processor with an empty parameter tree: every ID a view looks up is unknown.
class ProcessorWithoutParameters : public juce::AudioProcessor
{
public:
    ProcessorWithoutParameters() : tree (*this, nullptr, "EMPTY", {}) {}

    const juce::String getName() const override { return "Empty"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};

inline bool isLit (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 0;
}

inline int countLitPixels (const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += isLit (image, x, y) ? 1 : 0;
    return lit;
}

// The first row from the top with a drawn pixel in column x, or -1.
inline int topmostLitRow (const juce::Image& image, int x)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (isLit (image, x, y))
            return y;
    return -1;
}

// How many separate runs of drawn pixels row y holds.
inline int countLitRuns (const juce::Image& image, int y)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const bool lit = isLit (image, x, y);
        if (lit && ! inRun)
            ++runs;
        inRun = lit;
    }
    return runs;
}
}
