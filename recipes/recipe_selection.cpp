// The recipe selection dialog and Get Recipe, Get Template and Delete (see recipe_selection.h).
#include "recipes/recipe_selection.h"

#include <QAbstractListModel>
#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QKeySequence>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "database/recipe_lookup.h"
#include "database/recipe_store.h"
#include "database/session.h"
#include "recipes/recipe_windows.h"
#include "shell/accessible_names.h"
#include "shell/dialog_window.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "ui_recipe_selection.h"

namespace diduv {

namespace {

// The list's tab stops in dialog units: the name column after the 25-character category, and two
// more for longer categories.
constexpr int kTabStopUnits[] = {100, 125, 165};

constexpr char kGetRecipeCaption[] = "Get Recipe";

// Draws a list line with its TAB-separated columns at the list's tab stops, as plain text.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(QList<qreal> stops, QObject* parent)
      : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : nullptr;
    if (style == nullptr) return;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabArray(stops_);
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(area).adjusted(2, 0, 0, 0), text, layout);
    painter->restore();
  }

 private:
  QList<qreal> stops_;
};

// A line as shown: its columns without the blanks that pad them (the category keeps its full
// width in the list so that the lines sort by it).
QString ShownLine(const std::string& line) {
  QStringList columns = Cp437ToQString(line).split(QChar('\t'));
  for (QString& column : columns) {
    while (column.endsWith(QChar(' '))) column.chop(1);
  }
  return columns.join(QChar('\t'));
}

// The lines as the list shows them, made for the rows the list draws only: a list of a hundred
// thousand recipes opens as fast as one of ten.
class RecipeLineModel : public QAbstractListModel {
 public:
  RecipeLineModel(const std::vector<std::string>& lines, QObject* parent)
      : QAbstractListModel(parent), lines_(lines) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
    const std::string& line = lines_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return ShownLine(line);
    if (role == Qt::UserRole) return QByteArray::fromStdString(line);
    if (role == Qt::AccessibleTextRole) return SpokenLine(ShownLine(line));
    return {};
  }

 private:
  const std::vector<std::string>& lines_;
};

void NoMatchingRecipes() {
  MsgBox("No matching recipes found.", kGetRecipeCaption, {MsgButtons::kOk, MsgIcon::kInformation});
  ResetRecipeFilter();
}

void NotFound(const std::string& name) {
  // As the program has always said it: no blank before "not found".
  MsgBox("Error - " + name + "not found", "Error", {MsgButtons::kOk, MsgIcon::kStop});
}

}  // namespace

RecipeChoice ChooseRecipeLine(ShellServices& shell, const std::vector<std::string>& lines) {
  QDialog dialog(shell.MainWidget());
  Ui::RecipeSelection ui;
  ui.setupUi(&dialog);

  const DialogBaseUnits units = BaseUnitsOf(ui.recipes->font());
  QList<qreal> stops;
  for (int stop : kTabStopUnits) stops.append(DialogUnitsToPixelsX(stop, units));
  ui.recipes->setItemDelegate(new TabStopDelegate(stops, ui.recipes));
  auto* model = new RecipeLineModel(lines, &dialog);
  ui.recipes->setModel(model);
  if (!lines.empty()) ui.recipes->setCurrentIndex(model->index(0));
  ui.recipes->setFocus();
  ui.unfilter->setEnabled(FilterActive());
  ui.ok->setEnabled(!lines.empty());

  QObject::connect(ui.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(ui.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(ui.unfilter, &QPushButton::clicked, &dialog,
                   [&dialog] { dialog.done(RecipeChoice::kUnFilter); });
  QObject::connect(ui.recipes, &QListView::doubleClicked, &dialog, &QDialog::accept);
  auto help = [&shell] { shell.ShowHelp(shell.HelpContext()); };
  QObject::connect(ui.help, &QPushButton::clicked, &dialog, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  QObject::connect(f1, &QShortcut::activated, &dialog, help);

  const int result = RunModal(dialog);
  RecipeChoice choice;
  if (result == RecipeChoice::kUnFilter) {
    choice.result = RecipeChoice::kUnFilter;
  } else if (result == QDialog::Accepted && ui.recipes->currentIndex().isValid()) {
    choice.result = RecipeChoice::kOk;
    choice.line = ui.recipes->currentIndex().data(Qt::UserRole).toByteArray().toStdString();
  }
  return choice;
}

namespace {

// Shows lines in the recipe selection and finds the recipe of the line picked. False when there is
// none to open: Cancel, UnFilter (the filter reset), or a name no longer in the table (said so).
bool PickRecipe(ShellServices& shell, const std::vector<std::string>& lines, FoundRecipe* found,
                std::string* name) {
  const RecipeChoice choice = ChooseRecipeLine(shell, lines);
  if (choice.result == RecipeChoice::kUnFilter) ResetRecipeFilter();
  if (choice.result != RecipeChoice::kOk) return false;
  *name = RecipeNameOfLine(choice.line);
  if (FindRecipeByName(*name, found)) return true;
  NotFound(*name);
  return false;
}

}  // namespace

void ChooseAndOpenRecipe(ShellServices& shell) {
  ScopedHelpContext help(shell, kHelpGetRecipe);
  if (shell.Session().recipe_list.empty()) return NoMatchingRecipes();
  FoundRecipe found;
  std::string name;
  if (!PickRecipe(shell, shell.Session().recipe_list.items(), &found, &name)) return;
  shell.RequestChild({found.formulated ? kFormulatorKind : kRecipeWindowKind, found.id});
}

void GetRecipe(ShellServices& shell) {
  ScopedHelpContext help(shell, kHelpGetRecipe);
  if (shell.Session().recipe_list.empty()) BuildRecipeList();
  ChooseAndOpenRecipe(shell);
}

void GetTemplate(ShellServices& shell) {
  ScopedHelpContext help(shell, kHelpGetTemplate);
  const std::vector<std::string> templates = TemplateLines();
  if (templates.empty()) {
    MsgBox("No templates found.", kGetRecipeCaption, {MsgButtons::kOk, MsgIcon::kInformation});
    // The filter is dropped with its list, so the list is never left narrowed while UnFilter
    // is grayed.
    ResetRecipeFilter();
    return;
  }
  FoundRecipe found;
  std::string name;
  if (!PickRecipe(shell, templates, &found, &name)) return;
  // A template always starts a recipe window, whatever kind of recipe it is.
  shell.RequestChild({kTemplateCopyKind, found.id});
}

void DeleteRecipeFromList(ShellServices& shell) {
  if (shell.Session().recipe_list.empty()) BuildRecipeList();
  FoundRecipe found;
  std::string name;
  if (!PickRecipe(shell, shell.Session().recipe_list.items(), &found, &name)) return;
  if (MsgBox("Delete " + name + "?", "Recipe Deletion",
             {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) != MsgAnswer::kYes)
    return;
  DeleteStoredRecipe(found.id);
}

}  // namespace diduv
