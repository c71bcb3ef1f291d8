// The malt and style list lines (see list_lines.h).
#include "brewing/list_lines.h"

#include "storage/text.h"

namespace diduv {

namespace {

// The name column: the name as the table's field holds it.
std::string NameColumn(std::string_view name) {
  return PadRight(name.substr(0, kListNameWidth), kListNameWidth);
}

}  // namespace

std::string MaltListLine(std::string_view name, double gravity, double lovibond, bool mash) {
  return NameColumn(name) + '\t' + StrReal(gravity, 5, 3) + '\t' + StrReal(lovibond, 5, 1) + '\t' +
         LogicalChar(mash);
}

std::string StyleListLine(std::string_view name, const StyleRanges& r) {
  return NameColumn(name) + '\t' + StrReal(r.min_gravity, 5, 3) + '-' +
         StrReal(r.max_gravity, 5, 3) + '\t' + StrReal(r.min_alcohol, 4, 1) + '-' +
         StrReal(r.max_alcohol, 4, 1) + '\t' + StrInt(r.min_ibu, 3) + '-' +
         TrimLeft(StrInt(r.max_ibu, 3)) + '\t' + StrReal(r.min_srm, 5, 1) + '-' +
         StrReal(r.max_srm, 5, 1);
}

}  // namespace diduv
