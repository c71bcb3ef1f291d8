// The seams through which a person answers the shell: running a modal dialog and choosing a file.
// The program uses the real dialogs; tests install functions that answer at once, so no test
// waits on a window or a timer. Message boxes have their own seam (base/msgbox.h), which the
// shell fills with QMessageBox (message_box.h).
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace diduv {

// Runs dialog modally and returns its result (QDialog::Accepted or Rejected, or the value passed
// to done()). Its controls are named by their labels first (accessible_names.h). The default runs
// dialog.exec(). Afterwards the window the dialog belongs to is the
// active window again (GiveActivationBack).
int RunModal(QDialog& dialog);
using ModalRunner = std::function<int(QDialog& dialog)>;
// Installs the runner (null restores the default) and returns the one before.
ModalRunner SetModalRunner(ModalRunner runner);

// What a file chooser is asked.
struct FileRequest {
  QWidget* parent = nullptr;
  QString caption;
  QString filter;     // name filters in QFileDialog's form, ";;"-separated
  QString directory;  // where the chooser starts ("" for the current directory)
  QString file;       // proposed file name for saving
  bool save = false;  // a file to write rather than one to read
  // Called by the chooser's Help button; null for a chooser without one.
  std::function<void()> help;
};

// Makes the window of parent the active window again when no shown window is active: a dialog
// that closed (or a status dialog hidden) leaves the keyboard with the window it was opened over,
// whatever the window system does with the activation of a window that goes away.
void GiveActivationBack(QWidget* parent);

// The file chosen, or an empty text when the user cancelled.
QString ChooseFile(const FileRequest& request);
using FileChooser = std::function<QString(const FileRequest& request)>;
FileChooser SetFileChooser(FileChooser chooser);

}  // namespace diduv
