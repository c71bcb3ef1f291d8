// The shell's calls into the brewing database (see program_data.h): the only file of the shell
// that includes database/ headers.
#include "app/program_data.h"

#include <QApplication>
#include <memory>

#include "base/msgbox.h"
#include "base/process_wide.h"
#include "database/backup.h"
#include "database/data_lock.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/preferences.h"
#include "database/recipe_filter.h"
#include "database/records.h"
#include "database/screen_seams.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"

namespace diduv {

// Gives the shell plain functions that forward to the database layer and turn its results into a
// bool plus a message. Three things live here for the whole run: the directory lock, the status
// dialog of the upgrade, and the flag that the settings were read. At start the directory is set
// before it is locked and before the tables open; then come the lists, the settings and the recipe
// list.
static_assert(kExternalEditorCapacity == kExternalEditorLength);

namespace {

// The status dialog of the recipe table's upgrade at start, before the main window exists.
class UpgradeStatusDialog : public StatusSeam {
 public:
  bool Open(std::string_view title, std::string_view line) override {
    dialog_.reset(StatusDialog::OpenStatusDialog(nullptr, true));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
    if (dialog_ == nullptr) return false;
    dialog_->SetStatusTitle(std::string(title));
    dialog_->SetStatusLine1(std::string(line));
    return true;
  }
  void Close() override {
    if (cursor_) QApplication::restoreOverrideCursor();
    cursor_ = false;
    if (dialog_ != nullptr) dialog_->HideStatusDialog();
    dialog_.reset();
  }
  bool open() const { return dialog_ != nullptr || cursor_; }

 private:
  std::unique_ptr<StatusDialog> dialog_;
  bool cursor_ = false;
};

// One for the process: the dialog of an upgrade still open when the state is reset goes then.
UpgradeStatusDialog& TheUpgradeStatus() {
  static ProcessWide<UpgradeStatusDialog> status(
      "the status dialog of the upgrade at start", ResetPhase::kClosing,
      [](UpgradeStatusDialog& dialog) { dialog.Close(); },
      [](const UpgradeStatusDialog& dialog) { return !dialog.open(); });
  return *status;
}

}  // namespace

void InstallScreenSeams() {
  SetStatusSeam(&TheUpgradeStatus());
  // Each true pushes a cursor and each false pops one, so the calls must come in pairs.
  SetBusyCursorHandler([](bool busy) {
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  });
}

void RemoveScreenSeams() {
  SetStatusSeam(nullptr);
  SetBusyCursorHandler(nullptr);
}

void SetProgramDataDirectory(const std::string& directory) { SetDataDirectory(directory); }

bool LockProgramDataDirectory(std::string* message) {
  *message = CurrentSession().data_lock.Acquire(DataDirectory());
  if (!message->empty()) return false;
  // With the lock held no other copy is in the middle of a restore: one that was cut short is
  // finished (or undone) before anything reads the data.
  if (!FinishInterruptedRestore(DataDirectory(), message)) {
    CurrentSession().data_lock.Release();
    return false;
  }
  return true;
}

void UnlockProgramDataDirectory() { CurrentSession().data_lock.Release(); }

void CloseProgramTables() { CloseAllAreas(); }

bool OpenProgramTables(std::string* message) {
  const OpenResult result = OpenDatabase();
  *message = result.message;
  return result.ok;
}

void CreateProgramLists() { CreateLists(); }
void ReadProgramSettings() { ReadSettings(); }

bool ProgramSettingsRead() { return CurrentSession().settings.read(); }
void EmptyProgramRecipeList() {
  RecipeList().Clear();
  if (FilterActive()) ResetRecipeFilter();
}

char SortOrderSetting() { return SortOrder(); }
void SetSortOrderSetting(char order) { SetSortOrder(order); }
char ToolbarPositionSetting() { return ToolbarPosition(); }
void SetToolbarPositionSetting(char position) { SetToolbarPosition(position); }
const std::string& ExternalEditorSetting() { return ExternalEditor(); }
void SetExternalEditorSetting(const std::string& path) { SetExternalEditor(path); }

void WriteProgramSettings() {
  // Settings never read in this run would overwrite the user's file with the defaults.
  if (!CurrentSession().settings.read()) return;
  std::string message;
  // The preferences of this run would be lost without a word otherwise.
  if (!WriteSettings(&message)) MsgBox(message, "DiduV", {MsgButtons::kOk, MsgIcon::kStop});
}

void DisposeProgramLists() {
  SetRecipeFilter(nullptr);
  DisposeLists();
}

bool BackUpProgramDataAtStart(std::string* message) {
  message->clear();
  if (!ReadPreferences()) static_cast<void>(WritePreferences());
  std::string path;
  const Status s = BackUpIfChanged(DataDirectory(), BackupsToKeep(), &path);
  if (s.ok()) return true;
  *message = "The data could not be backed up at the start (" + s.message() +
             "). DiduV starts without it; File, Back Up Now tries again.";
  return false;
}

bool BackUpProgramData(std::string* path, std::string* message) {
  CommitProgramTables();
  WriteProgramSettings();
  const std::string folder = BackupFolderOf(DataDirectory());
  const Status s = MakeBackup(DataDirectory(), folder, path);
  if (!s.ok()) {
    *message = "The data could not be backed up: " + s.message();
    return false;
  }
  RemoveOldBackups(folder, BackupsToKeep(), *path);
  return true;
}

void CommitProgramTables() {
  const int current = CurrentArea();
  for (int area = kRecipeArea; area <= kStyleArea; ++area) {
    if (!AreaInUse(area)) continue;
    Select(area);
    Commit();  // its indexes too
  }
  Select(current);
}

bool ReopenProgramData(const std::function<bool()>& with_tables_closed, std::string* message) {
  message->clear();
  WriteProgramSettings();
  CloseProgramTables();
  DisposeProgramLists();
  ResetSettings();  // not read: not written at the end unless read again
  if (!with_tables_closed()) return false;
  if (!OpenProgramTables(message)) return false;
  ReadPreferences();
  CreateProgramLists();
  ReadProgramSettings();  // the recipe list is built by its next user, as at the start
  return true;
}

}  // namespace diduv
