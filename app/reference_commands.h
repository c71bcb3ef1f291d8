// The main window's servers of the reference-list commands: 131 "&Hop Maintenance...", 133 "&Malt
// Maintenance..." and 134 "&AHA Style Maintenance..." open their maintenance dialogs.
#pragma once

namespace diduv {

class ZivuMainWindow;

void ServeHopMaintenance(ZivuMainWindow& window, int command);
void ServeMaltMaintenance(ZivuMainWindow& window, int command);
void ServeStyleMaintenance(ZivuMainWindow& window, int command);

}  // namespace diduv
