// The database session: everything the database layer keeps between calls for the data
// directory in use, as one object. app/ makes one for the run and installs it; every test's reset
// makes a new one (testing/program_state.h). The named operations of database/ and interchange/
// reach the installed session through CurrentSession() (the short accessors Recipe(),
// CategoryList(), SortOrder(), DataDirectory(), ... are its members); the windows are handed it by
// their ShellServices (ShellServices::Session()).
//
// State and invariants:
//   1. The engine's work areas bind the record buffers of the installed session when the tables
//      are opened (OpenDatabase), so a session is replaced or destroyed only with every table
//      closed.
//   2. RecipeList holds the lines of the recipe filter's run while recipe_filter is set; the other
//      lists are as their builders or their users left them (lists.h).
//   3. The settings are written at the end only when they have been read (Settings::read()).
//
// What stays process-wide besides (the engine's work areas and switches, the error state, the
// country, the message-box handler, ...) is registered in base/process_wide.h.
#pragma once

#include <string>
#include <vector>

#include "brewing/figure_methods.h"
#include "database/data_lock.h"
#include "database/lists.h"
#include "database/preferences.h"
#include "database/recipe_filter.h"
#include "database/records.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "storage/engine.h"

namespace diduv {

class DatabaseSession {
 public:
  DatabaseSession() = default;
  DatabaseSession(const DatabaseSession&) = delete;
  DatabaseSession& operator=(const DatabaseSession&) = delete;

  // The directory of the tables, the settings file and the seed files, with its trailing "/"
  // ("" until SetDataDirectory), and the lock that keeps a second copy of the program away.
  std::string data_directory;
  DataDirectoryLock data_lock;

  Settings settings;
  // The preferences file DIDUV.INI as read at start (preferences.h).
  Preferences preferences;
  // The methods the bitterness and colour figures are worked out by (brewing/figure_methods.h):
  // the brewer's choice, or what a command's options say for its run.
  FigureMethods figure_methods;

  // The one buffer per table that every window reads and fills after selecting its work area.
  RecipeRecord recipe;
  LogRecord log_entry;
  HopAdditionRecord hop_addition;
  TastingRecord tasting;
  MaltRecord malt;
  StyleRecord style;

  // The six lists (lists.h), with the capacities they start with.
  SortedTextList category_list{10, 5};
  SortedTextList method_list{10, 5};
  SortedTextList hop_name_list{10, 5};
  SortedTextList recipe_list{5, 5};
  LogItemList log_list{5, 5};
  TastingItemList tasting_list{2, 2};

  // BuildRecipeList's continue flag, which a cancelled filter run clears.
  bool go_on = true;
  // The recipe filter's record test while a filter is active (SetRecipeFilter), the recipe fields
  // it reads (empty: all of them), and the criteria it was made from (ActiveRecipeFilter).
  RecordPredicate recipe_filter;
  std::vector<std::string> recipe_filter_fields;
  RecipeFilter active_recipe_filter;

  // What the layer asks of the screen (screen_seams.h): null and empty until the shell installs
  // its own.
  StatusSeam* upgrade_status = nullptr;
  BusyCursorHandler busy_cursor;
};

// The installed session.
// REQUIRES: a session is installed; without one the process ends with a message saying so.
DatabaseSession& CurrentSession();

// Installs session (null: none) and returns the one installed before. The caller keeps the
// session alive while it is installed.
DatabaseSession* InstallSession(DatabaseSession* session);

}  // namespace diduv
