// Tests of the message-box seam: scripted answers and the default button without a handler.
#include "base/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diduv {
namespace {

// Runs MsgBox with a handler that records what it is given, then with none, where the answer
// follows from the button set alone. The handler is shared by the whole process, so both tests end
// by putting back the one they found.
TEST(MsgBoxTest, HandlerReceivesTheMessageAndAnswers) {
  struct Shown {
    std::string text;
    std::string caption;
    MsgStyle style;
  };
  std::vector<Shown> shown;
  MsgBoxHandler before =
      SetMsgBoxHandler([&](const std::string& text, const std::string& caption, MsgStyle style) {
        shown.push_back({text, caption, style});
        return MsgAnswer::kNo;
      });
  const MsgStyle question{MsgButtons::kYesNoCancel, MsgIcon::kQuestion};
  EXPECT_EQ(MsgBox("Delete this recipe?", "Delete", question), MsgAnswer::kNo);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Delete this recipe?");
  EXPECT_EQ(shown[0].caption, "Delete");
  EXPECT_TRUE(shown[0].style == question);

  // The lambda refers to the local shown, so it must not stay installed after the test. The
  // exchange hands it back, which is why mine is not empty.
  MsgBoxHandler mine = SetMsgBoxHandler(before);
  EXPECT_TRUE(static_cast<bool>(mine));
}

TEST(MsgBoxTest, WithoutAHandlerTheFirstButtonIsPressed) {
  MsgBoxHandler before = SetMsgBoxHandler(nullptr);
  struct Row {
    MsgButtons buttons;
    MsgAnswer want;
  } rows[] = {
      {MsgButtons::kOk, MsgAnswer::kOk},
      {MsgButtons::kOkCancel, MsgAnswer::kOk},
      {MsgButtons::kYesNoCancel, MsgAnswer::kYes},
      {MsgButtons::kYesNo, MsgAnswer::kYes},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.buttons));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MsgBox("Data error text", "Data error", {r.buttons, MsgIcon::kExclamation}), r.want);
    // The capture starts anew for each row, so the text must be written exactly once per call,
    // caption first.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Data error: Data error text\n");
  }
  SetMsgBoxHandler(before);
}

}  // namespace
}  // namespace diduv
