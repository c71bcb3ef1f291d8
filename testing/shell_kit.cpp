// The Qt half of the test kit (see shell_kit.h).
#include "testing/shell_kit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <cstdlib>

#include "shell/command_ids.h"
#include "shell/seams.h"
#include "storage/msgbox.h"

namespace diduv {

ScriptedBoxes::ScriptedBoxes() {
  SetMsgBoxHandler([this](const std::string& text, const std::string& caption, int style) {
    shown.push_back({text, caption, style});
    return answer ? answer(shown.back()) : DefaultButton(style);
  });
}

ScriptedBoxes::~ScriptedBoxes() { SetMsgBoxHandler(nullptr); }

ScriptedDialogs::ScriptedDialogs() {
  SetModalRunner([this](QDialog& dialog) {
    Seen s;
    s.title = dialog.windowTitle();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) s.labels.push_back(label->text());
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      s.buttons.push_back(button->text());
    seen.push_back(s);
    return answer ? answer(dialog) : static_cast<int>(QDialog::Accepted);
  });
}

ScriptedDialogs::~ScriptedDialogs() { SetModalRunner(nullptr); }

TestChild::TestChild(ShellServices& shell_services, QString title) : shell(shell_services) {
  setWindowTitle(title);
  setText(title);
  setMinimumSize(200, 120);
}

TestChild::~TestChild() {
  if (destroyed_flag != nullptr) *destroyed_flag = true;
}

void TestChild::ActivationChanged(bool active) {
  activations.push_back(active);
  for (int command :
       {kCmSave, kCmSaveToFile, kCmPrint, kCmEditUndo, kCmFind, kCmFindNext, kCmReplace}) {
    shell.EnableCommand(command, active);
  }
  shell.EnableEditMenu(active);
  shell.SetHelpContext(active ? kHelpRecipeWindow : kHelpMainWindow);
}

bool TestChild::HandleCommand(int command) {
  offered.push_back(command);
  for (int handled : handled_commands) {
    if (handled == command) return true;
  }
  return false;
}

TempDir::TempDir() {
  QString pattern = QString::fromStdString(::testing::TempDir()) + "diduv-shell-XXXXXX";
  std::string bytes = pattern.toStdString();
  char* made = ::mkdtemp(bytes.data());
  path_ = made == nullptr ? QString() : QString::fromLocal8Bit(made);
}

TempDir::~TempDir() {
  if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

}  // namespace diduv
