// The modal-dialog and file-chooser seams (see seams.h).
#include "shell/seams.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "base/process_wide.h"
#include "shell/accessible_names.h"

namespace diduv {

namespace {

// Returns a reference so that SetModalRunner can replace the runner in place; while it is empty,
// RunModal falls back to dialog.exec().
ModalRunner& Runner() {
  static ProcessWide<ModalRunner> runner("the modal dialog runner");
  return *runner;
}

FileChooser& Chooser() {
  static ProcessWide<FileChooser> chooser("the file chooser");
  return *chooser;
}

QString RunFileDialog(const FileRequest& request) {
  QFileDialog dialog(request.parent, request.caption, request.directory, request.filter);
  // Qt's own dialog, so that a Help button can be added and the look is the same everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only a save request proposes a file name; an open request leaves request.file unused.
    if (!request.file.isEmpty()) dialog.selectFile(request.file);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (request.help) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* help = box->addButton(QDialogButtonBox::Help);
      // With the dialog as context object, the connection ends when the dialog is destroyed.
      QObject::connect(help, &QPushButton::clicked, &dialog, request.help);
    }
  }
  // Going through RunModal lets an installed modal runner drive this dialog too. Cancel gives an
  // empty string, as an empty selection does.
  if (RunModal(dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

int RunModal(QDialog& dialog) {
  // Done before the choice below, so that an installed runner gets the dialog with its controls
  // already named.
  NameControlsByTheirLabels(&dialog);
  const int result = Runner() ? Runner()(dialog) : dialog.exec();
  GiveActivationBack(dialog.parentWidget());
  return result;
}

void GiveActivationBack(QWidget* parent) {
  if (parent == nullptr || !parent->window()->isVisible()) return;
  const QWidget* active = QApplication::activeWindow();
  // A dialog just closed may still be reported as active, so only a visible active window keeps
  // the activation.
  if (active != nullptr && active->isVisible()) return;
  parent->window()->activateWindow();
}

// Hands back the previous runner so that a caller can restore it; nullptr brings back
// dialog.exec().
ModalRunner SetModalRunner(ModalRunner runner) {
  ModalRunner before = std::move(Runner());
  Runner() = std::move(runner);
  return before;
}

QString ChooseFile(const FileRequest& request) {
  // An installed chooser answers the request itself: no QFileDialog is built and RunModal is not
  // called from here.
  if (Chooser()) return Chooser()(request);
  return RunFileDialog(request);
}

FileChooser SetFileChooser(FileChooser chooser) {
  FileChooser before = std::move(Chooser());
  Chooser() = std::move(chooser);
  return before;
}

}  // namespace diduv
