// The reference-list commands (see reference_commands.h).
#include "app/reference_commands.h"

#include "app/main_window.h"
#include "reference/reference_maintenance.h"

namespace diduv {

// Adapts the three maintenance dialogs to the command table's signature; the command number is
// dropped because each server has one dialog.
void ServeHopMaintenance(ZivuMainWindow& window, int) { HopMaintenance(window); }
void ServeMaltMaintenance(ZivuMainWindow& window, int) { MaltMaintenance(window); }
void ServeStyleMaintenance(ZivuMainWindow& window, int) { StyleMaintenance(window); }

}  // namespace diduv
