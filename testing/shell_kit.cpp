// The Qt half of the test kit (see shell_kit.h).
#include "testing/shell_kit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <cstdlib>

#include "base/msgbox.h"
#include "database/session.h"
#include "shell/command_ids.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "testing/program_state.h"
#include "testing/recording_printer.h"

namespace diduv {

// Puts recorders in place of the user and of the frame, so that code which shows boxes, runs
// dialogs or picks files can be tested unattended. The scripted classes install a handler that
// captures this and writes down each request before answering it; their destructors pass null, so
// a handler installed earlier does not come back. A TestChild reports its activation to its
// ShellServices, and FakeShell keeps what arrives there in maps and vectors for the test to read.
ScriptedBoxes::ScriptedBoxes() {
  SetMsgBoxHandler([this](const std::string& text, const std::string& caption, MsgStyle style) {
    shown.push_back({text, caption, style});
    return answer ? answer(shown.back()) : DefaultAnswer(style.buttons);
  });
}

ScriptedBoxes::~ScriptedBoxes() { SetMsgBoxHandler(nullptr); }

ScriptedDialogs::ScriptedDialogs() {
  SetModalRunner([this](QDialog& dialog) {
    Seen s;
    s.title = dialog.windowTitle();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      // A label without text, such as one that holds only a picture, is left out; buttons are kept
      // even when their text is empty.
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
  // The flag outlives the widget, so a test can learn of the deletion without touching the deleted
  // object.
  if (destroyed_flag != nullptr) *destroyed_flag = true;
}

void TestChild::ActivationChanged(bool active) {
  activations.push_back(active);
  for (int command :
       {kCmSave, kCmSaveToFile, kCmPrint, kCmEditUndo, kCmFind, kCmFindNext, kCmReplace}) {
    shell.EnableCommand(command, active);
  }
  shell.EnableEditMenu(active);
  shell.SetHelpContext(active ? help_context : kHelpMainWindow);
}

bool TestChild::HandleCommand(int command) {
  offered.push_back(command);
  for (int handled : handled_commands) {
    if (handled == command) return true;
  }
  return false;
}

ScriptedFiles::ScriptedFiles() {
  SetFileChooser([this](const FileRequest& request) {
    requests.push_back(request);
    // With one answer "a", the second request gets an empty text; next_ stays at 1, so an answer
    // added later serves the third.
    return next_ < answers.size() ? answers[next_++] : QString();
  });
}

ScriptedFiles::~ScriptedFiles() { SetFileChooser(nullptr); }

FakeShell::FakeShell() : main_widget_(std::make_unique<QWidget>()) {
  printer.SelectPrinter(testing::kRecorderName);
}

FakeShell::~FakeShell() {
  // A child already deleted has left a null QPointer, and deleting null does nothing.
  for (const QPointer<QWidget>& child : children) delete child.data();
  // The status dialog goes with its parent, the main widget.
}

void FakeShell::EnableCommand(int command, bool enabled) {
  EnableMenuCommand(command, enabled);
  EnableToolCommand(command, enabled);
}

bool FakeShell::CommandEnabled(int command) const {
  // A command not yet set counts as disabled, and only the menu's state decides.
  auto it = menu_enabled.find(command);
  return it != menu_enabled.end() && it->second;
}

EditCommandTargets FakeShell::EditTargets() {
  return EditCommandTargets{[this](int command, bool on) { EnableMenuCommand(command, on); },
                            [this](int command, bool on) { EnableToolCommand(command, on); }};
}

QWidget* FakeShell::RequestChild(const ChildRequest& request) {
  child_requests.push_back(request);
  auto it = child_makers.find(request.kind.name);
  // The request is already recorded here, so a test sees it even without a maker.
  if (it == child_makers.end() || !it->second) return nullptr;
  QWidget* child = it->second(*this, request);
  if (child != nullptr) children.push_back(child);
  return child;
}

DatabaseSession& FakeShell::Session() { return CurrentSession(); }

StatusDialog* FakeShell::MainStatusDialog(bool cancel_shown) {
  // The QPointer turns null when the dialog is deleted, so the next call opens a new one.
  if (status_ == nullptr) {
    status_ = StatusDialog::OpenStatusDialog(main_widget_.get(), cancel_shown);
  } else {
    status_->SetCancelShown(cancel_shown);
  }
  return status_;
}

}  // namespace diduv

// Global because GoogleTest finds PrintTo through the argument's namespace, and QString has none.
void PrintTo(const QString& text, std::ostream* out) {
  *out << ::testing::PrintToString(text.toStdString());
}

namespace diduv {

void PrintTo(const ChildRequest& request, std::ostream* out) {
  *out << "{\"" << request.kind.name << "\", recipe " << request.recipe_id << ", log "
       << request.log_id << "}";
}

}  // namespace diduv
