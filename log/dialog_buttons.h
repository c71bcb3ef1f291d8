// The button row the brewing log's dialogs share: OK (id 1), which closes the dialog only when
// every validated field agrees, Cancel (id 2) and, when asked for, Help (id 998) at the current
// help context.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace diduv {

class ShellServices;

// Makes the row as a child of dialog (the caller lays it out). shell is used by Help only; null
// makes a row without Help.
QDialogButtonBox* OkCancelHelpButtons(QDialog& dialog, ShellServices* shell);

}  // namespace diduv
