// The program's message boxes and the halting error reporter (see message_box.h).
#include "shell/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <cstdlib>
#include <vector>

#include "base/msgbox.h"
#include "base/process_wide.h"
#include "controls/program_text.h"
#include "shell/seams.h"
#include "storage/error_state.h"

namespace diduv {

namespace {

HaltAction& TheHaltAction() {
  static ProcessWide<HaltAction> action("the halt action");
  return *action;
}

// Set while "Program halted." is shown and the end path runs.
bool& Halting() {
  static ProcessWide<bool> halting("the halting flag");
  return *halting;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::kOk:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kStop:
      return QMessageBox::Critical;
    case MsgIcon::kQuestion:
      return QMessageBox::Question;
    case MsgIcon::kExclamation:
      return QMessageBox::Warning;
    case MsgIcon::kInformation:
      return QMessageBox::Information;
    case MsgIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

MsgAnswer AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Cancel:
      return MsgAnswer::kCancel;
    case QMessageBox::Yes:
      return MsgAnswer::kYes;
    case QMessageBox::No:
      return MsgAnswer::kNo;
    default:
      return MsgAnswer::kOk;
  }
}

}  // namespace

MsgAnswer ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                           MsgStyle style) {
  QMessageBox box(parent);
  // Names from the tables and from files are never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setWindowTitle(DisplayText(caption));
  box.setIcon(IconOf(style.icon));
  const QMessageBox::StandardButtons buttons = ButtonsOf(style.buttons);
  box.setStandardButtons(buttons);
  box.setDefaultButton(DefaultAnswer(style.buttons) == MsgAnswer::kYes ? QMessageBox::Yes
                                                                       : QMessageBox::Ok);
  const bool has_cancel = (buttons & QMessageBox::Cancel) != 0;
  if (has_cancel) box.setEscapeButton(QMessageBox::Cancel);
  RunModal(box);
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) {
    // Closed without a button: Cancel where there is one, else the default answer.
    if (has_cancel) return MsgAnswer::kCancel;
    return DefaultAnswer(style.buttons);
  }
  return AnswerOf(box.standardButton(clicked));
}

void InstallQtMessageBoxes(std::function<QWidget*()> parent) {
  SetMsgBoxHandler([parent = std::move(parent)](const std::string& text, const std::string& caption,
                                                MsgStyle style) {
    return ShowQtMessageBox(parent ? parent() : nullptr, text, caption, style);
  });
}

void SetHaltAction(HaltAction action) { TheHaltAction() = std::move(action); }

// POSIX systems keep only the low eight bits of an exit status, so 256 would come out as 0; here
// 256 and 0 both become 255, while 216 stays 216.
int ExitStatusOf(int code) { return code >= 1 && code <= 255 ? code : 255; }

void InstallHaltingErrorReporter() {
  SetErrorReporter([](const ErrorReport& report) {
    if (Halting()) {
      // A failure while the end path runs: the tables are as committed as they can be.
      std::_Exit(ExitStatusOf(report.code));
    }
    Halting() = true;
    MsgBox(report.message, report.caption.empty() ? std::string(kHaltCaption) : report.caption,
           {MsgButtons::kOk, MsgIcon::kStop});
    if (TheHaltAction()) {
      TheHaltAction()(report.code);
    } else {
      std::_Exit(ExitStatusOf(report.code));
    }
    Halting() = false;  // only a test's halt action returns
  });
}

}  // namespace diduv
