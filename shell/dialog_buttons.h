// The button row the dialogs share: OK, which closes the dialog only when every validated field
// agrees, Cancel and, when asked for, Help at the current help context. The buttons are named
// "ok", "cancel" and "help".
#pragma once

class QDialog;
class QDialogButtonBox;

namespace diduv {

class ShellServices;

// Makes the row as a child of dialog (the caller lays it out). shell is used by Help only; null
// makes a row without Help.
QDialogButtonBox* OkCancelHelpButtons(QDialog& dialog, ShellServices* shell);

}  // namespace diduv
