// The message-box seam: every question and notice for the user goes through MsgBox, which hands
// it to the installed handler (the shell's QMessageBox, or a test's scripted answers) and returns
// the button pressed. A box has a set of buttons and an icon; its default button is the first of
// its set, so Enter answers OK or Yes.
#pragma once

#include <functional>
#include <string>

namespace diduv {

enum class MsgButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };

// Stop for the errors the program cannot go on from, the question mark for questions before
// destructive actions, the exclamation mark for input errors and failed operations, the
// information sign for notices.
enum class MsgIcon { kNone, kStop, kQuestion, kExclamation, kInformation };

enum class MsgAnswer { kOk, kCancel, kYes, kNo };

struct MsgStyle {
  MsgButtons buttons = MsgButtons::kOk;
  MsgIcon icon = MsgIcon::kNone;

  bool operator==(const MsgStyle&) const = default;
};

using MsgBoxHandler =
    std::function<MsgAnswer(const std::string& text, const std::string& caption, MsgStyle style)>;

// Shows text under caption with the buttons and icon of style and returns the button pressed.
// Without a handler the message is written to standard error and the default button returned.
MsgAnswer MsgBox(const std::string& text, const std::string& caption, MsgStyle style);

// Installs the handler MsgBox calls (none restores the default) and returns the one before.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// The answer of the default button of a set: OK or Yes.
MsgAnswer DefaultAnswer(MsgButtons buttons);

}  // namespace diduv
