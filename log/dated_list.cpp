// The dated list of the log's selection dialogs (see dated_list.h).
#include "log/dated_list.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>

#include "controls/program_text.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Builds a two-column list under a text heading and reports which of its lines is selected.
// AddDatedList splits each line at its TAB into one row, and SelectedLine turns the selected row
// back into a position that callers can use as an index into their own data. That index holds only
// while the rows and the caller's data stay in step.
constexpr char kHeading[] = "Date                         Recipe Name";

}  // namespace

QTreeWidget* AddDatedList(QDialog& dialog, QBoxLayout* layout,
                          const std::vector<std::string>& lines, const QString& name) {
  auto* heading = new QLabel(QString::fromLatin1(kHeading), &dialog);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);
  auto* list = new QTreeWidget(&dialog);
  list->setObjectName(QStringLiteral("list"));
  list->setAccessibleName(name);
  list->setColumnCount(2);
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  const QString heading_text = QString::fromLatin1(kHeading);
  // The width is that of the heading up to its first capital R, so a new heading text must keep
  // that letter at the start of the second column's title.
  list->setColumnWidth(
      0,
      QFontMetrics(list->font()).horizontalAdvance(heading_text.left(heading_text.indexOf('R'))));
  for (const std::string& line : lines) {
    auto* row = new QTreeWidgetItem(list);
    const bool has_name = line.find('\t') != std::string::npos;
    row->setText(0, Cp437ToQString(TabField(line, 1)));
    row->setText(1, has_name ? Cp437ToQString(TabField(line, 2)) : QString());
  }
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
  heading->setBuddy(list);
  layout->addWidget(list);
  return list;
}

int SelectedLine(const QTreeWidget& list) {
  const QList<QTreeWidgetItem*> selected = list.selectedItems();
  // The selection counts here, not the current item, so a list whose selection was cleared gives
  // -1.
  return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

}  // namespace diduv
