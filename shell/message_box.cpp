// The program's message boxes and the halting error reporter (see message_box.h).
#include "shell/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <cstdlib>
#include <vector>

#include "controls/program_text.h"
#include "shell/seams.h"
#include "storage/error_state.h"
#include "storage/msgbox.h"

namespace diduv {

namespace {

// Shows the MsgBox seam's messages as Qt boxes and ends the program after an engine error. A style
// number is split by masks into buttons, icon and default button, and the button clicked is turned
// back into a seam id. The error reporter shows its report through MsgBox, so whatever handler is
// installed displays it, and then passes the code to the halt action. That action and the halting
// flag live in function statics shared by the whole process.
HaltAction& TheHaltAction() {
  static HaltAction action;
  return action;
}

// Set while an error report is being shown and acted on, so that a second failure in that time is
// recognised.
bool& Halting() {
  static bool halting = false;
  return halting;
}

// The order matters: the style's default button is a position in this list.
struct ButtonSet {
  std::vector<QMessageBox::StandardButton> buttons;
};

ButtonSet ButtonsOf(int style) {
  switch (style & kMbTypeMask) {
    case kMbOkCancel:
      return {{QMessageBox::Ok, QMessageBox::Cancel}};
    case kMbYesNoCancel:
      return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}};
    case kMbYesNo:
      return {{QMessageBox::Yes, QMessageBox::No}};
    default:
      return {{QMessageBox::Ok}};
  }
}

QMessageBox::Icon IconOf(int style) {
  switch (style & kMbIconMask) {
    case kMbIconStop:
      return QMessageBox::Critical;
    case kMbIconQuestion:
      return QMessageBox::Question;
    case kMbIconExclamation:
      return QMessageBox::Warning;
    case kMbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int IdOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Cancel:
      return kIdCancel;
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    default:
      return kIdOk;
  }
}

}  // namespace

int ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                     int style) {
  QMessageBox box(parent);
  // Names from the tables and from files are never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setWindowTitle(DisplayText(caption));
  box.setIcon(IconOf(style));
  const ButtonSet set = ButtonsOf(style);
  QMessageBox::StandardButtons buttons;
  for (QMessageBox::StandardButton b : set.buttons) buttons |= b;
  box.setStandardButtons(buttons);
  // kMbDefButton2 gives index 1, which in a Yes, No, Cancel box is No. An index past the last
  // button falls back to the first.
  const size_t default_index = static_cast<size_t>((style & kMbDefMask) >> 8);
  box.setDefaultButton(set.buttons[default_index < set.buttons.size() ? default_index : 0]);
  const bool has_cancel = (buttons & QMessageBox::Cancel) != 0;
  if (has_cancel) box.setEscapeButton(QMessageBox::Cancel);
  // The answer is read from the clicked button, not from this result, so that a box closed without
  // a click can be told apart.
  const int result = RunModal(box);
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) {
    // Closed without a button: Cancel where there is one, else the default answer.
    if (has_cancel) return kIdCancel;
    return DefaultButton(style);
  }
  (void)result;
  return IdOf(box.standardButton(clicked));
}

void InstallQtMessageBoxes(std::function<QWidget*()> parent) {
  // parent is asked anew for each box, so this can be installed before the main window exists and
  // later boxes still get it as their parent.
  SetMsgBoxHandler(
      [parent = std::move(parent)](const std::string& text, const std::string& caption, int style) {
        return ShowQtMessageBox(parent ? parent() : nullptr, text, caption, style);
      });
}

void SetHaltAction(HaltAction action) { TheHaltAction() = std::move(action); }

// POSIX systems keep only the low eight bits of an exit status, so 256 would come out as 0; here
// 256 and 0 both become 255, while 216 stays 216.
int ExitStatusOf(int code) { return code >= 1 && code <= 255 ? code : 255; }

void InstallHaltingErrorReporter() {
  SetErrorReporter([](const ErrorReport& report) {
    // _Exit runs no destructors or atexit handlers, so this way out cannot fail again in the end
    // path and loop.
    if (Halting()) {
      // A failure while the end path runs: the tables are as committed as they can be.
      std::_Exit(ExitStatusOf(report.code));
    }
    // Must come before MsgBox, since the box runs an event loop in which another failure can be
    // raised.
    Halting() = true;
    MsgBox(report.message, report.caption.empty() ? std::string(kHaltCaption) : report.caption,
           kMbOk | kMbIconStop);
    if (TheHaltAction()) {
      TheHaltAction()(report.code);
    } else {
      std::_Exit(ExitStatusOf(report.code));
    }
    Halting() = false;  // only a test's halt action returns
  });
}

}  // namespace diduv
