#include "MidiLearnManager.h"

namespace Vyrn
{
MidiLearnManager::MidiLearnManager()
{
    for (auto& slot : ccToParameter)
        slot.store (nullptr);
}

void MidiLearnManager::loadFromSettings() {}

void MidiLearnManager::postLearnCompletion (int, int) {}
}
