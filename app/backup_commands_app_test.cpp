// Back Up Now, Restore From Backup and Check Data as a brewer uses them in the running program:
// a backup made, the data changed, the backup restored (not while a window refuses to close),
// damage found in the Check Data window and mended with its Repair button; the program goes on
// with its tables open again.
#include "app/backup_commands_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "base/msgbox.h"
#include "database/backup.h"
#include "database/data_check.h"
#include "database/records.h"
#include "database/tables.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "storage/engine.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

class BackupCommandsAppTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartProgram();
    if (HasFatalFailure()) return;
    w_->ReplaceChildMaker(kRecipeWindowKind, [this](ShellServices& shell, const ChildRequest&) {
      child_ = new TestChild(shell, QStringLiteral("Amber Ale"));
      return child_;
    });
    // Questions are answered Yes, notices OK.
    boxes_.answer = [](const ShownBox& box) {
      return box.style.buttons == MsgButtons::kYesNoCancel ? MsgAnswer::kYes : MsgAnswer::kOk;
    };
  }

  void AddRecipe(int32_t id, const char* name) {
    Select(kRecipeArea);
    ClearRecord();
    Recipe().ID_RCP = id;
    Recipe().NAM_RCP = name;
    Append();
  }

  // The names of the recipes the open recipe table holds, marked deleted or not.
  std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    Select(kRecipeArea);
    for (int32_t r = 2; r <= RecCount(); ++r) {
      GO(r);
      names.push_back(
          Recipe().NAM_RCP.str().substr(0, Recipe().NAM_RCP.str().find_last_not_of(' ') + 1));
    }
    return names;
  }

  std::string Data(const std::string& name) { return data_.slash_path() + name; }

  TestChild* child_ = nullptr;
  ScriptedFiles files_;
};

TEST_F(BackupCommandsAppTest, BackUpChangeRestoreThenCheckAndRepair) {
  AddRecipe(1, "Amber Ale");
  w_->DispatchCommand(kCmBackUpNow);
  const std::vector<std::string> backups = BackupsIn(BackupFolderOf(data_.slash_path()));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(boxes_.shown.back().text, "The data is backed up in " + backups.front() + ".");
  const std::string zip = backups.front();

  AddRecipe(2, "Bock");
  w_->RequestChild(ChildRequest{kRecipeWindowKind});
  child_->may_close = false;
  files_.answers = {QString::fromStdString(zip), QString::fromStdString(zip)};

  // A window that will not close keeps the data as it is.
  w_->DispatchCommand(kCmRestoreBackup);
  EXPECT_EQ(RecipeNames(), (std::vector<std::string>{"Amber Ale", "Bock"}));
  EXPECT_FALSE(std::filesystem::exists(Data(std::string(kRestoreFolderName))));
  EXPECT_EQ(files_.requests.front().directory.toStdString(),
            data_.slash_path() + std::string(kBackupFolderName) + "/");

  child_->may_close = true;
  w_->DispatchCommand(kCmRestoreBackup);
  EXPECT_EQ(RecipeNames(), std::vector<std::string>{"Amber Ale"});
  const std::string restored = boxes_.shown.back().text;
  EXPECT_EQ(restored.rfind("The data is restored from " + zip.substr(zip.rfind('/') + 1) +
                               ".\n\nThe data as it was before is backed up in ",
                           0),
            0u)
      << restored;
  for (int area = kRecipeArea; area <= kStyleArea; ++area) EXPECT_TRUE(AreaInUse(area)) << area;

  // Damage on disk that the open program does not see: a wrong key in the name index.
  std::string index = testing::ReadBytes(Data("RCPNAM.IND"));
  index.replace(index.find("Amber Ale"), 9, "Amber Axe");
  testing::WriteBytes(Data("RCPNAM.IND"), index);
  QString found;
  QString after_repair;
  bool repair_enabled = false;
  bool repaired_shown_at_end = false;
  dialogs_.answer = [&](QDialog& dialog) {
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("findings"));
    auto* repair = dialog.findChild<QPushButton*>(QStringLiteral("repair"));
    found = text->toPlainText();
    repair_enabled = repair->isEnabled();
    const QByteArray shot = qgetenv("DIDUV_SCREENSHOT");
    if (!shot.isEmpty()) {
      dialog.show();
      QApplication::processEvents();
      dialog.grab().save(QString::fromLocal8Bit(shot).replace(".png", "-check-data.png"));
    }
    repair->click();
    after_repair = text->toPlainText();
    repaired_shown_at_end = text->textCursor().atEnd();
    if (!shot.isEmpty()) {
      QApplication::processEvents();
      dialog.grab().save(QString::fromLocal8Bit(shot).replace(".png", "-repaired.png"));
      dialog.hide();
    }
    return static_cast<int>(QDialog::Accepted);
  };
  w_->DispatchCommand(kCmCheckData);
  EXPECT_TRUE(found.contains(
      "RCPNAM.IND: record 2: its key is \"Amber Axe\" where the record gives \"Amber Ale\"\n"))
      << found.toStdString();
  EXPECT_TRUE(repair_enabled);
  EXPECT_TRUE(after_repair.contains("RCPNAM.IND: built again from ZYMSRCP.DBF\n"))
      << after_repair.toStdString();
  EXPECT_TRUE(after_repair.endsWith("No damage found in 6 tables and 9 indexes.\n"))
      << after_repair.toStdString();
  EXPECT_TRUE(repaired_shown_at_end) << "the outcome of the repair is in view";
  EXPECT_EQ(RecipeNames(), std::vector<std::string>{"Amber Ale"});
  EXPECT_EQ(CheckData(data_.slash_path()).damage(), 0);
}

}  // namespace
}  // namespace diduv
