// Printing the recipe report from a window: the print options ("Print Recipe"), where the user
// picks what the report prints, and the print status dialog the window keeps while it prints. The
// recipe window and the formulator both print through these.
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

// The print options ("Print Recipe"): the check boxes "Print Recipe Text", "Print Recipe
// Statistics" and "Print Log Entries" set from *options, then OK and Cancel. True on OK with
// *options the boxes as the user left them (possibly none checked); false on Cancel, *options
// unchanged.
bool AskPrintOptions(QWidget* parent, const PrintOptionTips& tips, PrintOptions* options);

// Shows the window's print status: *status is created as a child of window at the first print
// (without Cancel: a print cannot be stopped) and kept for the next; its caption becomes
// "Print Status" and its first line "Printing " + name.
void ShowPrintStatus(QWidget* window, QPointer<StatusDialog>* status, const std::string& name);

}  // namespace diduv
