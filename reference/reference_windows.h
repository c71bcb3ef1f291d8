// The reference lists' folder as the frame knows it: the commands of the three maintenance
// dialogs (hops, malts and sugars, beer styles) with their ids, its help contexts, and the one
// function that registers them with the frame.
#pragma once

#include <cstdint>

#include "shell/command_ids.h"
#include "shell/window_registry.h"

namespace diduv {

// Hop and Malt Maintenance: kCmHopMaintenance, kCmMaltMaintenance (shell/command_ids.h).
inline constexpr int kCmStyleMaintenance = 134;

inline constexpr int32_t kHelpMaltMaintenance = 13;   // malt maintenance
inline constexpr int32_t kHelpStyleMaintenance = 14;  // style maintenance

// Registers the folder's rows of the command table and its help contexts.
void RegisterReferenceWindows(WindowRegistry& registry);

}  // namespace diduv
