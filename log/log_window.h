// LogWindow: the brewing log of one batch, a document window built from its form. It shows the
// dates, the measured gravities with the alcohol they give, the bitterness and the notes of a log
// entry; its hop additions are edited in the hop IBU calculator. Save (OK, F2) stores the entry
// with database/log_store.h, Delete removes it, Close asks about unsaved changes, and the
// "Recipe" button shows the recipe the batch was brewed from. From it the batch is judged
// (log/judging.h), its bottle labels printed (log/label_dialog.h) and the log report printed.
// While it is active its commands are enabled and the help context is the log window's.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "database/log_store.h"
#include "shell/dialog_window.h"

class QLineEdit;

namespace Ui {
class LogWindow;
}

namespace diduv {

class StatusDialog;

class LogWindow : public tDialogWindow {
 public:
  // Opens the stored entry id_log, or a new entry for the recipe id_rcp when id_log is 0.
  LogWindow(ShellServices& shell, int32_t id_log, int32_t id_rcp, QWidget* parent = nullptr);
  ~LogWindow() override;

  int32_t entryNumber() const { return entry_.id_log; }
  int32_t recipeNumber() const { return entry_.id_rcp; }
  const std::string& recipeName() const { return entry_.recipe_name; }
  bool isNewEntry() const { return new_entry_; }
  // The entry as the fields show it now (the texts the store reads).
  LogEntryData fieldTexts() const;
  const HopRows& hopRows() const { return rows_; }
  // The alcohol shown, 0 when a gravity is missing.
  double alcohol() const { return alcohol_; }

  // Whether any field was changed since the entry was loaded or saved (the hop rows included).
  bool anyChanged() const;
  // Save: "No changes made" when nothing changed; otherwise the fields are checked and the entry
  // stored. True when the entry was stored.
  bool save();
  // Recomputes the alcohol from the gravity fields and shows it.
  void refreshAlcohol();
  // The window's own status dialog, made at the first use; null when it cannot be made.
  StatusDialog* statusWindow();

  // The hop IBU calculator over this entry's hop rows (Tools, Hop IBU Calculator, or a right click
  // on the IBU field).
  void hopIbuCalculator();
  // Delete.
  void deleteEntry();
  // The "Recipe" button.
  void showRecipe();
  // Print: the log report, after the save question when something was changed.
  void printReport();

  // ChildWindow.
  bool CanClose() override;
  // Other methods for the figures: the bitterness label names the one the calculator now uses.
  void FigureMethodsChanged() override { showIbuLabel(); }

 protected:
  void windowActivated(bool active) override;
  // OK saves the entry; Cancel closes the window (asking about changes).
  void okPressed() override;

 private:
  void showEntry();
  void showIbuLabel();
  void markUnchanged();
  void updateModified();
  void gravityEdited(QLineEdit* field);

  ShellServices& shell_;
  // The form (built by uic, kept out of this header so that app/ needs no form of log/).
  std::unique_ptr<Ui::LogWindow> ui_;
  LogEntryData entry_;
  HopRows rows_;
  // The rows were set by the calculator (or the prefill of a new entry) since the last save:
  // Save writes them. Otherwise a stored entry keeps its stored hop additions as they are, also
  // when rows_ is empty because the calculator never showed them.
  bool rows_set_ = false;
  bool rows_changed_ = false;
  bool new_entry_ = false;
  bool active_ = false;
  bool closing_without_questions_ = false;
  double alcohol_ = 0;
  QPointer<StatusDialog> status_;
};

}  // namespace diduv
