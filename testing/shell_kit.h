// Test helpers of the shell: a launcher and a help service that record what the program asks
// for, scripted message boxes and modal dialogs, a child window whose answers a test sets, and a
// temporary data directory. Only the shell's tests use this header.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/services.h"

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
  int style = 0;
};

// Installs a MsgBox handler that records every box and answers with answer(); restores the
// default handler when destroyed.
class ScriptedBoxes {
 public:
  ScriptedBoxes();
  ~ScriptedBoxes();
  std::vector<ShownBox> shown;
  std::function<int(const ShownBox&)> answer;  // null: the box's default button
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
// handled_commands), enables the commands of a recipe window while it is active, and answers the
// close check with may_close.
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

  ShellServices& shell;
  bool may_close = true;
  int close_checks = 0;
  std::vector<int> handled_commands;
  std::vector<int> offered;
  std::vector<bool> activations;
  bool* destroyed_flag = nullptr;
};

// A fresh directory under the test temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const QString& path() const { return path_; }
  std::string slash_path() const { return (path_ + "/").toStdString(); }

 private:
  QString path_;
};

}  // namespace diduv
