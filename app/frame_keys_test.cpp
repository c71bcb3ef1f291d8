// The frame's keys after dialogs, as a person meets them: every modal dialog of the menus (and of
// a log window and a recipe window) really shown and closed, Options, Import ZXF run on a real
// file through the real file dialog, the status dialog and the message boxes; after each, F3 and
// Alt+L pressed where the keyboard is must still open Get Recipe and Open Log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "base/msgbox.h"
#include "database/lists.h"
#include "database/log_store.h"
#include "database/recipe_lookup.h"
#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "reference/reference_windows.h"
#include "shell/command_ids.h"
#include "shell/message_box.h"
#include "shell/seams.h"
#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

const std::string kRecipes =
    "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n"
    "MPale Ale\r\nM1 oz Cascade\r\n"
    "DTemplate Ale,Ale,5.0,4,Extract,1.048,1.010,T,gallons,75\r\n"
    "MTemplate Ale\r\n";

class FrameKeysTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    testing::WriteBytes(files_.slash_path() + "swap.zxf", kRecipes);
    StartProgram();
    if (HasFatalFailure()) return;
    // Real message boxes and dialogs: each is shown, becomes the active window as it does for a
    // person, and is closed (a file dialog with pick_ chosen, when set).
    InstallQtMessageBoxes([this] { return w_; });
    SetModalRunner([this](QDialog& dialog) {
      shown_.push_back(dialog.windowTitle().toStdString());
      dialog.setWindowModality(Qt::ApplicationModal);
      dialog.show();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << shown_.back();
      auto* files = qobject_cast<QFileDialog*>(&dialog);
      if (files != nullptr && !pick_.isEmpty()) {
        files->selectFile(pick_);
        QMetaObject::invokeMethod(files, &QDialog::accept);
      } else {
        dialog.reject();
      }
      QApplication::processEvents();
      return dialog.result();
    });
  }

  void TearDown() override {
    SetModalRunner(nullptr);
    SetMsgBoxHandler(nullptr);
    MainWindowFixture::TearDown();
  }

  // Presses key where the keyboard is once the events already waiting have run (as they have
  // by the time a person presses the next key): the focus widget, else the active window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window takes the keys";
    EXPECT_EQ(target->window(), w_) << target->metaObject()->className();
    QTest::keyClick(target, key, modifiers);
  }

  std::vector<std::string> shown_;
  QString pick_;
  LogEntryData log_;
  TempDir files_;
};

TEST_F(FrameKeysTest, F3AndAltLWorkAfterEveryDialogAndAnImport) {
  struct Step {
    const char* name;
    const char* dialog;  // the title of the first dialog it shows ("" for none but a status one)
    std::function<void()> open;
  };
  const auto command = [this](int id) { return [this, id] { w_->DispatchCommand(id); }; };
  const Step steps[] = {
      {"Import ZXF", "Import ZXF file",
       [this] {
         pick_ = files_.path() + "/swap.zxf";
         w_->DispatchCommand(kCmImportZxf);
         pick_.clear();
         // A batch of the pale ale, so that Open Log always has an entry to show.
         FoundRecipe pale;
         ASSERT_TRUE(FindRecipeByName("Pale Ale", &pale));
         log_.id_rcp = pale.id;
         log_.date_started = "06/05/2027";
         ASSERT_EQ(StoreLogEntry(&log_, nullptr, false).status, LogStoreOutcome::Status::kStored);
       }},
      {"About", "About", command(kCmAbout)},
      {"Get Recipe", "Recipe Selection", command(kCmGetRecipe)},
      {"Get Template", "Recipe Selection", command(kCmGetTemplate)},
      {"Delete", "Recipe Selection", command(kCmDelete)},
      {"Filter", "DIDUV Filter", command(kCmFilterRecipes)},
      {"Printer setup", "Printer Setup", command(kCmPrinterSetup)},
      {"Pack Database", "", command(kCmPackDatabase)},
      {"Export to ZXF", "Export to ZXF file", command(kCmExportZxf)},
      {"Export to text", "Export to text file", command(kCmExportText)},
      {"Export to BeerXML", "Export to BeerXML file", command(kCmExportBeerXml)},
      {"Import BeerXML", "Import BeerXML file", command(kCmImportBeerXml)},
      {"Hop Maintenance", "Hop Maintenance", command(kCmHopMaintenance)},
      {"Malt Maintenance", "Malt/Sugar Maintenance", command(kCmMaltMaintenance)},
      {"Style Maintenance", "Recipe Style Maintenance", command(kCmStyleMaintenance)},
      {"Configure Editor", "Configure Editor", command(kCmConfigureEditor)},
      {"IBU Preferences", "Hop IBU Preferences", command(kCmIbuPreferences)},
      {"a recipe window's details", "DIDUV Recipe Details",
       [this] {
         w_->RequestChild({kRecipeWindowKind});
         w_->DispatchCommand(kCmSave);
       }},
      {"a recipe window's Find", "Find", command(kCmFind)},
      {"a log window's IBU calculator", "Hop IBU Calculator",
       [this] {
         w_->DispatchCommand(kCmCloseAll);
         w_->RequestChild({kLogWindowKind, 0, log_.id_log});
         w_->DispatchCommand(kCmHopIbuCalculator);
       }},
      {"a log window's judging", "Recipe Judging", command(kCmJudgeLog)},
      {"a log window's labels", "Print Beer Labels", command(kCmPrintLabels)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    shown_.clear();
    step.open();
    EXPECT_EQ(shown_.empty() ? "" : shown_[0], step.dialog);
    if (HasFatalFailure()) return;
    shown_.clear();
    Press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(shown_, std::vector<std::string>{"Recipe Selection"});
    shown_.clear();
    Press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(shown_, std::vector<std::string>{"Log Selection"});
  }
}

}  // namespace
}  // namespace diduv
