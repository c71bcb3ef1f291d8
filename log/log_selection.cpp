// Open Log and the log selection dialog (see log_selection.h).
#include "log/log_selection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/msgbox.h"
#include "database/lists.h"
#include "database/session.h"
#include "log/dated_list.h"
#include "log/log_windows.h"
#include "shell/seams.h"
#include "shell/services.h"

namespace diduv {

namespace {

// Has to differ from QDialog::Rejected (0) and QDialog::Accepted (1), because all three come back
// through the same dialog result.
constexpr int kAddResult = 3;

}  // namespace

LogSelection RunLogSelection(ShellServices& shell, bool add_enabled) {
  // Held by reference while the dialog runs, and the selected line is used as an index into it.
  // The list must therefore not be rebuilt before the dialog has closed.
  const LogItemList& logs = shell.Session().log_list;
  QDialog dialog(shell.MainWidget());
  dialog.setWindowTitle(QStringLiteral("Log Selection"));
  auto* layout = new QVBoxLayout(&dialog);
  std::vector<std::string> lines;
  for (const LogItem& item : logs) lines.push_back(item.line);
  QTreeWidget* list = AddDatedList(dialog, layout, lines, QStringLiteral("Log entries"));
  list->setToolTip(QStringLiteral("The log entries, newest first"));

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* edit = buttons->addButton(QStringLiteral("&Edit"), QDialogButtonBox::AcceptRole);
  edit->setObjectName(QStringLiteral("edit"));
  edit->setDefault(true);
  edit->setToolTip(QStringLiteral("Open the selected log entry"));
  QPushButton* add = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::ActionRole);
  add->setObjectName(QStringLiteral("add"));
  add->setEnabled(add_enabled);
  add->setToolTip(QStringLiteral("Start a new log entry for the recipe"));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(buttons);

  int32_t chosen = 0;
  // Shared by Edit and the double-click. Without a selected line the dialog stays open; otherwise
  // the id is noted before accept() closes it.
  auto choose = [&] {
    const int line = SelectedLine(*list);
    if (line < 0) return;
    chosen = logs[static_cast<size_t>(line)].id_log;
    dialog.accept();
  };
  QObject::connect(edit, &QPushButton::clicked, &dialog, choose);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, choose);
  QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kAddResult); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.resize(420, 300);
  list->setFocus();

  const int result = RunModal(dialog);
  LogSelection selection;
  // Tests add_enabled once more, so kAdd is never returned when adding was not allowed. Any other
  // way of closing leaves the default, kCancel with id 0.
  if (result == kAddResult && add_enabled) {
    selection.choice = LogSelection::Choice::kAdd;
  } else if (result == QDialog::Accepted && chosen != 0) {
    selection.choice = LogSelection::Choice::kEdit;
    selection.id_log = chosen;
  }
  return selection;
}

void OpenLog(ShellServices& shell, int32_t id_rcp) {
  // The list must be built first, because both the test for emptiness and the dialog read it from
  // the session.
  BuildLogList(id_rcp);
  if (shell.Session().log_list.empty()) {
    if (id_rcp != 0) {
      // A request with only a recipe id starts a new entry for that recipe; the one for Edit below
      // passes 0 for the recipe and the entry's id in third place.
      shell.RequestChild({kLogWindowKind, id_rcp});
    } else {
      MsgBox("No Log entries exist.", "Open Log", {MsgButtons::kOk, MsgIcon::kInformation});
    }
    return;
  }
  // Without a recipe Add is disabled, so the kAdd case below is reached only with an id_rcp other
  // than 0.
  const LogSelection selection = RunLogSelection(shell, id_rcp != 0);
  switch (selection.choice) {
    case LogSelection::Choice::kEdit:
      shell.RequestChild({kLogWindowKind, 0, selection.id_log});
      break;
    case LogSelection::Choice::kAdd:
      shell.RequestChild({kLogWindowKind, id_rcp});
      break;
    case LogSelection::Choice::kCancel:
      break;
  }
}

}  // namespace diduv
