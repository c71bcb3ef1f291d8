// Packing the database (see maintenance.h).
#include "database/maintenance.h"

#include "database/tables.h"
#include "storage/engine.h"

namespace diduv {

namespace {

struct PackStep {
  int area;
  const char* text;
};
constexpr PackStep kPackSteps[] = {
    {1, "Packing Recipes..."},     {2, "Packing Log entries..."},
    {3, "Packing Hop values..."},  {4, "Packing Taste Note values..."},
    {5, "Packing Malt values..."}, {6, "Packing AHA Style values..."},
};

}  // namespace

void PackDatabase(const PackProgress& progress) {
  SetCommitOnWrite(false);
  SetIndexCommit(false);
  for (const PackStep& step : kPackSteps) {
    if (progress) progress(step.text);
    if (!AreaInUse(step.area)) continue;
    Select(step.area);
    // A table of one record holds only its placeholder: nothing to remove.
    // The indexes rebuilt at its end read only their keys' fields of each record.
    if (RecCount() > 1) {
      ConvertOnlyFields(IndexKeyFields(step.area));
      Pack();
      ConvertAllFields();
    }
  }
  SetCommitOnWrite(true);
  SetIndexCommit(true);
}

}  // namespace diduv
