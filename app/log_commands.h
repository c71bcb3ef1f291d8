// The main window's servers of the brewing log's commands: Open Log (107) with the recipe of the
// active recipe or formulator window, and the hop IBU preferences (137).
#pragma once

namespace diduv {

class ZivuMainWindow;

// Open Log: the recipe number of the active child window when it is a recipe or formulator
// window that is not minimised, else 0, handed to OpenLog (log/log_selection.h).
void ServeOpenLog(ZivuMainWindow& window, int command);
// Set Hop IBU Preferences: dialog 125.
void ServeIbuPreferences(ZivuMainWindow& window, int command);

}  // namespace diduv
