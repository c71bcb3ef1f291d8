// ClipboardEdit against a recorded menu and toolbar: the edit commands follow the selection made
// with the mouse and the clipboard, Cut grays them, Enter keeps the indentation and the capacity
// holds while typing and pasting.
#include "controls/clipboard_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <map>
#include <memory>

#include "controls/edit_commands.h"
#include "controls/edit_fields.h"

namespace diduv {
namespace {

// Drives a real ClipboardEdit with synthesized keys and mouse input and records what it reports:
// the enabled state of a command id goes into two maps, one for the menu and one for the toolbar,
// and beeps go into a counter. SetUp clears the clipboard before the widget exists and connects
// the maps before the test body runs. The clipboard and the beep handler are shared by the whole
// process, so TearDown destroys the widget first and then removes the handler, which points into
// the fixture.
class ClipboardEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBeepHandler([this] { ++beeps_; });
    QApplication::clipboard()->clear();
    edit_ = std::make_unique<ClipboardEdit>();
    edit_->resize(300, 200);
    edit_->setCommandTargets({[this](int id, bool on) { menu_[id] = on; },
                              [this](int id, bool on) { toolbar_[id] = on; }});
  }
  void TearDown() override {
    edit_.reset();
    SetBeepHandler(nullptr);
  }

  // Presses the left button at the start of the text, drags to x and releases there.
  void DragAcrossFirstLine(int x) {
    QWidget* viewport = edit_->viewport();
    // A fresh QTextCursor stands at position 0, so the center of its rectangle lies on the first
    // line whatever the font height.
    const QPoint from = edit_->cursorRect(QTextCursor(edit_->document())).center();
    const QPoint to(x, from.y());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // No button changes during a move, hence Qt::NoButton, but the left button must be listed as
    // held: that is what makes the text widget extend the selection.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }

  int beeps_ = 0;
  // Reading an id that was never reported inserts it as false, so grayed and never reported look
  // the same here.
  std::map<int, bool> menu_;
  std::map<int, bool> toolbar_;
  // Declared last and so destroyed first: its callbacks write into the maps above.
  std::unique_ptr<ClipboardEdit> edit_;
};

TEST_F(ClipboardEditTest, CutAndCopyFollowTheMouseSelection) {
  edit_->setPlainText("Pale malt 8 lb\nCascade 1 oz");
  edit_->show();
  DragAcrossFirstLine(120);
  ASSERT_TRUE(edit_->textCursor().hasSelection());
  EXPECT_TRUE(menu_[kCmEditCut]);
  EXPECT_TRUE(toolbar_[kCmEditCopy]);

  // Press and release at one point, with no move between them, drop the selection.
  QTest::mouseClick(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 40));
  EXPECT_FALSE(edit_->textCursor().hasSelection());
  EXPECT_FALSE(menu_[kCmEditCut]);
  EXPECT_FALSE(toolbar_[kCmEditCopy]);

  DragAcrossFirstLine(120);
  EXPECT_TRUE(edit_->handleEditCommand(kCmEditCut));
  EXPECT_FALSE(menu_[kCmEditCut]);
  EXPECT_FALSE(toolbar_[kCmEditCut]);
  // The drag begins at position 0, so the cut takes the first letters, however many the 120 pixels
  // cover.
  EXPECT_FALSE(edit_->toPlainText().startsWith("Pale"));
  edit_->hide();
}

TEST_F(ClipboardEditTest, PasteFollowsTheClipboard) {
  EXPECT_FALSE(menu_[kCmEditPaste]);
  QApplication::clipboard()->setText("Hallertau 2 oz");  // as another program copying text
  // No event loop runs between the change and this check, so the edit has to update its commands
  // while setText is still running.
  EXPECT_TRUE(menu_[kCmEditPaste]);
  EXPECT_TRUE(toolbar_[kCmEditPaste]);
  QApplication::clipboard()->clear();
  EXPECT_FALSE(menu_[kCmEditPaste]);
  EXPECT_FALSE(toolbar_[kCmEditPaste]);
}

