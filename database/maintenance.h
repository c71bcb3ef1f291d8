// Packing the database: every table rewritten without the records marked deleted, its memos and
// indexes rebuilt with it.
#pragma once

#include <functional>
#include <string_view>

namespace diduv {

// Called before each table is packed with the step's text ("Packing Recipes...").
using PackProgress = std::function<void(std::string_view step)>;

// Packs the six tables in work-area order, each that is open and holds more than its placeholder
// record. The commit switches are off for the run (one commit per table at its end of the pack)
// and on again afterwards. Failures are the engine's (ErrorCode, the reporter).
void PackDatabase(const PackProgress& progress = nullptr);

}  // namespace diduv
