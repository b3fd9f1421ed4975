#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

namespace Vyrn
{
// Index of each parameter in host order; the enumerators carry the IDs' own names.
enum class ParamIndex : int
{
   #define VYRN_PARAM_ENUM(id, ...) id,
    VYRN_PARAMETER_TABLE (VYRN_PARAM_ENUM)
   #undef VYRN_PARAM_ENUM
};

inline constexpr int numParameters = 144;
inline constexpr int numModSlots = 8;

namespace ParamIDs
{
   #define VYRN_PARAM_ID(id, ...) inline constexpr const char* id = #id;
    VYRN_PARAMETER_TABLE (VYRN_PARAM_ID)
   #undef VYRN_PARAM_ID

    // Slot numbers run from 1 to 8, written without leading zeros.
    juce::String modSlotSource (int slot);
    juce::String modSlotDest (int slot);
    juce::String modSlotAmount (int slot);
}

// Host-order index of a mod slot's three parameters (slot 1..8).
constexpr ParamIndex modSlotSourceIndex (int slot) { return ParamIndex (int (ParamIndex::modslot1_source) + 3 * (slot - 1)); }
constexpr ParamIndex modSlotDestIndex (int slot)   { return ParamIndex (int (ParamIndex::modslot1_dest) + 3 * (slot - 1)); }
constexpr ParamIndex modSlotAmountIndex (int slot) { return ParamIndex (int (ParamIndex::modslot1_amount) + 3 * (slot - 1)); }
}
