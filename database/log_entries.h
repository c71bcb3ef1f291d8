// The brewing log entries of one recipe as plain data, for the reports that list them after the
// recipe (the recipe report and the formulator's report).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace diduv {

// One log entry of ZYMSLOG: its dates as date texts, the measured gravities, the batch's
// bitterness and the lines of its notes (TXT_LOG).
struct RecipeLogEntry {
  int32_t id = 0;       // ID_LOG
  std::string started;  // DTE_ST as the buffer holds it, "MM/DD/CCYY" in the country's form
  std::string bottled;  // DTE_END
  double sg = 0;        // ST_GRAV
  double fg = 0;        // END_GRAV
  double ibu = 0;       // QTY_HOP_IB
  std::vector<std::string> notes;

  bool operator==(const RecipeLogEntry&) const = default;
};

// The log entries of recipe in RCPLID order (the newest start date first), the records marked
// deleted left out; none for recipe 0 (the placeholder) or a recipe without entries. Selects work
// area 2 with RCPLID controlling and moves its record pointer.
std::vector<RecipeLogEntry> LogEntriesOfRecipe(int32_t recipe);

}  // namespace diduv
