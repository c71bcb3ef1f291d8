// tDialogWindow: a document window (a child of the main window's document area) whose controls
// come from a form, as a dialog's controls come from its dialog resource. The log window and the
// formulator window are built on it. It gives a form what a dialog has: Tab and Shift+Tab moving
// round the window's own controls, Enter pressing the default button (or the focused push
// button), Escape pressing Cancel; the OK and Cancel buttons closing the window unless the
// derived window says otherwise (okPressed, cancelPressed); the Help button calling the help
// file at the current context; the focus returned to the control that had it when the window was
// last deactivated. A window given scroll bars (the formulator) can be made smaller than its form
// and scrolls a control that receives the focus into view, centring it where it can.
//
// The form marks its OK, Cancel and Help buttons with the dialog ids 1, 2 and 998 in the dynamic
// property "controlId"; every other control is reached through its name in the form
// (ui_->recipe) and connected by pointer.
//
// A derived window: sets its form up on form() (ui_->setupUi(form())), calls FinishForm(),
// connects its controls, says which commands it carries out (ChildWindow::SetCommandHandler),
// and overrides windowActivated to enable them.
#pragma once

#include <QScrollArea>
#include <QSize>

#include "shell/services.h"

class QPushButton;

namespace diduv {

// The property that carries a control's id in a form. The OK, Cancel and Help buttons carry
// kOkButtonId, kCancelButtonId and kHelpButtonId (shell/services.h).
inline constexpr char kControlIdProperty[] = "controlId";

// The dialog base units of a font: the average character width, (width of "A..Za..z" / 26 + 1)
// / 2, and the character height. A dialog unit is a quarter of the first horizontally and an
// eighth of the second vertically; tab stops of list boxes are given in dialog units.
struct DialogBaseUnits {
  int average_width = 0;
  int height = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);

// The control of form whose "controlId" is id (1 OK, 2 Cancel, 998 Help), or null.
QWidget* FindControl(const QWidget* form, int id);

class tDialogWindow : public QScrollArea, public ChildWindow {
 public:
  explicit tDialogWindow(ShellServices& shell, QWidget* parent = nullptr);

  // The widget the form is set up on.
  QWidget* form() const { return form_; }

  // After the form is set up: the caption becomes the window title, the form's size the template
  // size, the default button is found (a default push button, else OK is made the default), the
  // OK, Cancel and Help buttons are connected.
  void FinishForm();

  // Scroll bars when the window is smaller than its form.
  void setScrollable(bool scrollable);
  bool scrollable() const { return scrollable_; }

  QWidget* control(int id) const { return FindControl(form_, id); }
  QPushButton* defaultButton() const { return default_button_; }
  QSize templateSize() const { return template_size_; }

  // Closes the window as its close box does (the close check is asked).
  void closeWindow();

  // ChildWindow.
  void ActivationChanged(bool active) final;

  QSize sizeHint() const override;

 protected:
  // Called after the focus child was saved or given back; derived windows enable or gray their
  // commands and set the help context here.
  virtual void windowActivated(bool active) { (void)active; }
  // The OK and Cancel buttons (Enter on the default button and Escape press them too); both
  // close the window unless the derived window does something else.
  virtual void okPressed() { closeWindow(); }
  virtual void cancelPressed() { closeWindow(); }

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // The controls Tab goes round, in order.
  QList<QWidget*> focusChain() const;
  void focusChanged(QWidget* old_focus, QWidget* now);
  void scrollIntoView(QWidget* control);

  ShellServices& shell_;
  QWidget* form_;
  QPushButton* default_button_ = nullptr;
  QWidget* focus_child_ = nullptr;
  QSize template_size_;
  bool scrollable_ = false;
};

}  // namespace diduv
