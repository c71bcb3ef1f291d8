// The message boxes of the whole program: the MsgBox seam (base/msgbox.h) filled with
// QMessageBox, always as plain text, and the table engine's error reporter, which shows
// "Program halted." with the stop icon and then ends the program through its normal end path
// with the error code as exit status.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "base/msgbox.h"

class QWidget;

namespace diduv {

// Shows one message box and returns the button pressed.
MsgAnswer ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                           MsgStyle style);

// Installs ShowQtMessageBox as the MsgBox handler; parent() gives the window the boxes belong to
// (the main window once it exists, null before).
void InstallQtMessageBoxes(std::function<QWidget*()> parent);

// What ends the program after "Program halted.": the normal end path, then the process ends
// with code as its status. Tests replace it.
using HaltAction = std::function<void(int code)>;
void SetHaltAction(HaltAction action);

// The exit status of an error code: the code itself when it fits in 1..255, else 255, so that a
// failure never ends with the status of success.
int ExitStatusOf(int code);

// Installs the engine's error reporter: the report in a message box (the report's caption, the
// stop icon, OK), then the halt action with the report's code. A failure raised while the
// program is already halting ends it at once.
void InstallHaltingErrorReporter();

}  // namespace diduv
