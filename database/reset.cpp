// The database layer's reset (see reset.h).
#include "database/reset.h"

#include "database/lists.h"
#include "database/preferences.h"
#include "database/records.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "database/tables.h"

namespace diduv {

// Sets values of the installed session back to their starting state; with no session installed,
// CurrentSession() ends the process.
void ResetDatabaseState() {
  SetDataDirectory("");
  ResetSettings();
  ProgramPreferences() = Preferences();
  DisposeLists();
  SetRecipeFilter(nullptr);
  SetContinueFlag(true);
  // Each buffer is assigned in place, not replaced, so references to it stay good.
  Recipe() = RecipeRecord();
  LogEntry() = LogRecord();
  HopAddition() = HopAdditionRecord();
  Tasting() = TastingRecord();
  Malt() = MaltRecord();
  Style() = StyleRecord();
  SetStatusSeam(nullptr);
  SetBusyCursorHandler(nullptr);
}

}  // namespace diduv
