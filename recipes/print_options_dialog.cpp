// The "Print Recipe" dialog and the print status (see print_options_dialog.h).
#include "recipes/print_options_dialog.h"

#include <QDialog>

#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "ui_print_recipe.h"

namespace diduv {

// Asks which parts of a recipe report to print and puts up the status of the running print, while
// the calling window keeps both the options and the status pointer from one print to the next.
bool AskPrintOptions(QWidget* parent, const PrintOptionTips& tips, PrintOptions* options) {
  QDialog dialog(parent);
  Ui::PrintRecipeDialog ui;
  ui.setupUi(&dialog);
  ui.text->setToolTip(QString::fromUtf8(tips.text));
  ui.statistics->setToolTip(QString::fromUtf8(tips.statistics));
  ui.logEntries->setToolTip(QString::fromUtf8(tips.log_entries));
  ui.text->setChecked(options->text);
  ui.statistics->setChecked(options->statistics);
  ui.logEntries->setChecked(options->log_entries);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  options->text = ui.text->isChecked();
  options->statistics = ui.statistics->isChecked();
  options->log_entries = ui.logEntries->isChecked();
  return true;
}

void ShowPrintStatus(QWidget* window, QPointer<StatusDialog>* status, const std::string& name) {
  // The QPointer turns null when the dialog is destroyed, so a status lost that way is made anew.
  if (*status == nullptr) *status = StatusDialog::OpenStatusDialog(window, false);
  // Without a status dialog the texts are skipped and the caller goes on.
  if (*status == nullptr) return;
  (*status)->SetCancelShown(false);
  (*status)->SetStatusTitle("Print Status");
  (*status)->SetStatusLine1("Printing " + name);
}

}  // namespace diduv
