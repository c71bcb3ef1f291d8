// The program's message boxes: the styles of the MsgBox seam as Qt message boxes shown as plain
// text, the answer of each button, and the error reporter that halts the program.
#include "shell/message_box.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "base/msgbox.h"
#include "shell/seams.h"
#include "storage/error_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Checks both ways a message reaches the user: directly through ShowQtMessageBox and through the
// error reporter that halts the program. For the first, ScriptedDialogs hands the box to a
// callback that inspects it and may press a button. For the second, ScriptedBoxes records what
// went through the MsgBox seam, and a replaced halt action records the exit code so that the test
// survives. The handler, the reporter and the halt action are shared by the whole process, so a
// test that puts its own in must take them out again or run in a child process.
TEST(MessageBoxTest, StylesButtonsAndAnswers) {
  struct Case {
    const char* name;
    MsgStyle style;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton default_button;
    QMessageBox::StandardButton press;  // NoButton: closed without a button
    MsgAnswer want;
  };
  const QMessageBox::StandardButtons yes_no_cancel =
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  const Case cases[] = {
      {"notice",
       {MsgButtons::kOk, MsgIcon::kInformation},
       QMessageBox::Ok,
       QMessageBox::Information,
       QMessageBox::Ok,
       QMessageBox::Ok,
       MsgAnswer::kOk},
      {"data error",
       {MsgButtons::kOk, MsgIcon::kExclamation},
       QMessageBox::Ok,
       QMessageBox::Warning,
       QMessageBox::Ok,
       QMessageBox::Ok,
       MsgAnswer::kOk},
      {"question yes",
       {MsgButtons::kYesNoCancel, MsgIcon::kQuestion},
       yes_no_cancel,
       QMessageBox::Question,
       QMessageBox::Yes,
       QMessageBox::Yes,
       MsgAnswer::kYes},
      {"question no",
       {MsgButtons::kYesNoCancel, MsgIcon::kQuestion},
       yes_no_cancel,
       QMessageBox::Question,
       QMessageBox::Yes,
       QMessageBox::No,
       MsgAnswer::kNo},
      {"closed is cancel",
       {MsgButtons::kYesNoCancel, MsgIcon::kQuestion},
       yes_no_cancel,
       QMessageBox::Question,
       QMessageBox::Yes,
       QMessageBox::NoButton,
       MsgAnswer::kCancel},
      {"ok cancel",
       {MsgButtons::kOkCancel, MsgIcon::kStop},
       QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Critical,
       QMessageBox::Ok,
       QMessageBox::Cancel,
       MsgAnswer::kCancel},
      {"yes no",
       {MsgButtons::kYesNo, MsgIcon::kQuestion},
       QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Question,
       QMessageBox::Yes,
       QMessageBox::No,
       MsgAnswer::kNo},
      {"yes no closed is yes",
       {MsgButtons::kYesNo, MsgIcon::kNone},
       QMessageBox::Yes | QMessageBox::No,
       QMessageBox::NoIcon,
       QMessageBox::Yes,
       QMessageBox::NoButton,
       MsgAnswer::kYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs dialogs;
    // Runs while the box is up. The returned 0 plays no part in the answer: ShowQtMessageBox looks
    // at the clicked button and not at the dialog's result.
    dialogs.answer = [&](QDialog& dialog) {
      auto& box = static_cast<QMessageBox&>(dialog);
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      // The tags must come back as typed; a recipe name is never read as markup.
      EXPECT_EQ(box.text(), "Delete <b>Pale Ale</b>?");
      EXPECT_EQ(box.standardButtons(), c.buttons);
      EXPECT_EQ(box.icon(), c.icon);
      // Compares button pointers, so the box's own button for the expected standard value is
      // looked up first.
      EXPECT_EQ(box.defaultButton(), box.button(c.default_button));
      // With NoButton nothing is clicked and clickedButton stays null. A box with Cancel then
      // answers kCancel, and the yes/no box falls back to its default, kYes.
      if (c.press != QMessageBox::NoButton) box.button(c.press)->click();
      return 0;
    };
    EXPECT_EQ(ShowQtMessageBox(nullptr, "Delete <b>Pale Ale</b>?", "Delete Recipe", c.style),
              c.want);
    // Without exactly one dialog the checks in the callback would not have run as meant, and
    // seen[0] below needs an entry.
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Delete Recipe");
  }
}

// The byte 0x84 is "ä" in code page 437 and cannot begin a UTF-8 character, whereas the pair C3 BC
// in the second text is valid UTF-8 for "ü".
TEST(MessageBoxTest, TextsFromTheTablesAreCodePage437) {
  ScriptedDialogs dialogs;
  dialogs.answer = [](QDialog& dialog) {
    EXPECT_EQ(static_cast<QMessageBox&>(dialog).text(), QString::fromUtf8("M\u00e4rzen"));
    return 0;
  };
  ShowQtMessageBox(nullptr, "M\x84rzen", "Get Recipe", {MsgButtons::kOk});
  dialogs.answer = [](QDialog& dialog) {  // a path of this platform is UTF-8
    EXPECT_EQ(static_cast<QMessageBox&>(dialog).text(), QString::fromUtf8("/home/j\u00fcrgen"));
    return 0;
  };
  // A hex escape takes in every hex digit after it; this one ends properly only because "r" is not
  // one. A name with a letter from a to f there would need a split literal.
  ShowQtMessageBox(nullptr, "/home/j\xc3\xbcrgen", "Open File", {MsgButtons::kOk});
}

TEST(MessageBoxTest, AnEngineErrorHaltsTheProgramWithItsCode) {
  ScriptedBoxes boxes;
  std::vector<int> halts;
  InstallHaltingErrorReporter();
  // This action returns, so the reporter goes on to clear its halting flag. Were the flag left
  // set, the next reported error would end the process at once.
  SetHaltAction([&](int code) { halts.push_back(code); });
  SetHaltOnError(true);
  RaiseError(2, "[USE] ZYMSRCP.DBF");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Program halted.");
  EXPECT_EQ(boxes.shown[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kStop}));
  EXPECT_NE(boxes.shown[0].text.find("ZYMSRCP.DBF"), std::string::npos);
  EXPECT_EQ(halts, std::vector<int>{2});
  // The action refers to the local vector halts and must not outlive this test.
  SetHaltAction(nullptr);
  SetErrorReporter(nullptr);
  ClearError();

  // Codes 1 to 255 pass unchanged. On systems that keep only the low eight bits of a status, 256
  // would turn into 0, so it becomes 255, as 0 itself does.
  EXPECT_EQ(ExitStatusOf(2), 2);
  EXPECT_EQ(ExitStatusOf(216), 216);
  EXPECT_EQ(ExitStatusOf(256), 255);  // never the status of success
  EXPECT_EQ(ExitStatusOf(0), 255);
}

TEST(MessageBoxDeathTest, WithoutAHaltActionTheProcessEndsWithTheCode) {
  // The child process runs the test program afresh up to this statement instead of continuing from
  // a fork, which matters when Qt has started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // All setup happens inside the statement, so it ends with the child and needs no undoing. The
  // handler answers at once, so no box waits for a press; with no halt action set, the reporter
  // exits with 101. The empty pattern accepts whatever is written to stderr.
  EXPECT_EXIT(
      {
        SetMsgBoxHandler(
            [](const std::string&, const std::string&, MsgStyle) { return MsgAnswer::kOk; });
        InstallHaltingErrorReporter();
        SetHaltOnError(true);
        RaiseError(101, "disk full");
      },
      ::testing::ExitedWithCode(101), "");
}

}  // namespace
}  // namespace diduv
