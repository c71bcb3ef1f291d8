// A picture of the main window with two child windows, for a person to look at: written only when
// DIDUV_SCREENSHOT names a PNG file (run under Xvfb to see the real rendering).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <memory>

#include "app/application.h"
#include "app/owl_toolbar.h"
#include "app/program_data.h"
#include "controls/clipboard_edit.h"
#include "database/settings.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "storage/engine.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Starts the real application on a temporary data directory, opens two plain text windows as its
// recipe children and saves grabs of the start dialog, the main window and the enlarged toolbar.
// The child maker installed by the test builds each RecipeLike, which reports its activation back
// through the shell, so the toolbar and menu are drawn as for an open recipe.
class RecipeLike : public ClipboardEdit, public ChildWindow {
 public:
  RecipeLike(ShellServices& shell, const QString& title, const QString& text) : shell_(shell) {
    setWindowTitle(title);
    setPlainText(text);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCommandTargets(shell.EditTargets());
  }
  void ActivationChanged(bool active) override {
    // Passing active on, rather than true, also switches the commands off again when the window
    // loses the activation.
    for (int command :
         {kCmSave, kCmSaveToFile, kCmPrint, kCmEditUndo, kCmFind, kCmFindNext, kCmReplace}) {
      shell_.EnableCommand(command, active);
    }
    shell_.EnableEditMenu(active);
  }

 private:
  ShellServices& shell_;
};

TEST(ScreenshotTest, MainWindowWithTwoRecipes) {
  // An empty value counts as unset, and the test is skipped before any program state is touched.
  const QByteArray target = qgetenv("DIDUV_SCREENSHOT");
  if (target.isEmpty()) GTEST_SKIP() << "DIDUV_SCREENSHOT not set";
  testing::FreshProgramState fresh;
  TempDir data;
  SetProgramDataDirectory(data.slash_path());
  // The application gets pointers to launcher and help, so both are declared outside its block and
  // outlive it.
  RecordingLauncher launcher;
  RecordingHelp help;
  ScriptedDialogs dialogs;
  dialogs.answer = [&](QDialog& dialog) {
    // The events must run between show and grab, so that the dialog is laid out and painted. The
    // target needs ".png" in its name: "main.png" gives "main-about.png" here.
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(QString::fromLocal8Bit(target).replace(".png", "-about.png"));
    dialog.hide();
    return static_cast<int>(QDialog::Accepted);
  };
  {
    ZivuApplication app(MainWindowDeps{&launcher, &help});
    ASSERT_TRUE(app.Start());
    ZivuMainWindow* w = app.mainWindow();
    w->ReplaceChildMaker(
        kRecipeWindowKind, [](ShellServices& shell, const ChildRequest& r) -> QWidget* {
          // Id 1 is the pale ale; any other id, such as the 2 requested below, gets the stout.
          if (r.recipe_id == 1) {
            return new RecipeLike(shell, "Cascade Pale Ale",
                                  "Cascade Pale Ale  (5 gallons, all grain)\n\n"
                                  "Malts\n\t8 lb\tpale two-row\n\t1 lb\tcrystal 40L\n\n"
                                  "Hops\n\t1 oz\tCascade 5.5%\t60 min\n\t1 oz\tCascade\t5 min\n\n"
                                  "Mash at 152 F for 60 minutes.\nOG 1.052  FG 1.012\n");
          }
          return new RecipeLike(shell, "Oatmeal Stout",
                                "Oatmeal Stout\n\n\t7 lb\tpale malt\n\t1 lb\tflaked oats\n"
                                "\t0.75 lb\troasted barley\n");
        });
    w->resize(900, 620);
    w->RequestChild({kRecipeWindowKind, 2});
    w->RequestChild({kRecipeWindowKind, 1});
    w->documentArea()->cascadeSubWindows();
    // Cascading sets sizes of its own, so the common size comes after it.
    for (QMdiSubWindow* sub : w->documentArea()->subWindowList()) sub->resize(520, 360);
    QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QString::fromLocal8Bit(target)));
    // The toolbar three times as large, to see its pixels.
    QImage toolbar = w->toolbar()->grab().toImage().copy(0, 0, 420, 32);
    // The 420 by 32 cut becomes 1260 by 96, unsmoothed so that each pixel stays a sharp block.
    toolbar = toolbar.scaled(toolbar.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    toolbar.save(QString::fromLocal8Bit(target).replace(".png", "-toolbar.png"));
    w->close();
  }
  // Runs once the application is gone, but while data still holds the directory.
  CloseProgramTables();
}

}  // namespace
}  // namespace diduv
