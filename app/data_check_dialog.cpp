// The Check Data window (see data_check_dialog.h).
#include "app/data_check_dialog.h"

#include <QDialog>
#include <QPushButton>
#include <QTextCursor>

#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "ui_data_check_dialog.h"

namespace diduv {

namespace {

constexpr char kCaption[] = "Check Data";

// Every line gets a line end, the last one too; no lines give an empty text.
QString TextOf(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) text += QString::fromUtf8(line.c_str()) + '\n';
  return text;
}

}  // namespace

// The button handlers capture this function's locals by reference. That holds because RunModal
// keeps the function from returning while the dialog is up, and the connections end with the
// dialog.
void DataCheckDialog(ShellServices& shell, const DataCheckResult& check, const DataRepair& repair) {
  QDialog dialog(shell.MainWidget());
  Ui::DataCheckDialog ui;
  ui.setupUi(&dialog);
  SetFixedPitch(ui.findings);
  ui.findings->setPlainText(TextOf(check.Lines()));
  ui.repair->setEnabled(check.mendable() > 0);
  QObject::connect(ui.close, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(ui.repair, &QPushButton::clicked, &dialog, [&] {
    const MsgAnswer answer = MsgBox(
        "The repair backs the data up first, then closes the open windows and mends what can be "
        "mended. Repair the data now?",
        kCaption, {MsgButtons::kYesNoCancel, MsgIcon::kQuestion});
    // No, Cancel or any other answer leaves the data and the shown findings as they were.
    if (answer != MsgAnswer::kYes) return;
    const std::optional<RepairResult> result = repair();
    // Nothing came back, so the repair did not go ahead: the findings stay and Repair can be
    // pressed again.
    if (!result) return;
    ui.findings->setPlainText(TextOf(result->Lines()));
    // The outcome stands at the end, after the findings it mended: it is what the view shows.
    ui.findings->moveCursor(QTextCursor::End);
    ui.findings->ensureCursorVisible();
    // Another repair is offered only when something mendable is left and this one reported no
    // failure.
    ui.repair->setEnabled(result->after.mendable() > 0 && result->failure.empty());
    ui.close->setFocus();
  });
  ui.close->setFocus();
  RunModal(dialog);
}

}  // namespace diduv
