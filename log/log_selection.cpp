// Open Log and the log selection dialog (see log_selection.h).
#include "log/log_selection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/program_text.h"
#include "database/lists.h"
#include "shell/dialog_window.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "storage/msgbox.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr int kAddResult = 3;
constexpr char kHeading[] = "Date                         Recipe Name";

}  // namespace

LogSelection RunLogSelection(QWidget* parent, bool add_enabled) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Log Selection"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* heading = new QLabel(QString::fromLatin1(kHeading), &dialog);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);

  // The list's lines are a date, a TAB and the recipe name; the name's column starts where the
  // heading's "Recipe Name" does.
  auto* list = new QTreeWidget(&dialog);
  list->setProperty(kControlIdProperty, 101);
  list->setColumnCount(2);
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  list->setToolTip(QStringLiteral("The log entries, newest first"));
  const QString date_column = QString::fromLatin1(kHeading).left(QString::fromLatin1(kHeading).indexOf('R'));
  list->setColumnWidth(0, QFontMetrics(list->font()).horizontalAdvance(date_column));
  for (const LogItem& item : LogList()) {
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, Cp437ToQString(TabField(item.line, 1)));
    row->setText(1, Cp437ToQString(item.line.find('\t') == std::string::npos
                                       ? std::string()
                                       : TabField(item.line, 2)));
    row->setData(0, Qt::UserRole, item.id_log);
  }
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
  heading->setBuddy(list);
  layout->addWidget(list);

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* edit = buttons->addButton(QStringLiteral("&Edit"), QDialogButtonBox::AcceptRole);
  edit->setProperty(kControlIdProperty, 1);
  edit->setDefault(true);
  edit->setToolTip(QStringLiteral("Open the selected log entry"));
  QPushButton* add = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::ActionRole);
  add->setProperty(kControlIdProperty, 102);
  add->setEnabled(add_enabled);
  add->setToolTip(QStringLiteral("Start a new log entry for the recipe"));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setProperty(kControlIdProperty, 2);
  layout->addWidget(buttons);

  int32_t chosen = 0;
  auto choose = [&] {
    if (QTreeWidgetItem* item = list->currentItem()) {
      chosen = item->data(0, Qt::UserRole).toInt();
      dialog.accept();
    }
  };
  QObject::connect(edit, &QPushButton::clicked, &dialog, choose);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, choose);
  QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kAddResult); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.resize(420, 300);
  list->setFocus();

  const int result = RunModal(dialog);
  LogSelection selection;
  if (result == kAddResult && add_enabled) {
    selection.choice = LogSelection::Choice::kAdd;
  } else if (result == QDialog::Accepted && chosen != 0) {
    selection.choice = LogSelection::Choice::kEdit;
    selection.id_log = chosen;
  }
  return selection;
}

void OpenLog(ShellServices& shell, int32_t id_rcp) {
  BuildLogList(id_rcp);
  if (LogList().empty()) {
    if (id_rcp != 0) {
      shell.RequestChild(kChildLog, id_rcp, 0);
    } else {
      MsgBox("No Log entries exist.", "Open Log", kMbOk | kMbIconInformation);
    }
    return;
  }
  const LogSelection selection = RunLogSelection(shell.MainWidget(), id_rcp != 0);
  switch (selection.choice) {
    case LogSelection::Choice::kEdit:
      shell.RequestChild(kChildLog, 0, selection.id_log);
      break;
    case LogSelection::Choice::kAdd:
      shell.RequestChild(kChildLog, id_rcp, 0);
      break;
    case LogSelection::Choice::kCancel:
      break;
  }
}

}  // namespace diduv
