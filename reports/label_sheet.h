// Bottle labels: four centred lines per label (the recipe, the bottling day, the batch with its
// gravities, the alcohol), the text the brewer edits before printing, the proposed number of
// labels, and the sheet printed one label after the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/tasting_store.h"

namespace diduv {

inline constexpr size_t kLabelLineCount = 4;
inline constexpr size_t kLabelLineLength = 34;
inline constexpr int kLabelCenterWidth = 33;
inline constexpr int kMaxLabels = 99;

using LabelLines = std::array<std::string, kLabelLineCount>;

// The default lines of a label from the entry's records, each CenterText(..., 33):
//   the recipe name (cut to 33; empty when the recipe is gone)
//   "Bottled on " + DTE_END
//   "Batch " + the entry number + 3 blanks, "SG " + StrReal(SG, 5, 3) when SG > 0, " FG " +
//   StrReal(FG, 5, 3) when FG > 0, cut to 34
//   StrReal(alcohol, 3, 1) + "% alc" when both gravities are above 0, else empty
LabelLines DefaultLabelLines(const LogPrintRecords& records);

// The lines joined by CR LF, as the label dialog shows them.
std::string LabelText(const LabelLines& lines);

// The label text split into its lines at CR (the character after a CR skipped), each kept to
// its first 34 characters. more_lines is set when the text has more than four lines (they do not
// fit a label and are left out).
struct SplitLabel {
  LabelLines lines;
  bool more_lines = false;
};
SplitLabel SplitLabelText(std::string_view text);

// The number of labels proposed for a batch (ProposedLabelCount), held within 0 to 99; reason
// says why when it had to be held ("" otherwise).
struct LabelCountProposal {
  int count = 0;
  std::string reason;
};
LabelCountProposal ProposeLabels(double quantity, std::string_view unit);

// Prints count labels of lines, each followed by two empty lines, on the printer named device
// (job "PLabels" titled "Labels - " and recipe_name, margins (0, 0, 0)). False, with nothing
// printed, when the printer could not be opened.
bool PrintLabelSheet(const LabelLines& lines, int count, std::string_view device,
                     std::string_view recipe_name);

}  // namespace diduv
