// The list lines of the reference malts and styles (see list_lines.h).
#include "brewing/list_lines.h"

#include "storage/text.h"

namespace diduv {

namespace {

// The name fields of the malt and style tables hold 25 characters; a buffer read from the table
// comes back padded to them, one filled by the program may not be.
constexpr int kNameWidth = 25;

}  // namespace

std::string MaltListLine(const MaltRecord& malt) {
  return PadRight(malt.NAM_MALT.str(), kNameWidth) + "\t" + StrReal(malt.QTY_OG, 5, 3) + "\t" +
         StrReal(malt.QTY_LOV, 5, 1) + "\t" + std::string(1, LogicalChar(malt.SWT_MASH));
}

std::string StyleListLine(const StyleRecord& style) {
  return PadRight(style.NAM_STYLE.str(), kNameWidth) + "\t" + StrReal(style.MIN_GRAV, 5, 3) + "-" +
         StrReal(style.MAX_GRAV, 5, 3) + "\t" + StrReal(style.MIN_ALC, 4, 1) + "-" +
         StrReal(style.MAX_ALC, 4, 1) + "\t" + StrInt(style.MIN_IBU, 3) + "-" +
         TrimLeft(StrInt(style.MAX_IBU, 3)) + "\t" + StrReal(style.MIN_SRM, 5, 1) + "-" +
         StrReal(style.MAX_SRM, 5, 1);
}

}  // namespace diduv
