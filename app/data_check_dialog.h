// Check Data, the frame's dialog of the data as a whole: the lines of the data check
// (database/data_check.h) in a plain-text window, with a Repair button that backs the data up and
// mends what is mechanical, then shows what it did.
#pragma once

#include <functional>
#include <optional>

#include "database/data_check.h"

namespace diduv {

class ShellServices;

// Mends the data (the caller closes what must be closed first) and returns what it did; nothing
// when it did not go ahead (the user kept a window open).
using DataRepair = std::function<std::optional<RepairResult>()>;

// Shows check's lines modally. Repair is enabled while something can be mended; it asks before
// going on, then shows the repair's lines (RepairResult::Lines) in place of the check's.
void DataCheckDialog(ShellServices& shell, const DataCheckResult& check, const DataRepair& repair);

}  // namespace diduv
