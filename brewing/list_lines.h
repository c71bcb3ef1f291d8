// The list lines of the reference malts and styles: what the malt and style lists of the
// maintenance dialogs and of the formulator show for one record. Columns are separated by TAB
// characters; the first column, the name as the table holds it, is what the program looks up
// again.
//
//   malt   NAM_MALT (25) TAB OG TAB Lovibond TAB Y/N          "Pale 2-Row   ...\t1.037\t  1.8\tY"
//   style  NAM_STYLE (25) TAB OG range TAB alcohol range TAB IBU range TAB SRM range
//                                        "English Pale Ale ...\t1.044-1.056\t 4.5- 5.5\t 20-40\t  5.0- 14.0"
#pragma once

#include <string>

#include "database/records.h"

namespace diduv {

// NAM_MALT padded to its 25 characters + TAB + StrReal(QTY_OG, 5, 3) + TAB + StrReal(QTY_LOV, 5, 1)
// + TAB + LogicalChar(SWT_MASH).
std::string MaltListLine(const MaltRecord& malt);

// NAM_STYLE padded to its 25 characters + TAB + StrReal(MIN_GRAV, 5, 3) + "-" +
// StrReal(MAX_GRAV, 5, 3) + TAB + StrReal(MIN_ALC, 4, 1) + "-" + StrReal(MAX_ALC, 4, 1) + TAB +
// StrInt(MIN_IBU, 3) + "-" + TrimLeft(StrInt(MAX_IBU, 3)) + TAB + StrReal(MIN_SRM, 5, 1) + "-" +
// StrReal(MAX_SRM, 5, 1).
std::string StyleListLine(const StyleRecord& style);

}  // namespace diduv
