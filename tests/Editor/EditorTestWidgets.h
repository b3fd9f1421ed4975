#pragma once

#include "EditorTestAccess.h"
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace vyrn::test
{
// A processor with an editor on it; the editor goes first.
struct EditorFixture : ProcessorFixture
{
    std::unique_ptr<VYRNAudioProcessorEditor> editor = std::make_unique<VYRNAudioProcessorEditor> (*processor);
    EditorTestAccess access { *editor };
};

using ComponentMatcher = std::function<bool (juce::Component&)>;

inline juce::String tooltipOf (juce::Component& component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        return client->getTooltip();
    return {};
}

// Widgets of class W, with a given component ID (several widgets share one).
template <typename W>
ComponentMatcher withID (const juce::String& id)
{
    return [id] (juce::Component& c) { return dynamic_cast<W*> (&c) != nullptr && c.getComponentID() == id; };
}

// Widgets of class W, with a given tooltip.
template <typename W>
ComponentMatcher withTooltip (const juce::String& tooltip)
{
    return [tooltip] (juce::Component& c) { return dynamic_cast<W*> (&c) != nullptr && tooltipOf (c) == tooltip; };
}

template <typename W>
ComponentMatcher ofType()
{
    return [] (juce::Component& c) { return dynamic_cast<W*> (&c) != nullptr; };
}

// The direct children of parent that match, found by walking the children.
inline std::vector<juce::Component*> findChildren (juce::Component& parent, const ComponentMatcher& matches)
{
    std::vector<juce::Component*> found;
    for (auto* child : parent.getChildren())
        if (matches (*child))
            found.push_back (child);
    return found;
}

inline std::vector<juce::Rectangle<int>> sortedBounds (const std::vector<juce::Component*>& components)
{
    std::vector<juce::Rectangle<int>> bounds;
    for (auto* c : components)
        bounds.push_back (c->getBounds());
    std::sort (bounds.begin(), bounds.end(), [] (auto a, auto b)
    {
        return std::make_tuple (a.getX(), a.getY(), a.getWidth(), a.getHeight()) < std::make_tuple (b.getX(), b.getY(), b.getWidth(), b.getHeight());
    });
    return bounds;
}

// The timers of the editor's widgets, the tooltip window's aside.
inline std::vector<juce::Timer*> widgetTimers (juce::Component& editor)
{
    std::vector<juce::Timer*> timers;
    for (auto* child : editor.getChildren())
        if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
            timers.push_back (timer);
    return timers;
}

// Runs every widget timer once, as the message loop would.
inline void tickAllTimers (juce::Component& editor)
{
    for (auto* timer : widgetTimers (editor))
        timer->timerCallback();
}
}
