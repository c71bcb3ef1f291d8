// The window folders of the program, as the main window registers them: one call per folder.
// Adding a window is its folder plus, for a new folder, one line here.
#pragma once

#include "shell/window_registry.h"

namespace diduv {

// Registers every window folder's child makers, commands and help contexts.
void RegisterWindows(WindowRegistry& registry);

}  // namespace diduv
