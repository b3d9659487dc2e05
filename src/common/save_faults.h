#pragma once
// Faults of the save file as the player reads them: a damaged save moved
// aside, a save lost with its backup, a save that did not reach the disk.
// Each is told once, on whatever screen first asks.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/storage/save_store.h"

namespace common {

std::string_view saveFaultText(qv::SaveFault::Kind kind);

// The texts of the faults the run's save store met since the last call,
// oldest first; empty without a store. Costs nothing while there are none.
std::vector<std::string> takeSaveFaultTexts(const qv::Component& c);

}  // namespace common
