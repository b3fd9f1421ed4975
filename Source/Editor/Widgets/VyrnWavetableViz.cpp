#include "VyrnWavetableViz.h"

#include "RawParameterValue.h"

#include <cmath>

VyrnWavetableViz::VyrnWavetableViz (juce::AudioProcessorValueTreeState& parameters, const Vyrn::WavetableBank& wavetableBank,
                                    const juce::String& tableParameterID, const juce::String& positionParameterID)
    : bank (&wavetableBank),
      tableValue (parameters.getRawParameterValue (tableParameterID)),
      positionValue (parameters.getRawParameterValue (positionParameterID))
{
    startTimer (33);
}

VyrnWavetableViz::~VyrnWavetableViz()
{
    stopTimer();
}

void VyrnWavetableViz::timerCallback()
{
    repaint();
}

const Vyrn::Wavetable* VyrnWavetableViz::getShownTable() const noexcept
{
    if (bank == nullptr)
        return nullptr;

    const int index = (int) (Vyrn::readRawValue (tableValue, 0.0f) + 0.5f);
    if (index < 0 || index >= bank->size())
        return nullptr;

    const auto* table = bank->get (index);
    if (table == nullptr || table->numLevels <= 0 || table->numFrames == 0 || ! table->hasLevels())
        return nullptr;
    return table;
}

void VyrnWavetableViz::paint (juce::Graphics& g)
{
    if (const auto* table = getShownTable())
        drawFrames (g, *table, Vyrn::readRawValue (positionValue, 0.0f) * 0.01f, (float) getWidth(), (float) getHeight());
}

void VyrnWavetableViz::drawFrames (juce::Graphics& g, const Vyrn::Wavetable& table, float position,
                                   float width, float height)
{
    if (table.numLevels <= 0 || table.numFrames <= 0 || ! table.hasLevels())
        return;

    const float pos = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
    const int numFrames = table.numFrames;
    const int last = numFrames - 1;
    // The frame at the position is always one of the table's, so even a single frame is the
    // current row, drawn in front.
    const int centre = juce::jlimit (0, last, (int) ((float) last * pos));

    // False perspective in a depth unit: the front row's wave swings 0.3 units each way, the rows
    // rise 0.77 units to the farthest, whose wave is 0.45 times as high. From the top of the
    // farthest wave to the bottom of the front one that is 1.205 units, fitted into the view
    // inside a margin that keeps every stroke a pixel clear of the edges.
    const float areaWidth = juce::jmax (width - 2.0f * strokeMargin, 0.0f);
    const float unit = juce::jmax (height - 2.0f * strokeMargin, 0.0f) / 1.205f;
    const float frontAmplitude = 0.3f * unit;
    const float farY = strokeMargin + 0.45f * frontAmplitude;
    const float baseY = farY + 0.77f * unit;

    for (int k = rowsEachSide; k >= -rowsEachSide; --k)
    {
        const int frame = centre + k;
        if (frame < 0 || frame > last)
            continue;

        const float distance = (float) std::abs (k) / (float) rowsEachSide;
        const float scale = 1.0f - distance * 0.55f;
        const float rowY = baseY + (farY - baseY) * distance;
        const float rowWidth = scale * areaWidth;
        const float rowX = width * 0.5f - rowWidth * 0.5f;
        const float amplitude = scale * frontAmplitude;
        const float framePosition = numFrames > 1 ? (float) frame / (float) last : 0.0f;

        juce::Path row;
        for (int j = 0; j < pointsPerRow; ++j)
        {
            const float phase = (float) j / (float) (pointsPerRow - 1);
            const float s = juce::jlimit (-1.0f, 1.0f, table.getSample (framePosition, phase, 0.0f));
            const float x = phase * rowWidth + rowX;
            const float y = rowY - s * amplitude;
            if (j == 0)
                row.startNewSubPath (x, y);
            else
                row.lineTo (x, y);
        }

        const bool current = k == 0;
        g.setColour (current ? juce::Colours::white
                             : juce::Colours::white.withAlpha (juce::jmax (1.0f - distance * 0.85f, 0.25f)));
        g.strokePath (row, juce::PathStrokeType (current ? frontThickness : 0.9f, juce::PathStrokeType::curved));
    }
}
