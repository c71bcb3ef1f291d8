// StatusDialog: the small modeless dialog "STATUS" through which long operations (packing,
// filtering, export, import, the upgrade at start, printing) show what they are doing and, where
// they can be cancelled, let the user cancel. Its users run it so: OpenStatusDialog (or reuse a
// kept one) and the hourglass cursor; SetStatusTitle and SetStatusLine1; for each step
// SetStatusLine2, the step, and StatusContinue where the operation can stop; HideStatusDialog and
// the arrow cursor.
//
// While it is shown the dialog blocks input to the program's other windows, so that a command
// can never start in the middle of another (PumpStatusMessages lets every waiting event run, as
// the operation must stay responsive and Cancel must work).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class StatusDialog;
}

namespace diduv {

class StatusDialog : public QDialog {
 public:
  // The dialog as a child of parent, hidden, its continue flag true; Cancel shown and enabled when
  // cancel_shown, else disabled and hidden. Never null here (a dialog that cannot be created is
  // the platform's failure; callers still check for null).
  static StatusDialog* OpenStatusDialog(QWidget* parent, bool cancel_shown);
  ~StatusDialog() override;

  // Shows or hides Cancel for the next use of a kept dialog.
  void SetCancelShown(bool cancel_shown);
  bool CancelShown() const { return cancel_shown_; }

  // The caption.
  void SetStatusTitle(const std::string& text);
  // The first line gets the text; the dialog is shown in its normal state and takes the focus; the
  // continue flag becomes true.
  void SetStatusLine1(const std::string& text);
  // First PumpStatusMessages (so a waiting click on Cancel counts), then the second line gets the
  // text.
  void SetStatusLine2(const std::string& text);
  // Handles every event already waiting, then returns.
  static void PumpStatusMessages();
  // False once Cancel was pressed (until the next SetStatusLine1).
  bool StatusContinue() const { return continue_; }
  // Hides the dialog; it is not destroyed. The window it belongs to becomes the active window
  // again when the dialog was.
  void HideStatusDialog();

  // Hears every text the dialog is given: line 0 for the title, 1 and 2 for the lines (tests).
  void setLineObserver(std::function<void(int line, const QString& text)> observer) {
    observer_ = std::move(observer);
  }

  QString line1() const;
  QString line2() const;
  QString line3() const;

  // Whether any status dialog is shown now, and a hook run each time the last shown one is hidden
  // (the program uses it to finish a termination request that arrived during an operation).
  static bool AnyShown();
  static void SetAllHiddenHook(std::function<void()> hook);

 protected:
  void reject() override;  // Escape and the close box count as Cancel, and keep the dialog
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit StatusDialog(QWidget* parent);
  void cancelPressed();
  void setShown(bool shown);

  std::unique_ptr<Ui::StatusDialog> ui_;
  bool continue_ = true;
  bool cancel_shown_ = false;
  bool counted_shown_ = false;
  std::function<void(int line, const QString& text)> observer_;
};

}  // namespace diduv
