// tDialogWindow (see dialog_window.h).
#include "shell/dialog_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "shell/accessible_names.h"

namespace diduv {

namespace {

// 7 becomes 8, and 8 stays 8.
int RoundUpToEven(int n) { return n + (n & 1); }

// Visibility is asked relative to the window, so the answer also holds before the window is shown.
// A widget with a focus proxy is left out, because the focus would go to the proxy instead.
bool IsFocusable(const QWidget* widget) {
  return widget->isVisibleTo(widget->window()) && widget->isEnabled() &&
         (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->focusProxy() == nullptr;
}

}  // namespace

// The 52 letters divided by 26 give twice the average width; adding 1 and halving rounds it. A
// total of 338 pixels gives 13, then 14 / 2 = 7.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

// A horizontal unit is a quarter of the average width, a vertical one an eighth of the height.
// Multiplying first keeps the precision: 50 units at width 7 are 350 / 4 = 87 pixels.
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) {
  return units * base.average_width / 4;
}

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) { return units * base.height / 8; }

QWidget* FindControl(const QWidget* form, int id) {
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    const QVariant value = widget->property(kControlIdProperty);
    // Without the validity test, a widget that has no id would read as 0 and match a search for id
    // 0.
    if (value.isValid() && value.toInt() == id) return widget;
  }
  return nullptr;
}

tDialogWindow::tDialogWindow(ShellServices& shell, QWidget* parent)
    : QScrollArea(parent), shell_(shell), form_(new QWidget) {
  setWindowTitle(QStringLiteral("tDialogWindow"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // The scroll area takes ownership of the form here.
  setWidget(form_);
  // The focus belongs to the form's controls; the window that scrolls them is no stop of Tab.
  setFocusPolicy(Qt::NoFocus);
  setScrollable(false);
  // This signal reports focus changes in the whole application, so the slot has to sort out those
  // of its own form.
  connect(qApp, &QApplication::focusChanged, this, &tDialogWindow::focusChanged);
}

void tDialogWindow::setScrollable(bool scrollable) {
  scrollable_ = scrollable;
  const Qt::ScrollBarPolicy policy = scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
  const DialogBaseUnits base = BaseUnitsOf(font());
  horizontalScrollBar()->setSingleStep(RoundUpToEven(base.average_width));
  verticalScrollBar()->setSingleStep(RoundUpToEven(base.height));
}

// Runs once, after the form has its controls, labels and ids: it looks them up as they are now,
// and a second run would connect the buttons twice, so that one click acted twice.
void tDialogWindow::FinishForm() {
  if (!form_->windowTitle().isEmpty()) setWindowTitle(form_->windowTitle());
  // The larger of the form's size and its minimum hint in each direction, so that larger fonts do
  // not cut off controls.
  template_size_ = form_->size().expandedTo(form_->minimumSizeHint());
  // The form never shrinks below its template: a smaller window scrolls (or clips) instead.
  form_->setMinimumSize(template_size_);

  default_button_ = nullptr;
  for (QPushButton* button : form_->findChildren<QPushButton*>()) {
    if (button->isDefault()) {
      default_button_ = button;
      break;
    }
  }
  // A form that marks no default button gets OK as its default, if it has one; keyPressEvent
  // clicks this button on Enter.
  if (default_button_ == nullptr) {
    if (auto* ok = qobject_cast<QPushButton*>(control(kOkButtonId))) {
      ok->setDefault(true);
      default_button_ = ok;
    }
  }
  // The dialog convention: OK, Cancel and Help by their ids.
  if (auto* ok = qobject_cast<QPushButton*>(control(kOkButtonId))) {
    connect(ok, &QPushButton::clicked, this, &tDialogWindow::okPressed);
  }
  if (auto* cancel = qobject_cast<QPushButton*>(control(kCancelButtonId))) {
    connect(cancel, &QPushButton::clicked, this, &tDialogWindow::cancelPressed);
  }
  if (auto* help = qobject_cast<QPushButton*>(control(kHelpButtonId))) {
    connect(help, &QPushButton::clicked, this, [this] { shell_.ShowHelp(shell_.HelpContext()); });
  }
  NameControlsByTheirLabels(form_);
}

void tDialogWindow::closeWindow() {
  // The document area's frame asks the close check, then closes the window.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      frame->close();
      return;
    }
  }
  // Without a frame around the window nobody else asks the close check, so it is asked here.
  if (CanClose()) close();
}