TEST_F(ClipboardEditTest, EnterKeepsTheIndentationOfTheLineAbove) {
  struct Case {
    const char* name;
    QString before;
    QString want;
  };
  const Case cases[] = {
      {"two tabs", "\t\tBoil 60 min", "\t\tBoil 60 min\n\t\t"},
      {"blanks and a tab", "  \tMash", "  \tMash\n  \t"},
      {"no indentation", "Mash", "Mash\n"},
      {"blank line gives none", " \t ", " \t \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit_->setPlainText(c.before);
    edit_->moveCursor(QTextCursor::End);
    QTest::keyClick(edit_.get(), Qt::Key_Return);
    EXPECT_EQ(edit_->toPlainText(), c.want);
  }
  edit_->setPlainText("\tx");
  edit_->moveCursor(QTextCursor::End);
  // Qt's text controls normally turn Shift+Enter into a line separator inside the same block,
  // which would leave blockCount at 1.
  QTest::keyClick(edit_.get(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(edit_->document()->blockCount(), 2);  // a real line, never a soft break
  edit_->undo();
  EXPECT_EQ(edit_->toPlainText(), "\tx");  // the new line and its indentation are one step
}

TEST_F(ClipboardEditTest, CapacityHoldsWhileTypingAndPasting) {
  edit_->setCapacity(8);  // a line break counts as CR LF
  QTest::keyClicks(edit_.get(), "abc");
  QTest::keyClick(edit_.get(), Qt::Key_Return);
  // "abc" takes 3, the line break 2 and "def" 3, which makes 8; the "g" would be the ninth and is
  // refused with the one beep.
  QTest::keyClicks(edit_.get(), "defg");
  EXPECT_EQ(edit_->toPlainText(), "abc\ndef");
  EXPECT_EQ(edit_->textLength(), 8);
  EXPECT_EQ(beeps_, 1);
  edit_->clear();
  // Pasting cuts the text to fit instead of refusing it: "12345" takes 5 and the break 2, so one
  // place is left for the "7".
  QApplication::clipboard()->setText("12345\n789");
  edit_->handleEditCommand(kCmEditPaste);
  EXPECT_EQ(edit_->toPlainText(), "12345\n7");
}

TEST_F(ClipboardEditTest, NotesFieldsPutTheCaretAtTheStartOnFocus) {
  edit_->setFocusCaret(ClipboardEdit::FocusCaret::kStartOfText);
  edit_->setPlainText("Fruity, clean finish");
  // Starts with everything selected, so the focus has to both move the caret and drop the
  // selection.
  edit_->selectAll();
  edit_->show();
  edit_->activateWindow();
  edit_->setFocus(Qt::TabFocusReason);
  // Sent by hand so that the result does not depend on whether the platform really activates the
  // window.
  QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(edit_.get(), &focus_in);
  EXPECT_EQ(edit_->textCursor().position(), 0);
  EXPECT_FALSE(edit_->textCursor().hasSelection());
  edit_->hide();
}

// A TAB stops where 8 blanks would, in every column, though the font's advance is a fraction of a
// point (as on a screen at 1.5 times the scale, and on this test's screen already).
TEST(FixedPitchTest, TextAfterATabStandsInTheColumnOfBlanks) {
  ClipboardEdit edit;
  SetFixedPitch(&edit);
  edit.resize(700, 200);
  edit.show();
  edit.setPlainText("1234567\tX\n12345678X\n1\t\tY\n" + QString(16, QChar(' ')) +
                    "Y\n123456789\tZ\n" + QString(16, QChar(' ')) + "Z");
  const auto x_of = [&edit](int line, QChar c) {
    QTextCursor cursor(edit.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.block().position() + cursor.block().text().indexOf(c));
    return edit.cursorRect(cursor).x();
  };
  EXPECT_EQ(x_of(0, 'X'), x_of(1, 'X'));  // the first stop
  EXPECT_EQ(x_of(2, 'Y'), x_of(3, 'Y'));  // two TABs
  EXPECT_EQ(x_of(4, 'Z'), x_of(5, 'Z'));  // past the first stop, the second
  EXPECT_TRUE(edit.font().fixedPitch() || QFontInfo(edit.font()).fixedPitch());
}

TEST_F(ClipboardEditTest, ProgramTextIsCodePage437WithCrLf) {
  // The hex escape ends at the "r", which is no hex digit; a letter from a to f there would be
  // read as part of it.
  edit_->setProgramText(std::string("M\x84rzen\r\nBock"));  // 0x84 is a-umlaut in CP437
  EXPECT_EQ(edit_->toPlainText(), QString::fromUtf8("M\u00e4rzen\nBock"));
  EXPECT_EQ(edit_->programText(), std::string("M\x84rzen\r\nBock"));
}

}  // namespace
}  // namespace diduv
