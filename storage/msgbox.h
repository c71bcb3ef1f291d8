// The message-box seam: every question and notice for the user goes through MsgBox, which hands
// it to the installed handler (the shell's window, or a test's scripted answers) and returns the
// button pressed. Styles and results follow the classic message box: a button set, an icon and
// the default button, or-ed together.
#pragma once

#include <functional>
#include <string>

namespace diduv {

// Button sets (low four bits).
inline constexpr int kMbOk = 0x0000;
inline constexpr int kMbOkCancel = 0x0001;
inline constexpr int kMbYesNoCancel = 0x0003;
inline constexpr int kMbYesNo = 0x0004;
inline constexpr int kMbTypeMask = 0x000F;
// Icons.
inline constexpr int kMbIconStop = 0x0010;
inline constexpr int kMbIconQuestion = 0x0020;
inline constexpr int kMbIconExclamation = 0x0030;
inline constexpr int kMbIconInformation = 0x0040;
inline constexpr int kMbIconMask = 0x00F0;
// Default button (the first when none is given).
inline constexpr int kMbDefButton1 = 0x0000;
inline constexpr int kMbDefButton2 = 0x0100;
inline constexpr int kMbDefButton3 = 0x0200;
inline constexpr int kMbDefMask = 0x0F00;

// Buttons pressed.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

using MsgBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, int style)>;

// Shows text under caption with the buttons and icon of style and returns the button pressed.
// Without a handler the message is written to standard error and the default button returned.
int MsgBox(const std::string& text, const std::string& caption, int style);

// Installs the handler MsgBox calls (none restores the default) and returns the one before.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// The button a style makes the default: kIdOk, kIdCancel, kIdYes or kIdNo.
int DefaultButton(int style);

}  // namespace diduv
