// The Qt half of the test kit: a launcher and a help service that record what the program asks
// for, scripted message boxes, modal dialogs and file choosers, a fake ShellServices that records
// what a window asks of the frame, a child window whose answers a test sets, a temporary
// directory, and the reset of all program state with the shell's seams.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/msgbox.h"
#include "printing/current_printer.h"
#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/status_dialog.h"
#include "testing/temp_files.h"

namespace diduv {

class RecordingLauncher : public Launcher {
 public:
  struct Started {
    QString program;
    QStringList arguments;
  };
  bool Start(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments});
    return result;
  }
  std::vector<Started> started;
  bool result = true;
};

class RecordingHelp : public HelpService {
 public:
  void ShowContext(int32_t context) override {
    calls.push_back("context " + std::to_string(context));
  }
  void ShowIndex() override { calls.push_back("index"); }
  void ShowHelpOnHelp() override { calls.push_back("help on help"); }
  void CloseHelp() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

struct ShownBox {
  std::string text;
  std::string caption;
  MsgStyle style;
};

// Installs a MsgBox handler that records every box and answers with answer(); restores the
// default handler when destroyed.
class ScriptedBoxes {
 public:
  ScriptedBoxes();
  ~ScriptedBoxes();
  std::vector<ShownBox> shown;
  std::function<MsgAnswer(const ShownBox&)> answer;  // null: the box's default button
};

// Installs a modal runner that records each dialog's title and texts and answers with
// answer(dialog) (null: Accepted); restores the default runner when destroyed.
class ScriptedDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs();
  struct Seen {
    QString title;
    QStringList labels;   // the texts of its labels, in creation order
    QStringList buttons;  // the texts of its push buttons
  };
  std::vector<Seen> seen;
  std::function<int(QDialog&)> answer;
};

// A child window for tests: it records the commands it is offered (handling those in
// handled_commands), enables the commands of a recipe window and sets help_context while it is
// active, shows recipe_number as its recipe, and answers the close check with may_close.
class TestChild : public QLabel, public ChildWindow {
 public:
  TestChild(ShellServices& shell, QString title);
  ~TestChild() override;

  void ActivationChanged(bool active) override;
  bool HandleCommand(int command) override;
  bool CanClose() override {
    ++close_checks;
    return may_close;
  }
  int32_t RecipeNumber() const override { return recipe_number; }

  ShellServices& shell;
  int32_t help_context = 2;  // the recipe window's
  int32_t recipe_number = 0;
  bool may_close = true;
  int close_checks = 0;
  std::vector<int> handled_commands;
  std::vector<int> offered;
  std::vector<bool> activations;
  bool* destroyed_flag = nullptr;
};

// A fresh directory under the test temporary directory, removed at the end (TempDirectory with
// its path as a QString).
class TempDir {
 public:
  TempDir() : path_(QString::fromStdString(dir_.path())) {}
  const QString& path() const { return path_; }
  std::string slash_path() const { return dir_.path() + "/"; }

 private:
  testing::TempDirectory dir_;
  QString path_;
};

// Installs a file chooser that records every request and answers with the next of answers (an
// empty text, the user's Cancel, once they run out); restores the real chooser when destroyed.
class ScriptedFiles {
 public:
  ScriptedFiles();
  ~ScriptedFiles();
  std::vector<FileRequest> requests;
  std::vector<QString> answers;

 private:
  size_t next_ = 0;
};

// A frame for a window under test: it records which commands the window enables (menu item and
// toolbar button apart), the help context, the child requests and the recipes asked to be shown,
// and offers a status dialog, a launcher that records, a printer named by the recording printer
// (testing/recording_printer.h) and a hidden parent widget. A test can make the children of a
// kind with child_makers; without one a request only records.
class FakeShell : public ShellServices {
 public:
  FakeShell();
  ~FakeShell() override;

  void EnableCommand(int command, bool enabled) override;
  void EnableMenuCommand(int command, bool enabled) override { menu_enabled[command] = enabled; }
  void EnableToolCommand(int command, bool enabled) override { tool_enabled[command] = enabled; }
  bool CommandEnabled(int command) const override;
  void EnableEditMenu(bool enabled) override { edit_menu_enabled = enabled; }
  EditCommandTargets EditTargets() override;
  int32_t HelpContext() const override { return help_context; }
  void SetHelpContext(int32_t context) override { help_context = context; }
  void ShowHelp(int32_t context) override { help_shown.push_back(context); }
  QWidget* RequestChild(const ChildRequest& request) override;
  // Recorded only.
  QWidget* ShowRecipe(int32_t recipe_id) override {
    shown_recipes.push_back(recipe_id);
    return nullptr;
  }
  int32_t ActiveRecipeNumber() const override { return active_recipe; }
  // Recorded only: the fake has no main window to serve them.
  void RunCommand(int command) override { run_commands.push_back(command); }
  StatusDialog* MainStatusDialog(bool cancel_shown) override;
  const CurrentPrinter& Printer() const override { return printer; }
  QWidget* MainWidget() override { return main_widget_.get(); }
  Launcher& ProgramLauncher() override { return launcher; }
  // The session of the test's reset (testing/program_state.h).
  DatabaseSession& Session() override;

  std::map<int, bool> menu_enabled;
  std::map<int, bool> tool_enabled;
  bool edit_menu_enabled = false;
  int32_t help_context = kHelpMainWindow;
  std::vector<int32_t> help_shown;
  std::vector<ChildRequest> child_requests;
  std::vector<int32_t> shown_recipes;
  int32_t active_recipe = 0;
  std::vector<int> run_commands;
  std::map<std::string, ChildMaker, std::less<>> child_makers;  // by kind name
  std::vector<QPointer<QWidget>> children;  // made by child_makers, deleted with the shell
  CurrentPrinter printer;
  RecordingLauncher launcher;

 private:
  std::unique_ptr<QWidget> main_widget_;
  QPointer<StatusDialog> status_;
};

// The widget of type W named name below root (its object name in the form, or the one the dialog
// gives it); a test failure, and null, when there is none.
template <class W>
W* Named(const QObject* root, const QString& name) {
  W* found = root->findChild<W*>(name);
  if (found == nullptr) {
    ADD_FAILURE() << "no " << W::staticMetaObject.className() << " named \"" << name.toStdString()
                  << "\"";
  }
  return found;
}

}  // namespace diduv

// How GoogleTest prints a QString in a failure: quoted, as UTF-8 ("Pale Ale"), not as its bytes.
void PrintTo(const QString& text, std::ostream* out);

namespace diduv {
// A child request in a failure: {"recipe window", recipe 7, log 0}.
void PrintTo(const ChildRequest& request, std::ostream* out);
}  // namespace diduv
