/*
 * Keeps controller-to-parameter bindings in two views: a 128-slot atomic array that the audio
 * thread reads, and a map by parameter ID that the message thread edits. It also carries learns
 * between the two threads. armLearning sets a parameter index that the audio thread takes once.
 * The audio thread posts the controller back in one packed word, and a timer on the message thread
 * unpacks it and binds it through assign. assign and removeMapping write the bindings to the
 * settings file unless a restore is running.
 */
#include "MidiLearnManager.h"

#include "ParameterLayout.h"
#include "SettingsFileOptions.h"

#include <iterator>

namespace Vyrn
{
namespace
{
constexpr const char* settingsKey = "midi_learn_mappings";
const juce::Identifier rootType ("MIDI_LEARN");
const juce::Identifier mapType ("Map");
const juce::Identifier paramProperty ("param");
const juce::Identifier ccProperty ("cc");

// Armed for an ID that names no parameter: the next controller disarms
// learning and binds nothing.
constexpr int noParameter = numParameters;

// Linear search of the table by ID; an unknown ID gives noParameter (144), which parameterIDAt
// turns back into an empty ID.
int parameterIndexOf (const juce::String& paramID)
{
    const auto& specs = parameterSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
        if (paramID == specs[i].id)
            return (int) i;
    return noParameter;
}

// Any index outside 0..143 gives an empty ID, which assign rejects, so a learn armed for an
// unknown ID binds nothing.
juce::String parameterIDAt (int index)
{
    return juce::isPositiveAndBelow (index, numParameters) ? juce::String (parameterSpecs()[(size_t) index].id)
                                                           : juce::String();
}
}

MidiLearnManager::MidiLearnManager()
{
    // Sets all 128 slots to null, so every controller starts unbound before the audio thread reads
    // any.
    clearMappings();
}

// A learn still waiting here is dropped with the manager: the timer stops first,
// so nothing reaches a destroyed manager.
MidiLearnManager::~MidiLearnManager()
{
    stopTimer();
}

void MidiLearnManager::clearMappings()
{
    // Release stores pair with the acquire loads in parameterForController; nothing is saved from
    // here.
    for (auto& slot : ccToParameter)
        slot.store (nullptr, std::memory_order_release);
    parameterToCc.clear();
}

void MidiLearnManager::assign (int cc, const juce::String& paramID)
{
    if (apvts == nullptr || ! isLearnableController (cc) || paramID.isEmpty())
        return;

    auto* parameter = apvts->getParameter (paramID);
    if (parameter == nullptr)
        return;

    // Frees the controller this parameter held, so a parameter keeps at most one. Example: with A
    // on 7 and B on 9, assign (9, A) empties slot 7, drops B's entry, and leaves only A on 9.
    removeMapping (paramID);

    auto& slot = ccToParameter[(size_t) cc];
    // The parameter that held this controller loses its map entry; it is found by comparing each
    // entry's parameter, since the slot holds no ID.
    if (auto* previous = slot.load (std::memory_order_relaxed))
    {
        for (auto it = parameterToCc.begin(); it != parameterToCc.end();)
            it = apvts->getParameter (it->first) == previous ? parameterToCc.erase (it) : std::next (it);
    }

    slot.store (parameter, std::memory_order_release);
    parameterToCc[paramID] = cc;

    // Skipped while fromValueTree restores, so restoring n bindings doesn't write the file n
    // times.
    if (! restoring)
        saveToSettings();
}

void MidiLearnManager::removeMapping (const juce::String& paramID)
{
    const auto entry = parameterToCc.find (paramID);
    if (entry == parameterToCc.end())
        return;

    ccToParameter[(size_t) entry->second].store (nullptr, std::memory_order_release);
    parameterToCc.erase (entry);

    if (! restoring)
        saveToSettings();
}

juce::ValueTree MidiLearnManager::toValueTree() const
{
    juce::ValueTree tree (rootType);
    for (const auto& [paramID, cc] : parameterToCc)
        tree.appendChild (juce::ValueTree (mapType, { { paramProperty, paramID }, { ccProperty, cc } }), nullptr);
    return tree;
}

void MidiLearnManager::fromValueTree (const juce::ValueTree& tree)
{
    // Cleared first, so a tree that isn't valid or isn't MIDI_LEARN leaves no bindings. Nothing
    // here saves or calls onMappingsChanged.
    clearMappings();

    if (! tree.isValid() || ! tree.hasType (rootType))
        return;

    restoring = true;
    for (const auto& child : tree)
        if (child.hasType (mapType))
            assign ((int) child.getProperty (ccProperty), child.getProperty (paramProperty).toString());
    restoring = false;
}

void MidiLearnManager::loadFromSettings()
{
    juce::ApplicationProperties settings;
    settings.setStorageParameters (getSettingsFileOptions());
    const auto text = settings.getUserSettings()->getValue (settingsKey);

    // No stored text clears every binding; text that doesn't parse as XML leaves the current
    // bindings as they are.
    if (text.isEmpty())
        fromValueTree ({});
    else if (const auto xml = juce::parseXML (text))
        fromValueTree (juce::ValueTree::fromXml (*xml));
}

void MidiLearnManager::saveToSettings() const
{
    // Over a settings file that could not be read, the bindings last for this session only.
    const auto xml = toValueTree().createXml();
    saveSetting (settingsKey, xml != nullptr ? xml->toString() : juce::String());
}

void MidiLearnManager::armLearning (const juce::String& paramID)
{
    // A learn that has ended but isn't bound yet is bound first, so learns complete in order.
    completePendingLearn();

    // The count rises only when arming from idle. Re-arming replaces the target of a learn already
    // counted, which still ends in one posted completion.
    if (learnTarget.exchange (parameterIndexOf (paramID)) < 0)
        ++learnsArmed;

    if (! isTimerRunning())
        startTimer (completionPollMilliseconds);
}

void MidiLearnManager::completeLearn (int cc, const juce::String& paramID)
{
    assign (cc, paramID);
    // Called even when assign bound nothing, as for a learn armed with an unknown ID.
    if (onMappingsChanged)
        onMappingsChanged();
}

void MidiLearnManager::postLearnCompletion (int parameterIndex, int cc) noexcept
{
    // The word is stored before the count rises, so a timer that sees the count with acquire also
    // sees the word.
    pendingCompletion.store (packCompletion (parameterIndex, cc), std::memory_order_release);
    completionsPosted.fetch_add (1, std::memory_order_release);
}

void MidiLearnManager::completePendingLearn()
{
    // The exchange empties the slot, so each posted word is bound once. Example: packCompletion
    // (5, 74) is 0x8000054A; its low byte gives controller 74 and bits 8..23 give index 5. The
    // marker bit keeps index 0 on controller 0 apart from none.
    const auto packed = pendingCompletion.exchange (noCompletion, std::memory_order_acquire);
    if (packed != noCompletion)
        completeLearn ((int) (packed & 0xffu), parameterIDAt ((int) ((packed >> 8) & 0xffffu)));
}

void MidiLearnManager::timerCallback()
{
    // Read before collecting: every completion counted here is already published.
    const auto posted = completionsPosted.load (std::memory_order_acquire);
    completePendingLearn();

    // While fewer learns have been posted than armed, one is still open and the timer keeps
    // polling.
    if (posted == learnsArmed)
        stopTimer();
}
}
