// The single-line validated edit fields of the dialogs: RequiredEdit (text that must not be empty),
// NumberEdit (a number in a range, typed with digits, signs and the decimal point only) and
// DateEdit (a date stepped a day at a time with "+" and "-"). Every field has a capacity enforced
// while typing. When a dialog is confirmed it asks its fields, in the order they were created,
// whether it may close (FieldsMayClose); the first field that refuses shows its "Data error"
// message, gets the focus with its whole text selected, and the dialog stays open. Fields are not
// checked when they lose the focus.
//
// The fields can stand in a .ui form as promoted QLineEdits; the dialog sets their capacity and
// rules after setupUi.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "controls/field_rules.h"

class QKeyEvent;

namespace diduv {

// Sounds the system beep for a refused key; tests install a counter (null restores the beep).
void Beep();
void SetBeepHandler(std::function<void()> handler);

// The text of a field as the program's text (code page 437 bytes) and back, through
// QStringToCp437 and Cp437ToQString (controls/program_text.h).
std::string EditText(const QLineEdit& edit);
void SetEditText(QLineEdit& edit, const std::string& text);

// The common base: the capacity, the creation order and the may-close check with its message.
class ValidatedEdit : public QLineEdit {
 public:
  explicit ValidatedEdit(QWidget* parent = nullptr);

  // The most characters the field takes (enforced while typing and pasting).
  void setCapacity(int capacity) { setMaxLength(capacity); }
  int capacity() const { return maxLength(); }

  // Whether the dialog may close. The text is first put into the form the program reads back
  // (normalize()). On refusal shows the message (caption "Data error", exclamation
  // icon, OK), then selects the whole text and takes the focus.
  bool mayClose();

  // The message the field would give now, or nullopt when it lets the dialog close.
  virtual std::optional<std::string> check() const = 0;

  // Brings the text into the form the program reads (the number fields' decimal separator).
  virtual void normalize() {}

  // The order in which fields were created, program-wide.
  uint64_t creationOrder() const { return creation_order_; }

 private:
  uint64_t creation_order_;
};

// Asks every validated field below root, in creation order, whether the dialog may close; stops
// at the first that refuses (which shows its message). True when all agree.
bool FieldsMayClose(QWidget* root);

class RequiredEdit : public ValidatedEdit {
 public:
  explicit RequiredEdit(QWidget* parent = nullptr) : ValidatedEdit(parent) {}
  std::optional<std::string> check() const override;
};

class NumberEdit : public ValidatedEdit {
 public:
  explicit NumberEdit(QWidget* parent = nullptr) : ValidatedEdit(parent) {}

  void setRules(const NumberRules& rules) { rules_ = rules; }
  void setRules(int decimals, double minimum, double maximum, bool required) {
    rules_ = NumberRules{decimals, minimum, maximum, required};
  }
  const NumberRules& rules() const { return rules_; }

  // The number the text stands for, read as the check reads it ("." or the country's decimal
  // separator); 0 for an empty or non-numeric text. Windows read their values back through this,
  // so what passes the check is what they store.
  double value() const;

  std::optional<std::string> check() const override;
  void normalize() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  NumberRules rules_;
};

class DateEdit : public ValidatedEdit {
 public:
  explicit DateEdit(QWidget* parent = nullptr);

  void setRequired(bool required) { required_ = required; }
  bool required() const { return required_; }

  std::optional<std::string> check() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool required_ = false;
};

}  // namespace diduv
