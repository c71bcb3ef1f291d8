// The maintenance list dialog and the details dialogs' OK (see maintenance_list.h).
#include "reference/maintenance_list.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <algorithm>

#include "base/msgbox.h"
#include "controls/edit_fields.h"
#include "controls/field_rules.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "shell/dialog_window.h"
#include "shell/seams.h"
#include "ui_reference_maintenance.h"

namespace diduv {

namespace {

// The columns of a line: its TAB-separated fields, as many as the list has columns (the last
// column takes the rest of the line).
QStringList ColumnsOf(const std::string& line, int count) {
  QStringList columns;
  size_t from = 0;
  for (int i = 0; i < count; ++i) {
    // The last column doesn't look for a tab, so it keeps any further ones. With count 2,
    // "A\tB\tC" gives "A" and "B\tC"; with count 3, a line "A" gives one text and the other cells
    // stay blank.
    const size_t tab = i + 1 < count ? line.find('\t', from) : std::string::npos;
    columns.push_back(
        Cp437ToQString(line.substr(from, tab == std::string::npos ? tab : tab - from)));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return columns;
}

// Works on its own sorted copy of the lines, and the tree is rebuilt from that copy after each
// change, so row n of the tree is always lines_[n]. The callbacks in list_ change the table first;
// the copy follows only when they report success.
class MaintenanceDialog : public QDialog {
 public:
  MaintenanceDialog(QWidget* parent, const MaintenanceList& list)
      : QDialog(parent), list_(list), lines_(list.lines.size() + 5, 5) {
    ui_.setupUi(this);
    setWindowTitle(list.title);
    ui_.list->setAccessibleName(list.list_name);
    lines_.AddAll(list.lines);
    // A list of bare names has no headers but still needs one column.
    const int columns = std::max<int>(1, static_cast<int>(list.columns.size()));
    ui_.list->setColumnCount(columns);
    if (list.columns.isEmpty()) {
      ui_.list->setHeaderHidden(true);
    } else {
      ui_.list->setHeaderLabels(list.columns);
    }
    ui_.help->setVisible(static_cast<bool>(list.help));
    connect(ui_.add, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(ui_.edit, &QPushButton::clicked, this, [this] { editEntry(); });
    connect(ui_.remove, &QPushButton::clicked, this, [this] { deleteEntry(); });
    connect(ui_.ok, &QPushButton::clicked, this, &QDialog::accept);
    // Connected only when help is set, because calling an empty std::function throws.
    if (list.help) connect(ui_.help, &QPushButton::clicked, this, [this] { list_.help(); });
    connect(ui_.list, &QTreeWidget::itemDoubleClicked, this, [this] { editEntry(); });
    auto* del = new QShortcut(QKeySequence::Delete, ui_.list);
    // Limits the Delete key to the moments when the list itself has the focus.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] { deleteEntry(); });
    // The lines must be in the tree before sizeColumns, which measures their texts.
    fill(0);
    sizeColumns();
    ui_.list->setFocus();
  }

  std::vector<std::string> lines() const { return lines_.items(); }

 private:
  void fill(int select) {
    QTreeWidget* tree = ui_.list;
    tree->clear();
    const int columns = tree->columnCount();
    for (const std::string& line : lines_) {
      auto* item = new QTreeWidgetItem(ColumnsOf(line, columns));
      tree->addTopLevelItem(item);
    }
    // An empty list has no row to select, and clamp below would get an upper bound of -1 under its
    // lower bound of 0, which is undefined.
    if (tree->topLevelItemCount() == 0) return;
    // After the last of five lines is deleted, select is 4 while the rows end at 3, so row 3 is
    // selected.
    select = std::clamp(select, 0, tree->topLevelItemCount() - 1);
    tree->setCurrentItem(tree->topLevelItem(select));
    tree->scrollToItem(tree->currentItem(), QAbstractItemView::PositionAtCenter);
  }

  // Each column as wide as its tab stops make it, wider where its texts need more.
  void sizeColumns() {
    QTreeWidget* tree = ui_.list;
    const DialogBaseUnits base = BaseUnitsOf(tree->font());
    int total = 0;
    for (int i = 0; i < tree->columnCount(); ++i) {
      int width = 0;
      if (static_cast<size_t>(i) < list_.tab_stops.size()) {
        // A stop marks where the next column begins, so a width is the distance between two stops.
        // Stops 100 and 130 make column 0 100 units wide and column 1 30; a column 2 has no stop
        // and is sized by its texts alone.
        const int start = i == 0 ? 0 : list_.tab_stops[static_cast<size_t>(i) - 1];
        width = DialogUnitsToPixelsX(list_.tab_stops[static_cast<size_t>(i)] - start, base);
      }
      tree->resizeColumnToContents(i);
      width = std::max(width, tree->columnWidth(i) + base.average_width);
      tree->setColumnWidth(i, width);
      total += width;
    }
    // The minimum stops growing at 900 pixels, so long texts can't force the dialog ever wider.
    tree->setMinimumWidth(std::min(total + 2 * tree->frameWidth() + 24, 900));
  }

  std::optional<std::string> selectedLine() const {
    QTreeWidgetItem* item = ui_.list->currentItem();
    // In Qt the current item can be unselected, so being current is not enough for Edit or Delete
    // to act on it.
    if (item == nullptr || !item->isSelected()) return std::nullopt;
    const int row = ui_.list->indexOfTopLevelItem(item);
    if (row < 0 || static_cast<size_t>(row) >= lines_.size()) return std::nullopt;
    return lines_[static_cast<size_t>(row)];
  }

  // A negative index, for a line that isn't found, falls back to the first row.
  void showLine(const std::string& line) { fill(std::max(0, lines_.IndexOf(line))); }

  void addEntry() {
    const std::optional<std::string> line = list_.add(this);
    if (!line) return;
    lines_.Add(*line);
    showLine(*line);
  }

  void editEntry() {
    const std::optional<std::string> line = selectedLine();
    if (!line) return;
    const std::optional<std::string> now = list_.edit(this, list_.name_of(*line));
    if (!now) return;
    // Removing and adding again, rather than overwriting in place, moves a renamed entry to its
    // sorted position.
    lines_.Remove(*line);
    lines_.Add(*now);
    showLine(*now);
  }

  void deleteEntry() {
    const std::optional<std::string> line = selectedLine();
    if (!line) return;
    const std::string name = list_.name_of(*line);
    if (MsgBox("Delete " + name + "?", "Delete Confirmation",
               {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) != MsgAnswer::kYes) {
      return;
    }
    // The table goes first: if the entry is not removed there, its line stays in the list.
    if (!list_.remove(name)) return;
    // The row is read before the line goes, so the selection lands on the line that moves up into
    // its place.
    const int row = lines_.IndexOf(*line);
    lines_.Remove(*line);
    fill(row);
  }

  Ui::ReferenceMaintenanceDialog ui_;
  // A reference, not a copy: the caller's list must outlive the dialog.
  const MaintenanceList& list_;
  SortedTextList lines_;
};

}  // namespace

std::vector<std::string> RunMaintenanceList(QWidget* parent, const MaintenanceList& list) {
  MaintenanceDialog dialog(parent, list);
  // The result is ignored because Add, Edit and Delete have already been carried out; however the
  // dialog closes, its lines are the current ones.
  RunModal(dialog);
  return dialog.lines();
}

bool RunDetailsDialog(QDialog& dialog, QDialogButtonBox& buttons,
                      const std::function<bool()>& check) {
  QPushButton* ok = buttons.button(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons.button(QDialogButtonBox::Cancel);
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  ok->setDefault(true);
  // accepted leads to this test and not straight to accept, so a refused field leaves the dialog
  // open with what was typed.
  QObject::connect(&buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, check] {
    // The dialog's own check runs only after the fields agree, so the user isn't told of two
    // problems at once.
    if (FieldsMayClose(&dialog) && (!check || check())) dialog.accept();
  });
  QObject::connect(&buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return RunModal(dialog) == QDialog::Accepted;
}

bool NameGiven(RequiredEdit& name) {
  const std::string text = EditText(name);
  // An empty text and one of spaces alone both find nothing and are refused; any other character,
  // even a tab, counts as a name.
  if (text.find_first_not_of(' ') != std::string::npos) return true;
  MsgBox(std::string(kFieldRequired), std::string(kDataErrorCaption),
         {MsgButtons::kOk, MsgIcon::kExclamation});
  name.selectAll();
  name.setFocus();
  return false;
}

bool Written(ReferenceStatus status, const std::string& name, const char* exists_caption) {
  if (status == ReferenceStatus::kExists) {
    MsgBox(name + " already exists!", exists_caption, {MsgButtons::kOk, MsgIcon::kInformation});
  }
  // Any status but kDone gives false, on which the Add and Edit actions return nullopt and the
  // list keeps its lines.
  return status == ReferenceStatus::kDone;
}

}  // namespace diduv
