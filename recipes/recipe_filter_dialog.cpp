// The Filter command and the filter dialog (see recipe_filter_dialog.h).
#include "recipes/recipe_filter_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>

#include "controls/edit_fields.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/session.h"
#include "recipes/recipe_selection.h"
#include "recipes/recipe_windows.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/status_dialog.h"
#include "ui_recipe_filter_dialog.h"

namespace diduv {

namespace {

// The capacities of the fields: the widths of CAT_RCP and TXT_METHOD, and the number fields'
// texts ("1.999", "99.9").
constexpr int kCategoryCapacity = 25;
constexpr int kMethodCapacity = 15;
constexpr int kGravityCapacity = 5;
constexpr int kAlcoholCapacity = 4;

// Needs an editable combo box, as lineEdit() gives null for any other. The capacity is set before
// the text, so even a filter value that is too long is cut to it. A value missing from names is
// still shown, as plain edit text.
void FillCombo(QComboBox* combo, const SortedTextList& names, int capacity,
               const std::string& text) {
  for (const std::string& name : names) combo->addItem(Cp437ToQString(name));
  combo->lineEdit()->setMaxLength(capacity);
  // The first item added to an empty combo box becomes current. Clearing the index leaves no name
  // picked when the filter's text is empty or not in the list.
  combo->setCurrentIndex(-1);
  combo->setEditText(Cp437ToQString(text));
}

// Takes what stands in the edit field, so a typed name counts as much as a picked one.
std::string ComboText(const QComboBox* combo) { return QStringToCp437(combo->currentText()); }

// Keeps the search text within its capacity as the brewer types or pastes.
void LimitText(QPlainTextEdit* edit, int capacity) {
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, capacity] {
    const QString text = edit->toPlainText();
    if (text.size() <= capacity) return;
    // setPlainText emits textChanged itself; without the blocker this handler would be entered
    // again from within.
    QSignalBlocker block(edit);
    edit->setPlainText(text.left(capacity));
    // Replacing the whole text puts the cursor at the start, where further typing would land in
    // front of the text.
    edit->moveCursor(QTextCursor::End);
    Beep();
  });
}

}  // namespace

bool EditRecipeFilter(ShellServices& shell, RecipeFilter* filter) {
  QDialog dialog(shell.MainWidget());
  Ui::RecipeFilterDialog ui;
  ui.setupUi(&dialog);

  FillCombo(ui.category, shell.Session().category_list, kCategoryCapacity, filter->category);
  FillCombo(ui.method, shell.Session().method_list, kMethodCapacity, filter->method);
  ui.loggedOnly->setChecked(filter->logged_only);
  struct Number {
    NumberEdit* edit;
    std::string* value;
    bool gravity;
  };
  // Pairs each number field with the criterion it shows. The pointers reach into the caller's
  // filter but are only read here; the results are gathered separately after OK.
  const Number numbers[] = {
      {ui.sgMin, &filter->sg_min, true},
      {ui.sgMax, &filter->sg_max, true},
      {ui.fgMin, &filter->fg_min, true},
      {ui.fgMax, &filter->fg_max, true},
      {ui.alcoholMin, &filter->alcohol_min, false},
      {ui.alcoholMax, &filter->alcohol_max, false},
  };
  for (const Number& n : numbers) {
    // Limit and capacity belong together: 1.999 just fills five characters and 99.9 just fills
    // four.
    if (n.gravity) {
      n.edit->setRules(3, 0, 1.999, false);
      n.edit->setCapacity(kGravityCapacity);
    } else {
      n.edit->setRules(1, 0, 99.9, false);
      n.edit->setCapacity(kAlcoholCapacity);
    }
    SetEditText(*n.edit, *n.value);
  }
  ui.searchText->setPlainText(Cp437ToQString(filter->search_text));
  // Connected after the stored text is in, so filling the field neither cuts it nor beeps.
  LimitText(ui.searchText, static_cast<int>(kSearchTextCapacity));
  ui.category->setFocus();

  // Shared by OK and Ctrl+Enter, so neither way past the dialog skips the check of the fields.
  // When they may not close, the dialog stays open.
  auto confirm = [&dialog] {
    if (FieldsMayClose(&dialog)) dialog.accept();
  };
  QObject::connect(ui.ok, &QPushButton::clicked, &dialog, confirm);
  QObject::connect(ui.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The help context is asked for at the moment of the press, not when the dialog is built.
  auto help = [&shell] { shell.ShowHelp(shell.HelpContext()); };
  QObject::connect(ui.help, &QPushButton::clicked, &dialog, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  QObject::connect(f1, &QShortcut::activated, &dialog, help);
  // Enter makes a new line in the search text; Ctrl+Enter confirms from anywhere.
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    // Return is the main key and Enter the one on the keypad; Qt tells them apart, so each needs
    // its own shortcut.
    auto* confirm_key = new QShortcut(QKeySequence(Qt::CTRL | key), &dialog);
    QObject::connect(confirm_key, &QShortcut::activated, &dialog, confirm);
  }

  if (RunModal(dialog) != QDialog::Accepted) return false;
  // Gathered in a fresh filter and assigned in one go, so a criterion not read below takes its
  // default rather than its former value.
  RecipeFilter edited;
  edited.category = ComboText(ui.category);
  edited.method = ComboText(ui.method);
  edited.logged_only = ui.loggedOnly->isChecked();
  edited.sg_min = EditText(*ui.sgMin);
  edited.sg_max = EditText(*ui.sgMax);
  edited.fg_min = EditText(*ui.fgMin);
  edited.fg_max = EditText(*ui.fgMax);
  edited.alcohol_min = EditText(*ui.alcoholMin);
  edited.alcohol_max = EditText(*ui.alcoholMax);
  // Lines end in CR LF in the program's texts.
  edited.search_text = QStringToCp437(ui.searchText->toPlainText().replace("\n", "\r\n"));
  *filter = edited;
  return true;
}

void FilterRecipes(ShellServices& shell) {
  ScopedHelpContext help(shell, kHelpFilter);
  RecipeFilter filter;
  // Works on a copy, so the filter in force stays as it is while the dialog is open. With none in
  // force the dialog starts from a default filter.
  if (const RecipeFilter* active = ActiveRecipeFilter()) filter = *active;
  if (!EditRecipeFilter(shell, &filter)) return;

  StatusDialog* status = shell.MainStatusDialog(true);
  if (status != nullptr) {
    status->SetStatusTitle("Filter Status");
    status->SetStatusLine1("Filtering Recipes");
  }
  // Called with a recipe's name during the run; the value returned says whether to go on. Without
  // a status window there is nothing to cancel, so it answers true.
  RunRecipeFilter(filter, [status](const std::string& name) {
    if (status == nullptr) return true;
    status->SetStatusLine2("Filtering " + name);
    return status->StatusContinue();
  });
  // The status window goes before the list is offered: while shown it holds the input of every
  // other window, the selection dialog's too.
  if (status != nullptr) status->HideStatusDialog();
  // Reached after a stopped run too, as the outcome of the run is not looked at here.
  ChooseAndOpenRecipe(shell);
}

}  // namespace diduv
