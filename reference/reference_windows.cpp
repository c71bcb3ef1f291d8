// The reference lists' registration with the frame (see reference_windows.h).
#include "reference/reference_windows.h"

#include "reference/reference_maintenance.h"
#include "shell/services.h"

namespace diduv {

// Puts the three maintenance dialogs in consecutive rows of the Options menu, a separator before
// the first, and ties each command to the function that runs its dialog.
void RegisterReferenceWindows(WindowRegistry& registry) {
  registry.AddCommand(Command(kCmHopMaintenance, kOptionsMenu, 60, "&Hop Maintenance...")
                          .SeparatorBefore()
                          .Serve(ServeWith(HopMaintenance)));
  registry.AddCommand(Command(kCmMaltMaintenance, kOptionsMenu, 61, "&Malt Maintenance...")
                          .Serve(ServeWith(MaltMaintenance)));
  registry.AddCommand(Command(kCmStyleMaintenance, kOptionsMenu, 62, "&AHA Style Maintenance...")
                          .Serve(ServeWith(StyleMaintenance)));

  // Ids that the malt and style dialogs set while open; the hop dialog registers none.
  registry.AddHelpContext(kHelpMaltMaintenance, "malt maintenance");
  registry.AddHelpContext(kHelpStyleMaintenance, "style maintenance");
}

}  // namespace diduv
