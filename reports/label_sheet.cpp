// Bottle labels (see label_sheet.h).
#include "reports/label_sheet.h"

#include "brewing/gravity.h"
#include "brewing/labels.h"
#include "brewing/units.h"
#include "printing/print_job.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The size test matters because resize would lengthen a shorter text with null characters.
std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

// Lines start out empty, so a line whose condition fails needs no assignment.
LabelLines DefaultLabelLines(const LogPrintRecords& r) {
  LabelLines lines;
  // Trim before cutting and centring: the name comes padded with blanks, which would otherwise
  // count as text and push a short name to the left.
  lines[0] = CenterText(Cut(TrimRight(r.recipe_name), kLabelCenterWidth), kLabelCenterWidth);
  lines[1] = CenterText("Bottled on " + r.date_bottled, kLabelCenterWidth);
  std::string batch = "Batch " + TrimLeft(StrInt(r.id_log, 5)) + "   ";
  if (r.starting_gravity > 0) batch += "SG " + StrReal(r.starting_gravity, 5, 3);
  if (r.finishing_gravity > 0) batch += " FG " + StrReal(r.finishing_gravity, 5, 3);
  lines[2] = CenterText(Cut(batch, kLabelLineLength), kLabelCenterWidth);
  // Alcohol needs both gravities, while the batch line above shows whichever one is known.
  if (r.starting_gravity > 0 && r.finishing_gravity > 0) {
    lines[3] =
        CenterText(StrReal(AlcoholPercent(r.starting_gravity, r.finishing_gravity), 3, 1) + "% alc",
                   kLabelCenterWidth);
  }
  return lines;
}

// No line break follows the fourth line, so SplitLabelText gives the same four lines back as long
// as none is over 34 characters or holds a CR.
std::string LabelText(const LabelLines& lines) {
  return lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3];
}

SplitLabel SplitLabelText(std::string_view text) {
  SplitLabel split;
  size_t line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ++line;
      ++i;  // the LF after the CR
      // Leaving here also keeps line from indexing past the four entries. A text that merely ends
      // with a fourth CR LF has i on its last character, so more_lines stays false.
      if (line >= kLabelLineCount) {
        // Anything after the fourth line break is more than a label holds.
        if (i + 1 < text.size()) split.more_lines = true;
        break;
      }
      continue;
    }
    // Characters past the 34th are dropped without setting more_lines.
    if (split.lines[line].size() < kLabelLineLength) split.lines[line].push_back(text[i]);
  }
  return split;
}

// A negative count from ProposedLabelCount is the sign of too small a batch and becomes 0 with a
// reason; exactly 99 passes unchanged with none.
LabelCountProposal ProposeLabels(double quantity, std::string_view unit) {
  const int32_t n = ProposedLabelCount(quantity, unit);
  LabelCountProposal proposal;
  if (n < 0) {
    proposal.count = 0;
    proposal.reason = "a batch under half a gallon";
  } else if (n > kMaxLabels) {
    proposal.count = kMaxLabels;
    proposal.reason = "more than 99 bottles";
  } else {
    proposal.count = n;
  }
  return proposal;
}

bool PrintLabelSheet(const LabelLines& lines, int count, std::string_view device,
                     std::string_view recipe_name) {
  if (!PrinterBegin(kJobLabels, device, DocumentTitle("Labels", recipe_name))) return false;
  PrinterSetMargins(0, 0, 0);
  // Each label takes six lines, so the next begins at a fixed distance; empty label lines are
  // printed too, to keep it. A count of 0 still makes a document, without lines.
  for (int n = 0; n < count; ++n) {
    for (const std::string& line : lines) PrinterWriteLine(line);
    PrinterWriteLine("");
    PrinterWriteLine("");
  }
  PrinterEnd();
  return true;
}

}  // namespace diduv
