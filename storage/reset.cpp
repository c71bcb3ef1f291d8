// The storage layer's reset (see reset.h).
#include "storage/reset.h"

#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/msgbox.h"

namespace diduv {

// Closes the areas before InitEngine resets the engine, then gives each remaining setting its
// start value; null restores the default clock, reporter or boxes.
void ResetStorageState() {
  CloseAllAreas();
  InitEngine(nullptr);
  ClearError();
  SetErrorReporter(nullptr);
  SetHaltOnError(true);
  SetCountryCode(1);
  SetClock(nullptr);
  SetCentury(false);
  SetStartCentury(0);
  SetMsgBoxHandler(nullptr);
}

}  // namespace diduv
