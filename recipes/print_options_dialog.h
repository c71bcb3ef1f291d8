// Printing the recipe report from a window: dialog 103 "Print Recipe", where the user picks what
// the report prints, and the print status dialog the window keeps while it prints. The recipe
// window and the formulator both print through these.
#pragma once

#include <QPointer>
#include <string>

#include "reports/recipe_report.h"

class QWidget;

namespace diduv {

class StatusDialog;

// What the check boxes' tooltips say the report prints from the window that asks.
struct PrintOptionTips {
  const char* text;
  const char* statistics;
  const char* log_entries;
};

// Dialog 103 "Print Recipe": the check boxes "Print Recipe Text" (101), "Print Recipe Statistics"
// (102) and "Print Log Entries" (103) set from *options, then OK and Cancel. True on OK with
// *options the boxes as the user left them (possibly none checked); false on Cancel, *options
// unchanged.
bool AskPrintOptions(QWidget* parent, const PrintOptionTips& tips, PrintOptions* options);

// Shows the window's print status: *status is created as a child of window at the first print
// (without Cancel: a print cannot be stopped) and kept for the next; its caption becomes
// "Print Status" and its first line "Printing " + name.
void ShowPrintStatus(QWidget* window, QPointer<StatusDialog>* status, const std::string& name);

}  // namespace diduv
