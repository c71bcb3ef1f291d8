// StatusDialog (see status_dialog.h).
#include "shell/status_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "base/process_wide.h"
#include "controls/program_text.h"
#include "shell/seams.h"
#include "ui_status_dialog.h"

namespace diduv {

namespace {

// How many status dialogs are shown now.
int& ShownCount() {
  static ProcessWide<int> count("the count of status dialogs shown");
  return *count;
}

std::function<void()>& AllHiddenHook() {
  static ProcessWide<std::function<void()>> hook("the status dialogs' all-hidden hook");
  return *hook;
}

}  // namespace

bool StatusDialog::AnyShown() { return ShownCount() > 0; }

StatusDialog* StatusDialog::OpenStatusDialog(QWidget* parent, bool cancel_shown) {
  auto* dialog = new StatusDialog(parent);
  dialog->SetCancelShown(cancel_shown);
  return dialog;
}

StatusDialog::StatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog), ui_(std::make_unique<Ui::StatusDialog>()) {
  ui_->setupUi(this);
  // The order matters: setModal(false) resets the window modality, so calling it after the next
  // line would undo that. The result blocks input to the program's other windows while showing the
  // dialog still returns to the caller at once.
  setModal(false);
  setWindowModality(Qt::ApplicationModal);
  connect(ui_->cancel, &QPushButton::clicked, this, &StatusDialog::cancelPressed);
}

// A dialog destroyed while shown is still counted out, which can run the all-hidden hook from
// here.
StatusDialog::~StatusDialog() { setShown(false); }

void StatusDialog::SetCancelShown(bool cancel_shown) {
  cancel_shown_ = cancel_shown;
  ui_->cancel->setEnabled(cancel_shown);
  ui_->cancel->setVisible(cancel_shown);
}

void StatusDialog::SetStatusTitle(const std::string& text) {
  setWindowTitle(DisplayText(text));
  if (observer_) observer_(0, windowTitle());
}

void StatusDialog::SetStatusLine1(const std::string& text) {
  ui_->line1->setText(DisplayText(text));
  if (observer_) observer_(1, ui_->line1->text());
  // A new first line starts afresh: an earlier Cancel is forgotten. SetStatusLine2 leaves the flag
  // alone, so progress shown there keeps a pending Cancel.
  continue_ = true;
  setShown(true);
  showNormal();
  raise();
  activateWindow();
  setFocus(Qt::OtherFocusReason);
}

void StatusDialog::SetStatusLine2(const std::string& text) {
  // Waiting events are handled first, so a click on Cancel has already cleared continue_ when this
  // call returns. Other handlers may also run in here.
  PumpStatusMessages();
  ui_->line2->setText(DisplayText(text));
  if (observer_) observer_(2, ui_->line2->text());
}

void StatusDialog::PumpStatusMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void StatusDialog::HideStatusDialog() {
  // The dialog took the focus when it was shown; the window it belongs to gets it back, or no
  // key of the frame would work until some other dialog had been opened and closed.
  hide();
  setShown(false);
  GiveActivationBack(parentWidget());
}

QString StatusDialog::line1() const { return ui_->line1->text(); }
QString StatusDialog::line2() const { return ui_->line2->text(); }
QString StatusDialog::line3() const { return ui_->line3->text(); }

void StatusDialog::SetAllHiddenHook(std::function<void()> hook) {
  AllHiddenHook() = std::move(hook);
}

void StatusDialog::cancelPressed() { continue_ = false; }

void StatusDialog::reject() {
  // The dialog stays open until its user hides it; Escape only asks to stop, and only when the
  // operation can be cancelled.
  if (cancel_shown_) cancelPressed();
}

void StatusDialog::closeEvent(QCloseEvent* event) {
  reject();
  event->ignore();
}

void StatusDialog::setShown(bool shown) {
  if (shown == counted_shown_) return;
  counted_shown_ = shown;
  ShownCount() += shown ? 1 : -1;
  if (ShownCount() == 0 && AllHiddenHook()) AllHiddenHook()();
}

}  // namespace diduv
