// The edit fields driven as a user drives them: keys typed into real widgets, and a dialog
// confirmed with fields that refuse, answered through the message-box seam.
#include "controls/edit_fields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <ctime>
#include <memory>
#include <vector>

#include "base/msgbox.h"
#include "storage/country.h"

namespace diduv {
namespace {

// One message box as the handler received it, kept so that a test can check it after the call has
// returned.
struct ShownBox {
  std::string text;
  std::string caption;
  MsgStyle style;
};

// Pins the process-wide country, century setting and clock, and replaces the beep and the message
// box with recorders, so results depend neither on the machine nor on a user.
class EditFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCountryCode(1);
    SetCentury(true);
    SetClock([] {
      // tm counts years from 1900 and months from 0, so this is 14 July 1995.
      std::tm t{};
      t.tm_year = 1995 - 1900;
      t.tm_mon = 6;
      t.tm_mday = 14;
      return t;
    });
    SetBeepHandler([this] { ++beeps_; });
    // Answering OK at once lets mayClose() go on to select the text and take the focus.
    SetMsgBoxHandler([this](const std::string& text, const std::string& caption, MsgStyle style) {
      boxes_.push_back({text, caption, style});
      return MsgAnswer::kOk;
    });
    dialog_ = std::make_unique<QDialog>();
  }
  // The beep and box handlers capture this, so they must be gone before the fixture is destroyed.
  void TearDown() override {
    dialog_.reset();
    SetMsgBoxHandler(nullptr);
    SetBeepHandler(nullptr);
    SetClock(nullptr);
  }

  int beeps_ = 0;
  std::vector<ShownBox> boxes_;
  std::unique_ptr<QDialog> dialog_;
};

TEST_F(EditFieldsTest, NumberFieldDropsLettersWithABeep) {
  auto* gravity = new NumberEdit(dialog_.get());
  gravity->setCapacity(5);
  gravity->setRules(3, 0, 1.999, true);
  QTest::keyClicks(gravity, "1.05x");
  EXPECT_EQ(gravity->text(), "1.05");
  EXPECT_EQ(beeps_, 1);
  QTest::keyClicks(gravity, "09");  // the capacity stops the second digit
  EXPECT_EQ(gravity->text(), "1.050");
  QTest::keyClick(gravity, Qt::Key_Backspace);
  EXPECT_EQ(gravity->text(), "1.05");
  // The 9 is an accepted key that only the capacity stops, inside QLineEdit, and Backspace types
  // nothing printable; neither reaches Beep(), so only the x counts.
  EXPECT_EQ(beeps_, 1);
}

// Covers both results of StepDateText: the neighbouring day for a valid date of 10 characters, and
// today's date for other text.
TEST_F(EditFieldsTest, DateFieldStepsWithPlusAndMinus) {
  auto* date = new DateEdit(dialog_.get());
  date->setText("02/28/1995");
  QTest::keyClick(date, '+');
  EXPECT_EQ(date->text(), "03/01/1995");
  EXPECT_EQ(date->selectedText(), "03/01/1995");
  QTest::keyClick(date, '-');
  QTest::keyClick(date, '-');
  EXPECT_EQ(date->text(), "02/27/1995");
  // Only 7 characters long, so "+" gives the pinned clock's today, with no day added.
  date->setText("2/28/95");
  QTest::keyClick(date, '+');
  EXPECT_EQ(date->text(), "07/14/1995");
  date->clear();
  QTest::keyClicks(date, "1a2.");
  EXPECT_EQ(date->text(), "12");
  // The a and the point beep once each; the earlier "+" and "-" were handled as steps and did not
  // beep.
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(date->capacity(), 10);
}

// All three fields refuse at first. Each round mends just the one that was reported, so the next
// confirmation must stop at the field created after it.
TEST_F(EditFieldsTest, ConfirmStopsAtTheFirstRefusingFieldInCreationOrder) {
  auto* name = new RequiredEdit(dialog_.get());
  auto* gravity = new NumberEdit(dialog_.get());
  gravity->setRules(3, 0, 1.999, false);
  auto* brewed = new DateEdit(dialog_.get());
  // Line edits that are no validated fields take no part (an editable combo box has one).
  (new QComboBox(dialog_.get()))->setEditable(true);
  new QLineEdit(dialog_.get());
  gravity->setText("2.0");
  brewed->setText("02/30/1995");
  dialog_->show();

  EXPECT_FALSE(FieldsMayClose(dialog_.get()));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Field is required");
  EXPECT_EQ(boxes_[0].caption, "Data error");
  EXPECT_EQ(boxes_[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kExclamation}));
  EXPECT_EQ(dialog_->focusWidget(), name);

  name->setText(" ");  // blanks count as filled
  EXPECT_FALSE(FieldsMayClose(dialog_.get()));
  ASSERT_EQ(boxes_.size(), 2u);
  // The bounds carry three places because the rules say 3 decimals; 2.0 lies above the maximum.
  EXPECT_EQ(boxes_[1].text, "Value must be between 0.000 and 1.999");
  EXPECT_EQ(dialog_->focusWidget(), gravity);
  EXPECT_EQ(gravity->selectedText(), "2.0");

  gravity->setText("1.048");
  EXPECT_FALSE(FieldsMayClose(dialog_.get()));
  EXPECT_EQ(boxes_.back().text, "Date must be MM/DD/CCYY");
  EXPECT_EQ(brewed->selectedText(), "02/30/1995");

  brewed->setText("  /  /    ");
  EXPECT_TRUE(FieldsMayClose(dialog_.get()));
  // One box for each of the three refusals and none for the confirmation that passed.
  EXPECT_EQ(boxes_.size(), 3u);
  dialog_->hide();
}

TEST_F(EditFieldsTest, ConfirmAsksOnlyTheValidatedFields) {
  // Plain line edits beside the fields, as an editable combo box brings one, are not asked.
  auto* name = new RequiredEdit(dialog_.get());
  auto* method = new QComboBox(dialog_.get());
  method->setEditable(true);
  new QLineEdit(dialog_.get());
  EXPECT_FALSE(FieldsMayClose(dialog_.get()));
  EXPECT_EQ(boxes_.size(), 1u);
  name->setText("Pale Ale");
  EXPECT_TRUE(FieldsMayClose(dialog_.get()));
}

TEST_F(EditFieldsTest, ValueReadsWhatTheProgramWrote) {
  // Country 49 writes the decimal separator as a comma; SetUp puts country 1 back for the next
  // test.
  SetCountryCode(49);
  auto* gravity = new NumberEdit(dialog_.get());
  gravity->setRules(3, 0, 1.999, true);
  gravity->setText("1,048");
  EXPECT_EQ(gravity->check(), std::nullopt);
  EXPECT_DOUBLE_EQ(gravity->value(), 1.048);
  QTest::keyClicks(gravity, ",");  // the country's separator may be typed
  // Keys are judged one character at a time, so even a second comma, which leaves "1,048," in the
  // field, is accepted without a beep.
  EXPECT_EQ(beeps_, 0);
}

}  // namespace
}  // namespace diduv
