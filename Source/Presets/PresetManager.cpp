/*
 * Builds the factory list once, at construction: an Init entry, the coded programs, then each
 * embedded preset file, each entry holding a function that applies it. Factory loads clear the
 * user preset name, apply the entry and then record its index. User files pass through
 * PresetFile::read and applyState, and only a load that sets a parameter records the file's name.
 * getCurrentPresetName prefers that name and otherwise falls back to the factory index.
 * resetToInit needs captureDefaultState to have run first, since applying the empty default tree
 * sets nothing.
 */
#include "PresetManager.h"

#include "Processor/StoredNumber.h"

#include "EmbeddedResources.h"
#include "FactoryProgram.h"
#include "PresetFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vyrn
{
const juce::String PresetManager::emptyName;

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    buildFactoryPresetList();
}

void PresetManager::buildFactoryPresetList()
{
    // Init sits at index 0, so the index 0 that resetToInit records names it, and the list is
    // never empty.
    factoryPresets.push_back ({ "INIT", "Init", [] (PresetManager& manager) { manager.resetToInit(); } });

    // Each lambda keeps a reference into the list that all() returns, which must outlive the
    // manager.
    for (const auto& program : FactoryProgram::all())
        factoryPresets.push_back ({ program.name, program.category,
                                    [&program] (PresetManager& manager) { program.applyTo (manager); } });

    // Every embedded preset file follows, applied over the current values like a user file.
    for (int i = 0; i < EmbeddedResources::numResources; ++i)
    {
        // The shown name drops the last dot onward: "Warm Keys.vyrpreset" lists as "Warm Keys".
        const juce::String fileName (EmbeddedResources::resourceFileNames[i]);
        if (! fileName.endsWithIgnoreCase (PresetFile::extension))
            continue;

        int size = 0;
        const auto* data = EmbeddedResources::findResource (EmbeddedResources::resourceNames[i], size);
        // The lambda keeps the resource's pointer and size; a resource that is missing or empty
        // gets no entry.
        if (data != nullptr && size > 0)
            factoryPresets.push_back ({ fileName.upToLastOccurrenceOf (".", false, false), "File",
                                        [data, size] (PresetManager& manager) { manager.loadPresetFromMemory (data, size); } });
    }
}

void PresetManager::captureDefaultState()
{
    defaultState = apvts.copyState();
}

void PresetManager::resetToInit()
{
    applyState (defaultState);
    currentUserPresetName.clear();
    currentFactoryIndex = 0;
}

const PresetManager::FactoryPreset* PresetManager::findFactoryPreset (int index) const
{
    // A negative index or one at or past the count gives null.
    return juce::isPositiveAndBelow (index, getNumFactoryPresets()) ? &factoryPresets[(size_t) index] : nullptr;
}

void PresetManager::loadFactoryPreset (int index)
{
    if (const auto* preset = findFactoryPreset (index))
    {
        // Cleared first so that getCurrentPresetName falls back to the factory index, which is
        // recorded only after the apply.
        currentUserPresetName.clear();
        preset->apply (*this);
        currentFactoryIndex = index;
    }
}

void PresetManager::loadPreviousPreset()
{
    const int count = getNumFactoryPresets();
    // Adding count keeps the operand non-negative: with 31 entries, (0 + 31 - 1) % 31 = 30, the
    // last. Init guarantees count is never zero.
    loadFactoryPreset ((currentFactoryIndex + count - 1) % count);
}

void PresetManager::loadNextPreset()
{
    const int count = getNumFactoryPresets();
    // With 31 entries, (30 + 31 + 1) % 31 = 0, wrapping back to Init.
    loadFactoryPreset ((currentFactoryIndex + count + 1) % count);
}

bool PresetManager::setParameterValue (const juce::String& parameterId, float value)
{
    auto* parameter = apvts.getParameter (parameterId);
    if (parameter == nullptr)
        return false;

    // Values come from files: NaN counts as 0 like any other non-number, and infinities
    // go to the nearer end of the range before the range snaps the value.
    const auto& range = parameter->getNormalisableRange();
    // On a 0 to 1 range, NaN becomes 0, +infinity becomes 1 and -infinity becomes 0.
    const float finite = juce::jlimit (range.start, range.end, std::isnan (value) ? 0.0f : value);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (finite));
    return true;
}

