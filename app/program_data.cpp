// The shell's calls into the brewing database (see program_data.h): the only file of the shell
// that includes database/ headers.
#include "app/program_data.h"

#include <QApplication>
#include <memory>

#include "database/data_lock.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_filter.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "database/tables.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"
#include "storage/msgbox.h"

namespace diduv {

static_assert(kExternalEditorCapacity == kExternalEditorLength);

namespace {

DataDirectoryLock& TheLock() {
  static DataDirectoryLock lock;
  return lock;
}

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

 private:
  std::unique_ptr<StatusDialog> dialog_;
  bool cursor_ = false;
};

UpgradeStatusDialog& TheUpgradeStatus() {
  static UpgradeStatusDialog status;
  return status;
}

}  // namespace

void InstallScreenSeams() {
  SetStatusSeam(&TheUpgradeStatus());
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
  *message = TheLock().Acquire(DataDirectory());
  return message->empty();
}

void UnlockProgramDataDirectory() { TheLock().Release(); }

void CloseProgramTables() { CloseAllAreas(); }

bool OpenProgramTables(std::string* message) {
  const OpenResult result = OpenDatabase();
  *message = result.message;
  return result.ok;
}

void CreateProgramLists() { CreateLists(); }
namespace {
bool settings_read = false;
}  // namespace

void ReadProgramSettings() {
  ReadSettings();
  settings_read = true;
}

bool ProgramSettingsRead() { return settings_read; }
void BuildProgramRecipeList() { BuildRecipeList(); }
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
  std::string message;
  // The preferences of this run would be lost without a word otherwise.
  if (!WriteSettings(&message)) MsgBox(message, "DiduV", kMbOk | kMbIconStop);
}

void DisposeProgramLists() {
  SetRecipeFilter(nullptr);
  DisposeLists();
}

}  // namespace diduv
