// The servers of Back Up Now, Restore From Backup and Check Data (see backup_commands_app.h).
#include "app/backup_commands_app.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <string>

#include "app/data_check_dialog.h"
#include "app/main_window.h"
#include "app/program_data.h"
#include "app/toolbar_data.h"
#include "base/msgbox.h"
#include "database/backup.h"
#include "database/data_check.h"
#include "database/preferences.h"
#include "database/tables.h"
#include "shell/seams.h"
#include "shell/wait_cursor.h"

namespace diduv {

namespace {

constexpr char kBackUpCaption[] = "Back Up Now";
constexpr char kRestoreCaption[] = "Restore From Backup";
constexpr char kCheckCaption[] = "Check Data";

std::string Local(const QString& text) { return text.toLocal8Bit().toStdString(); }

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Closes every child window, each first asking about unsaved changes; false when one refused
// (then none is closed).
bool CloseChildWindows(ZivuMainWindow& window) {
  window.closeAll();
  if (QMdiArea* area = window.documentArea()) {
    for (QMdiSubWindow* child : area->subWindowList()) {
      if (child->isVisible()) return false;
    }
  }
  return true;
}

// work with the tables closed, everything opened again afterwards and the menu's check marks and
// the toolbar set from the settings read again. When the data cannot be opened again (or work
// says so, with *stop telling why) the user is told and the program ends: false.
bool WithDataClosed(ZivuMainWindow& window, const char* caption,
                    const std::function<bool(std::string* stop)>& work) {
  std::string stop;
  std::string message;
  if (ReopenProgramData([&] { return work(&stop); }, &message)) {
    window.sortOrder(SortOrderSetting());
    window.toolbarPosition(ToolbarPlacementFromLetter(ToolbarPositionSetting()));
    return true;
  }
  MsgBox(message.empty() ? stop : message, caption, {MsgButtons::kOk, MsgIcon::kStop});
  QMetaObject::invokeMethod(
      &window,
      [target = QPointer<ZivuMainWindow>(&window)] {
        if (target) target->RequestTermination();
      },
      Qt::QueuedConnection);
  return false;
}

}  // namespace

void ServeBackUpNow(ZivuMainWindow&) {
  std::string path;
  std::string message;
  bool done = false;
  {
    WaitCursor busy;
    done = BackUpProgramData(&path, &message);
  }
  if (done) {
    MsgBox("The data is backed up in " + path + ".", kBackUpCaption,
           {MsgButtons::kOk, MsgIcon::kInformation});
  } else {
    MsgBox(message, kBackUpCaption, {MsgButtons::kOk, MsgIcon::kStop});
  }
}

void ServeRestoreFromBackup(ZivuMainWindow& window) {
  const std::string data = DataDirectory();
  FileRequest request;
  request.parent = &window;
  request.caption = QString::fromLatin1(kRestoreCaption);
  request.filter = QStringLiteral("DiduV backups (DiduV-*.zip);;Zip files (*.zip);;All files (*)");
  const QString folder = QString::fromLocal8Bit(BackupFolderOf(data).c_str());
  request.directory = QDir(folder).exists() ? folder : QString::fromLocal8Bit(data.c_str());
  const QString chosen = ChooseFile(request);
  if (chosen.isEmpty()) return;
  const std::string zip = Local(QDir::cleanPath(QDir(chosen).absolutePath()));

  std::string refusal;
  bool staged = false;
  {
    WaitCursor busy;
    staged = StageRestore(zip, data, &refusal);
  }
  if (!staged) {
    MsgBox(refusal, kRestoreCaption, {MsgButtons::kOk, MsgIcon::kStop});
    return;
  }
  const MsgAnswer answer =
      MsgBox("Restore the data from " + FileNameOf(zip) +
                 "?\n\nThe data as it is now is backed up first, then replaced by "
                 "the backup's. The open windows are closed.",
             kRestoreCaption, {MsgButtons::kYesNoCancel, MsgIcon::kQuestion});
  if (answer != MsgAnswer::kYes || !CloseChildWindows(window)) {
    DiscardStagedRestore(data);
    return;
  }
  std::string safety;
  Status result;
  const bool reopened = WithDataClosed(window, kRestoreCaption, [&](std::string* stop) {
    WaitCursor busy;
    result = RestoreStaged(data, BackupsToKeep(), zip, &safety);
    if (result.ok()) return true;
    // A restore that failed before its plan left the data as it was; one that failed after it
    // is finished now, or the program must not go on with half of it.
    return FinishInterruptedRestore(data, stop);
  });
  if (!reopened) return;
  if (result.ok()) {
    std::string text = "The data is restored from " + FileNameOf(zip) + ".";
    if (!safety.empty()) text += "\n\nThe data as it was before is backed up in " + safety + ".";
    MsgBox(text, kRestoreCaption, {MsgButtons::kOk, MsgIcon::kInformation});
  } else {
    MsgBox(result.message(), kRestoreCaption, {MsgButtons::kOk, MsgIcon::kStop});
  }
}

void ServeCheckData(ZivuMainWindow& window) {
  DataCheckResult check;
  {
    WaitCursor busy;
    CommitProgramTables();
    check = CheckData(DataDirectory());
  }
  DataCheckDialog(window, check, [&window]() -> std::optional<RepairResult> {
    if (!CloseChildWindows(window)) return std::nullopt;
    RepairResult result;
    WithDataClosed(window, kCheckCaption, [&](std::string*) {
      WaitCursor busy;
      result = RepairData(DataDirectory(), BackupsToKeep());
      return true;
    });
    return result;
  });
}

}  // namespace diduv