// Remembers the focused control when the window is left and gives the focus back on return. The
// ancestor test passes over a control that is no longer in the form. windowActivated runs last,
// when the focus is already in place.
void tDialogWindow::ActivationChanged(bool active) {
  if (active) {
    if (focus_child_ != nullptr && form_->isAncestorOf(focus_child_)) {
      focus_child_->setFocus(Qt::ActiveWindowFocusReason);
    } else if (const QList<QWidget*> chain = focusChain(); !chain.isEmpty()) {
      // A window opened afresh starts at its first control, so the keyboard has a place.
      chain.front()->setFocus(Qt::ActiveWindowFocusReason);
    }
  } else {
    QWidget* focus = form_->focusWidget();
    if (focus != nullptr) focus_child_ = focus;
  }
  windowActivated(active);
}

QSize tDialogWindow::sizeHint() const {
  // Until FinishForm has set the template size, the scroll area's own hint is used.
  if (!template_size_.isValid()) return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  return template_size_ + QSize(frame, frame);
}

void tDialogWindow::keyPressEvent(QKeyEvent* event) {
  // Shift and the keypad flag do not count as modifiers, since the Enter key of the keypad arrives
  // with that flag. With Ctrl or Alt the key goes to the base class.
  const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    auto* focused = qobject_cast<QPushButton*>(form_->focusWidget());
    // A focused button goes before the default one, so Enter on Cancel cancels. The key is used up
    // even when the button cannot be clicked.
    QPushButton* target = focused != nullptr ? focused : default_button_;
    if (target != nullptr && target->isEnabled() && target->isVisible()) target->click();
    event->accept();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    auto* cancel = qobject_cast<QPushButton*>(control(kCancelButtonId));
    if (cancel != nullptr && cancel->isEnabled()) {
      cancel->click();
    } else {
      // Escape still cancels in a form whose Cancel button is missing or disabled.
      cancelPressed();
    }
    event->accept();
    return;
  }
  QScrollArea::keyPressEvent(event);
}

QList<QWidget*> tDialogWindow::focusChain() const {
  QList<QWidget*> chain;
  // Qt's focus chain is a ring over the whole window, so widgets outside the form are passed over
  // and the walk ends when it is back at the form.
  for (QWidget* w = form_->nextInFocusChain(); w != form_; w = w->nextInFocusChain()) {
    if (form_->isAncestorOf(w) && IsFocusable(w)) chain.push_back(w);
    if (chain.size() > 10000) break;
  }
  return chain;
}

bool tDialogWindow::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab go round the window's own controls, as in a dialog.
  const QList<QWidget*> chain = focusChain();
  if (chain.isEmpty()) return false;
  qsizetype at = chain.indexOf(form_->focusWidget());
  // The focus is on none of the chain's controls: Tab starts at the first, Shift+Tab at the last.
  if (at < 0) {
    at = next ? 0 : chain.size() - 1;
  } else {
    // Going back adds size - 1 instead of subtracting 1, which keeps the index from going
    // negative: with 5 controls, from 0 back is (0 + 4) % 5 = 4.
    at = (at + (next ? 1 : chain.size() - 1)) % chain.size();
  }
  chain[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void tDialogWindow::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // A scrollable window returns to its top left corner at each new size, but not when it is
  // minimized, so restoring it is what resets the position.
  if (scrollable_ && !isMinimized()) {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
  }
}

void tDialogWindow::focusChanged(QWidget*, QWidget* now) {
  // now is null when the application loses the focus; the remembered control is then kept for the
  // return.
  if (now == nullptr || !form_->isAncestorOf(now)) return;
  focus_child_ = now;
  if (scrollable_) scrollIntoView(now);
}

void tDialogWindow::scrollIntoView(QWidget* control) {
  // The scroll bar values are the form's point at the viewport's top left corner, so this is the
  // visible part in the form's coordinates, the same as place below.
  const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      viewport()->size());
  const QRect place(control->mapTo(form_, QPoint(0, 0)), control->size());
  if (visible.contains(place)) return;
  const QPoint centre = place.center();
  // Centres the control: with its centre at y 500 in a viewport 300 high the value is 350, showing
  // 350 to 650. Near an edge the scroll bar limits the value to its range.
  horizontalScrollBar()->setValue(centre.x() - viewport()->width() / 2);
  verticalScrollBar()->setValue(centre.y() - viewport()->height() / 2);
}

}  // namespace diduv
