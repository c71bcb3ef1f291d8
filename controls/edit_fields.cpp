// The single-line validated edit fields (see edit_fields.h).
#include "controls/edit_fields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <algorithm>

#include "base/msgbox.h"
#include "base/process_wide.h"
#include "controls/program_text.h"

namespace diduv {

namespace {

// The creation order of the next field: a dialog validates its fields in the order they were
// made.
uint64_t& NextCreationOrder() {
  static ProcessWide<uint64_t> next("the edit fields' creation counter");
  return *next;
}

std::function<void()>& BeepHandler() {
  static ProcessWide<std::function<void()>> handler("the edit fields' beep");
  return *handler;
}

// The one character a key press types, or 0 for keys that type nothing printable (navigation,
// Enter, Tab, shortcuts with Ctrl or Alt), which the fields pass on untouched.
char TypedCharacter(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  const QString text = event.text();
  if (text.size() != 1) return 0;
  const QChar ch = text.at(0);
  if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return 0;
  const std::string bytes = QStringToCp437(text);
  // A character without a single-byte form becomes '?', which is neither digit, sign nor slash, so
  // the filters drop it with a beep instead of passing it on as 0.
  return bytes.size() == 1 ? bytes[0] : '?';
}

}  // namespace

void Beep() {
  if (BeepHandler()) {
    BeepHandler()();
  } else {
    QApplication::beep();
  }
}

void SetBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }

std::string EditText(const QLineEdit& edit) { return QStringToCp437(edit.text()); }

void SetEditText(QLineEdit& edit, const std::string& text) { edit.setText(Cp437ToQString(text)); }

ValidatedEdit::ValidatedEdit(QWidget* parent)
    : QLineEdit(parent), creation_order_(NextCreationOrder()++) {}

bool ValidatedEdit::mayClose() {
  normalize();
  std::optional<std::string> message = check();
  if (!message) return true;
  MsgBox(*message, std::string(kDataErrorCaption), {MsgButtons::kOk, MsgIcon::kExclamation});
  selectAll();
  setFocus(Qt::OtherFocusReason);
  return false;
}

bool FieldsMayClose(QWidget* root) {
  // ValidatedEdit has no meta-object of its own, so findChildren<ValidatedEdit*> would also
  // return every other QLineEdit (an editable combo box's, for one): keep the real fields only.
  QList<ValidatedEdit*> fields;
  for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
    if (auto* field = dynamic_cast<ValidatedEdit*>(edit)) fields.append(field);
  }
  std::sort(fields.begin(), fields.end(), [](const ValidatedEdit* a, const ValidatedEdit* b) {
    // The numbers are unique, so there are no ties for the unstable std::sort to reorder.
    return a->creationOrder() < b->creationOrder();
  });
  for (ValidatedEdit* field : fields) {
    // Later fields are neither normalized nor checked, so one confirmation shows at most one
    // message.
    if (!field->mayClose()) return false;
  }
  return true;
}

std::optional<std::string> RequiredEdit::check() const {
  return CheckRequiredText(EditText(*this));
}

double NumberEdit::value() const { return ReadFieldNumber(EditText(*this)).value_or(0.0); }

std::optional<std::string> NumberEdit::check() const {
  return CheckNumberText(EditText(*this), rules_);
}

void NumberEdit::normalize() {
  const std::string text = EditText(*this);
  const std::string normal = NormalizeFieldNumber(text);
  // setText moves the cursor to the end and clears the undo history, so an unchanged text is left
  // alone.
  if (normal != text) SetEditText(*this, normal);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
  const char c = TypedCharacter(*event);
  // Backspace has code 8, which TypedCharacter reports as 0, so it goes straight on to QLineEdit.
  if (c != 0 && !NumberKeyAccepted(c)) {
    Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

DateEdit::DateEdit(QWidget* parent) : ValidatedEdit(parent) { setCapacity(10); }

std::optional<std::string> DateEdit::check() const {
  return CheckDateText(EditText(*this), required_);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
  const char c = TypedCharacter(*event);
  // Tested before the filter, because DateKeyAccepted refuses both signs.
  if (c == '+' || c == '-') {
    SetEditText(*this, StepDateText(EditText(*this), c == '+' ? 1 : -1));
    selectAll();
    event->accept();
    return;
  }
  if (c != 0 && !DateKeyAccepted(c)) {
    Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace diduv