bool PresetManager::applyState (const juce::ValueTree& tree)
{
    // Missing or non-numeric text reads as 0. Doubles beyond the float range narrow to
    // its largest finite value, which the parameter's range then clamps.
    constexpr double largest = std::numeric_limits<float>::max();

    bool anySet = false;
    for (const auto& child : tree)
    {
        const auto id = child["id"].toString();
        // The |= evaluates every child, so one unknown ID does not stop later ones from being set.
        if (id.isNotEmpty())
            anySet |= setParameterValue (id, (float) juce::jlimit (-largest, largest, readStoredNumber (child["value"])));
    }
    return anySet;
}

PresetFile::LoadFailure PresetManager::loadPresetFromFile (const juce::File& file)
{
    const auto document = PresetFile::read (file);
    // A read failure is returned as read reported it, and nothing is applied.
    if (document.xml == nullptr)
        return document.failure;

    // Well-formed XML that names no parameter is some other file under a preset's name.
    return applyState (juce::ValueTree::fromXml (*document.xml)) ? PresetFile::LoadFailure::none
                                                                  : PresetFile::LoadFailure::notAPreset;
}

void PresetManager::loadPresetFromMemory (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    // Embedded data meets the same parse limits as files; a failure changes nothing and reports
    // nothing.
    if (const auto document = PresetFile::parse (static_cast<const char*> (data), (size_t) size))
        applyState (juce::ValueTree::fromXml (*document));
}

juce::File PresetManager::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("VYRN Presets");
}

bool PresetManager::compareUserPresetNames (const UserPreset& a, const UserPreset& b)
{
    return a.name.compareIgnoreCase (b.name) < 0;
}

void PresetManager::rescanUserPresets()
{
    userPresets.clear();

    // The list is cleared first, so a missing folder leaves it empty.
    const auto folder = getUserPresetFolder();
    if (! folder.isDirectory())
        return;

    // File names are case-sensitive here: match the extension in any letter case.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (PresetFile::hasPresetExtension (file))
            userPresets.push_back ({ file.getFileNameWithoutExtension(), file });

    // The sort ignores case, so "bass" and "Bass" sort together.
    std::sort (userPresets.begin(), userPresets.end(), compareUserPresetNames);
}

PresetFile::LoadFailure PresetManager::loadUserPresetFile (const juce::File& file)
{
    const auto failure = loadPresetFromFile (file);
    // On failure the previous name stays.
    if (failure == PresetFile::LoadFailure::none)
        currentUserPresetName = file.getFileNameWithoutExtension();
    return failure;
}

bool PresetManager::loadUserPreset (int index)
{
    // An index out of range gives false without touching any state.
    return juce::isPositiveAndBelow (index, (int) userPresets.size())
           && loadUserPresetFile (userPresets[(size_t) index].file) == PresetFile::LoadFailure::none;
}

juce::Result PresetManager::savePresetTo (const juce::File& file)
{
    // The extension is fixed here, so the recorded name matches the file actually written.
    const auto target = PresetFile::withPresetExtension (file);
    const auto written = PresetFile::write (apvts.copyState(), target);
    if (written.failed())
        return written;

    // Only reached after a complete write, so a failed save keeps the old name and list.
    currentUserPresetName = target.getFileNameWithoutExtension();
    rescanUserPresets();
    return written;
}

juce::String PresetManager::getCurrentPresetName() const
{
    if (currentUserPresetName.isNotEmpty())
        return currentUserPresetName;
    return getFactoryPresetName (currentFactoryIndex);
}

const juce::String& PresetManager::getFactoryPresetName (int index) const
{
    const auto* preset = findFactoryPreset (index);
    // The static emptyName lets the returned reference stay valid for an index out of range.
    return preset != nullptr ? preset->name : emptyName;
}

const juce::String& PresetManager::getFactoryPresetCategory (int index) const
{
    const auto* preset = findFactoryPreset (index);
    return preset != nullptr ? preset->category : emptyName;
}
}
