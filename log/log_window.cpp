// The log window (see log_window.h).
#include "log/log_window.h"

#include <QIcon>
#include <QPushButton>

#include "base/msgbox.h"
#include "brewing/gravity.h"
#include "brewing/units.h"
#include "controls/clipboard_edit.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tasting_store.h"
#include "log/ibu_calculator.h"
#include "log/judging.h"
#include "log/label_dialog.h"
#include "log/log_windows.h"
#include "reports/log_report.h"
#include "shell/command_ids.h"
#include "shell/status_dialog.h"
#include "storage/dates.h"
#include "storage/text.h"
#include "ui_log_window.h"

namespace diduv {

namespace {

constexpr char kConfirmation[] = "Log Confirmation";
constexpr int kDateLength = 10;
constexpr int kGravityLength = 5;
constexpr int kIbuLength = 5;

}  // namespace

// The order matters: the form is built, the fields get their limits, the entry is loaded or made
// up, and showEntry fills the fields. Only then are the change signals connected, so the filling
// does not count as editing.
LogWindow::LogWindow(ShellServices& shell, int32_t id_log, int32_t id_rcp, QWidget* parent)
    : tDialogWindow(shell, parent), shell_(shell), ui_(std::make_unique<Ui::LogWindow>()) {
  ui_->setupUi(form());
  FinishForm();
  setWindowIcon(QIcon(QStringLiteral(":/icons/101.png")));

  ui_->dateStarted->setRequired(true);
  ui_->dateStarted->setCapacity(kDateLength);
  ui_->dateBottled->setCapacity(kDateLength);
  for (NumberEdit* gravity : {ui_->startingGravity, ui_->finishingGravity}) {
    gravity->setCapacity(kGravityLength);
    gravity->setRules(3, 0, 1.999, false);
  }
  ui_->hopIbus->setCapacity(kIbuLength);
  ui_->hopIbus->setRules(1, 0, 999, false);
  SetFixedPitch(ui_->notes);
  ui_->notes->setCapacity(static_cast<int>(kLogNotesCapacity));
  ui_->notes->setFocusCaret(ClipboardEdit::FocusCaret::kStartOfText);
  ui_->notes->setCommandTargets(shell_.EditTargets());

  if (id_log != 0) {
    LoadLogEntry(id_log, &entry_);
  } else {
    new_entry_ = true;
    rows_set_ = NewLogEntry(id_rcp, &entry_, &rows_);
    // A new entry gets a bitterness only when hop rows were filled in for it. The figure uses the
    // recipe's own gravity here, while the calculator later takes what stands in the starting
    // gravity field.
    if (rows_set_) {
      const RecipeBatch batch = RecipeBatchOf(id_rcp);
      entry_.hop_ibus = PrefilledIbu(rows_, BatchVolume(batch), batch.gravity,
                                     shell_.Session().settings.ibu_preferences(),
                                     shell_.Session().figure_methods.ibu);
    }
  }
  showEntry();

  for (QLineEdit* field :
       {static_cast<QLineEdit*>(ui_->dateStarted), static_cast<QLineEdit*>(ui_->dateBottled),
        static_cast<QLineEdit*>(ui_->startingGravity),
        static_cast<QLineEdit*>(ui_->finishingGravity), static_cast<QLineEdit*>(ui_->hopIbus)}) {
    connect(field, &QLineEdit::textChanged, this, &LogWindow::updateModified);
  }
  // The notes report through their document's modified flag, which signals only when it flips and
  // not at each keystroke.
  connect(ui_->notes, &QPlainTextEdit::modificationChanged, this, &LogWindow::updateModified);
  // The alcohol content is worked out when a gravity field is left or Enter is pressed, so
  // half-typed gravities are not used.
  connect(ui_->startingGravity, &QLineEdit::editingFinished, this,
          [this] { gravityEdited(ui_->startingGravity); });
  connect(ui_->finishingGravity, &QLineEdit::editingFinished, this,
          [this] { gravityEdited(ui_->finishingGravity); });
  connect(ui_->hopIbus, &QWidget::customContextMenuRequested, this, [this] { hopIbuCalculator(); });

  connect(ui_->recipe, &QPushButton::clicked, this, &LogWindow::showRecipe);
  SetCommandHandler(kCmSave, [this] { save(); });
  SetCommandHandler(kCmDelete, [this] { deleteEntry(); });
  SetCommandHandler(kCmHopIbuCalculator, [this] { hopIbuCalculator(); });
  SetCommandHandler(kCmPrint, [this] { printReport(); });
  // The ids are read from entry_ when the command runs, so a new entry that has been saved
  // meanwhile prints with the id it was stored under.
  SetCommandHandler(kCmPrintLabels, [this] {
    PrintBeerLabels(shell_, this, entry_.id_log, entry_.id_rcp, statusWindow());
  });
  SetCommandHandler(kCmJudgeLog, [this] {
    // Tastings are kept under the id of a log entry, so an entry that has not been stored yet
    // cannot be judged.
    if (!new_entry_) JudgeLogEntry(shell_, this, entry_.id_log);
  });
}

// The status window was opened with the main window as its parent, so it would not go away
// together with this one. It is null when no labels were printed from here.
LogWindow::~LogWindow() {
  if (status_ != nullptr) delete status_.data();
}

// The bitterness the calculator fills in is worked out by the session's method; the label names
// it when it is not the program's own table.
void LogWindow::showIbuLabel() {
  ui_->hopIbusLabel->setText(
      QString::fromStdString(IbuLabel("Hop &IBUs", shell_.Session().figure_methods.ibu)));
}

void LogWindow::showEntry() {
  // Qt shows its modified mark in place of the [*] while the window is set as modified; without
  // this placeholder setWindowModified would have nothing to show in the title.
  setWindowTitle(QStringLiteral("Log Entry-") + Cp437ToQString(entry_.recipe_name) +
                 QStringLiteral("[*]"));
  SetEditText(*ui_->dateStarted, entry_.date_started);
  SetEditText(*ui_->dateBottled, entry_.date_bottled);
  SetEditText(*ui_->startingGravity, entry_.starting_gravity);
  SetEditText(*ui_->finishingGravity, entry_.finishing_gravity);
  SetEditText(*ui_->hopIbus, entry_.hop_ibus);
  showIbuLabel();
  ui_->notes->setProgramText(entry_.notes);
  // Comes after all fields are filled, so that the texts just shown count as the unchanged state.
  // The alcohol content is read from the fields and so has to follow them too.
  markUnchanged();
  refreshAlcohol();
}

LogEntryData LogWindow::fieldTexts() const {
  // Starts from a copy of entry_, so that what has no field in the form, such as the ids and the
  // recipe's name, is carried along to the save.
  LogEntryData e = entry_;
  e.date_started = EditText(*ui_->dateStarted);
  e.date_bottled = EditText(*ui_->dateBottled);
  e.starting_gravity = EditText(*ui_->startingGravity);
  e.finishing_gravity = EditText(*ui_->finishingGravity);
  e.hop_ibus = EditText(*ui_->hopIbus);
  e.notes = ui_->notes->programText();
  return e;
}

bool LogWindow::anyChanged() const {
  // The hop rows have no field in this form, so a flag of their own tells of changes to them. The
  // fields use Qt's modified flags, which typing sets and setText clears.
  return rows_changed_ || ui_->dateStarted->isModified() || ui_->dateBottled->isModified() ||
         ui_->startingGravity->isModified() || ui_->finishingGravity->isModified() ||
         ui_->hopIbus->isModified() || ui_->notes->document()->isModified();
}

void LogWindow::markUnchanged() {
  for (QLineEdit* field :
       {static_cast<QLineEdit*>(ui_->dateStarted), static_cast<QLineEdit*>(ui_->dateBottled),
        static_cast<QLineEdit*>(ui_->startingGravity),
        static_cast<QLineEdit*>(ui_->finishingGravity), static_cast<QLineEdit*>(ui_->hopIbus)}) {
    field->setModified(false);
  }
  ui_->notes->document()->setModified(false);
  rows_changed_ = false;
  setWindowModified(false);
}

void LogWindow::updateModified() { setWindowModified(anyChanged()); }

void LogWindow::gravityEdited(QLineEdit* field) {
  // Leaving a gravity field without having typed in it keeps the alcohol content as it is.
  if (field->isModified()) refreshAlcohol();
}

void LogWindow::refreshAlcohol() {
  // Only the first five characters count, as in "1.050". Unless both gravities are above 0 the
  // label is emptied and alcohol_ goes back to 0.
  const double starting = ValReal(EditText(*ui_->startingGravity).substr(0, kGravityLength));
  const double finishing = ValReal(EditText(*ui_->finishingGravity).substr(0, kGravityLength));
  if (starting > 0 && finishing > 0) {
    alcohol_ = AlcoholPercent(starting, finishing);
    ui_->alcohol->setText(QStringLiteral("Alcohol content ") +
                          QString::fromStdString(StrReal(alcohol_, 3, 1)) + QStringLiteral("%"));
  } else {
    alcohol_ = 0;
    ui_->alcohol->setText(QString());
  }
}

// True only when the entry was really stored. Having nothing to save also gives false, so callers
// that need to know whether changes are left ask anyChanged.
bool LogWindow::save() {
  if (!anyChanged()) {
    MsgBox("No changes made", kConfirmation, {MsgButtons::kOk, MsgIcon::kInformation});
    return false;
  }
  if (!FieldsMayClose(form())) return false;
  // The store works on a local copy. entry_ takes it over only after success, so after a failed
  // save the window still has its old entry and its modified marks, and the user can try again.
  LogEntryData entry = fieldTexts();
  const bool notes_changed = ui_->notes->document()->isModified();
  // A new entry writes its rows (prefilled or not); a stored one only when the calculator set
  // them, so that additions it never showed are kept.
  const bool write_rows = new_entry_ || rows_set_;
  const LogStoreOutcome outcome =
      StoreLogEntry(&entry, write_rows ? &rows_ : nullptr, notes_changed);
  if (outcome.status != LogStoreOutcome::Status::kStored) {
    if (!outcome.message.empty()) {
      MsgBox(outcome.message, kConfirmation, {MsgButtons::kOk, MsgIcon::kExclamation});
    }
    return false;
  }
  MsgBox("Log Entry has been saved", kConfirmation, {MsgButtons::kOk, MsgIcon::kInformation});
  entry_ = entry;
  new_entry_ = false;
  // The stored additions are what the rows hold now, or what they were when the calculator never
  // showed them (the rows are empty then): the next save writes them only when the calculator
  // sets them again.
  rows_set_ = false;
  markUnchanged();
  // The menu commands follow the active window, so a save in an inactive window leaves them alone;
  // windowActivated enables judging when its turn comes.
  if (active_) shell_.EnableCommand(kCmJudgeLog, true);
  return true;
}

void LogWindow::hopIbuCalculator() {
  HopRows rows = rows_;
  // An empty first row means that this window holds no rows yet, so the stored ones are fetched.
  // The calculator works on a copy, and cancelling it leaves rows_ untouched.
  if (rows[0].empty()) rows = StoredHopRows(entry_.id_log);
  if (!RunHopIbuCalculator(shell_, this, &rows)) return;
  rows_ = rows;
  rows_set_ = true;
  rows_changed_ = true;
  const IbuCalculation calculation =
      CalculateIbu(rows_, BatchVolume(RecipeBatchOf(entry_.id_rcp)),
                   EditText(*ui_->startingGravity), shell_.Session().settings.ibu_preferences(),
                   shell_.Session().figure_methods.ibu, shell_.Session().hop_name_list);
  // Names that the calculation reports as new join the session's list only now, after the
  // calculation has used the list.
  for (const std::string& name : calculation.new_names) shell_.Session().hop_name_list.Add(name);
  SetEditText(*ui_->hopIbus, calculation.ibu_text);
  // Text set by the program does not count as an edit in Qt, so the flag is set by hand; otherwise
  // the field would not show as changed.
  ui_->hopIbus->setModified(true);
  updateModified();
}

void LogWindow::deleteEntry() {
  if (entry_.id_log == 0 || new_entry_) return;
  if (MsgBox("Delete Log Entry?", "Log Deletion", {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) !=
      MsgAnswer::kYes) {
    return;
  }
  DeleteLogEntry(entry_.id_log);
  // Must be set before closeWindow: CanClose would otherwise offer to save edits to an entry that
  // has just been deleted.
  closing_without_questions_ = true;
  closeWindow();
}

void LogWindow::showRecipe() {
  // The window that shows the recipe (a recipe or formulator window) comes forward; without one
  // the recipe opens in the window of its kind. A recipe deleted since does nothing.
  if (!RecipeExists(entry_.id_rcp)) return;
  shell_.ShowRecipe(entry_.id_rcp);
}

void LogWindow::printReport() {
  if (anyChanged()) {
    if (MsgBox("Save " + entry_.recipe_name + " log entry?", "Save Confirmation",
               {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) == MsgAnswer::kYes) {
      save();
    }
    // The report is read from the tables, so it is printed only when nothing is unsaved. This
    // second test covers No, Cancel and a save that failed.
    if (anyChanged()) return;
  }
  if (MsgBox("Print log entry?", "Print Confirmation",
             {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) != MsgAnswer::kYes) {
    return;
  }
  PrintLogReport(LoadLogPrintRecords(entry_.id_log, entry_.id_rcp), TodayText() + " " + TimeText(),
                 shell_.Printer().DeviceName(), shell_.Session().figure_methods.ibu);
}

StatusDialog* LogWindow::statusWindow() {
  // Opened at the first label printing and then used again for later ones.
  if (status_ == nullptr) status_ = StatusDialog::OpenStatusDialog(shell_.MainWidget(), false);
  return status_;
}

// OK only saves here; it does not close the window.
void LogWindow::okPressed() { save(); }

bool LogWindow::CanClose() {
  if (closing_without_questions_) return true;
  // Yes saves, which clears the modified marks and ends the loop. No lets the window close and
  // drops the changes, while Cancel or a failed save keeps it open.
  while (anyChanged()) {
    const MsgAnswer answer =
        MsgBox("Save " + entry_.recipe_name + " log entry?", "Save Confirmation",
               {MsgButtons::kYesNoCancel, MsgIcon::kQuestion});
    if (answer == MsgAnswer::kNo) return true;
    if (answer != MsgAnswer::kYes) return false;
    if (!save()) return false;
  }
  return true;
}

void LogWindow::windowActivated(bool active) {
  active_ = active;
  shell_.SetHelpContext(active ? kHelpLogWindow : kHelpMainWindow);
  for (int command : {kCmSave, kCmEditUndo, kCmHopIbuCalculator, kCmPrint}) {
    shell_.EnableCommand(command, active);
  }
  // Unlike the commands above, judging also needs a stored entry, so it stays disabled for a new
  // one until save enables it.
  shell_.EnableCommand(kCmJudgeLog, active && entry_.id_log != 0 && !new_entry_);
  shell_.EnableMenuCommand(kCmPrintLabels, active);
  shell_.EnableEditMenu(active);
  // These four are switched off when the window becomes active and are not switched on again when
  // it is left.
  if (active) {
    shell_.EnableCommand(kCmFind, false);
    shell_.EnableCommand(kCmFindNext, false);
    shell_.EnableMenuCommand(kCmReplace, false);
    shell_.EnableMenuCommand(kCmSaveToFile, false);
  }
}

}  // namespace diduv
