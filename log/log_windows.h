// The brewing log's folder as the frame knows it: the kind of its child window (the log window),
// its commands with their ids (Open Log, the IBU preferences, the preferences of the figures'
// methods, and the log window's Tools commands), its help contexts, and the one function that
// registers them all with the frame.
#pragma once

#include <cstdint>

#include "shell/window_registry.h"

namespace diduv {

// The log window: the stored entry log_id, or a new entry for the recipe recipe_id when log_id
// is 0.
inline constexpr ChildKind kLogWindowKind{"log window"};

// The folder's commands (Open Log, which other windows ask for too, is in shell/command_ids.h).
inline constexpr int kCmIbuPreferences = 137;
inline constexpr int kCmPreferences = 143;
inline constexpr int kCmHopIbuCalculator = 117;
inline constexpr int kCmJudgeLog = 132;
inline constexpr int kCmPrintLabels = 118;

// The folder's help contexts.
inline constexpr int32_t kHelpLogWindow = 3;        // a log window is active
inline constexpr int32_t kHelpIbuCalculator = 4;    // the hop IBU calculator
inline constexpr int32_t kHelpJudging = 10;         // the judging dialog
inline constexpr int32_t kHelpIbuPreferences = 15;  // the hop IBU preferences
inline constexpr int32_t kHelpPreferences = 16;     // the preferences of the figures' methods

// Registers the folder's child maker, its rows of the command table and its help contexts.
void RegisterLogWindows(WindowRegistry& registry);

}  // namespace diduv
