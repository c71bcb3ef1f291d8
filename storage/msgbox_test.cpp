// Tests of the message-box seam: scripted answers and the default button without a handler.
#include "storage/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diduv {
namespace {

TEST(MsgBoxTest, HandlerReceivesTheMessageAndAnswers) {
  struct Shown {
    std::string text;
    std::string caption;
    int style;
  };
  std::vector<Shown> shown;
  // The lambda holds a reference to the local vector, so it must not stay installed once this test
  // returns.
  MsgBoxHandler before =
      SetMsgBoxHandler([&](const std::string& text, const std::string& caption, int style) {
        shown.push_back({text, caption, style});
        return kIdNo;
      });
  EXPECT_EQ(MsgBox("Delete this recipe?", "Delete", kMbYesNoCancel | kMbIconQuestion), kIdNo);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Delete this recipe?");
  EXPECT_EQ(shown[0].caption, "Delete");
  EXPECT_EQ(shown[0].style, kMbYesNoCancel | kMbIconQuestion);

  // Putting the earlier handler back also returns the one being replaced, which must be the
  // non-empty lambda installed above.
  MsgBoxHandler mine = SetMsgBoxHandler(before);
  EXPECT_TRUE(static_cast<bool>(mine));
}

TEST(MsgBoxTest, WithoutAHandlerTheDefaultButtonIsPressed) {
  // An empty handler sends MsgBox down its standard error path, where DefaultButton picks the
  // answer.
  MsgBoxHandler before = SetMsgBoxHandler(nullptr);
  // Icon bits must not affect the result: kMbYesNoCancel | kMbIconQuestion | kMbDefButton2 is
  // 0x0123, whose type bits give 3 and default bits give 1, hence kIdNo.
  struct Row {
    int style;
    int want;
  } rows[] = {
      {kMbOk | kMbIconInformation, kIdOk},
      {kMbOkCancel, kIdOk},
      {kMbOkCancel | kMbDefButton2, kIdCancel},
      {kMbYesNoCancel | kMbIconQuestion, kIdYes},
      {kMbYesNoCancel | kMbIconQuestion | kMbDefButton2, kIdNo},
      {kMbYesNoCancel | kMbDefButton3, kIdCancel},
      {kMbYesNo | kMbIconExclamation, kIdYes},
      {kMbYesNo | kMbDefButton2, kIdNo},
      {kMbOk | kMbIconStop, kIdOk},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    ::testing::internal::CaptureStderr();
    // Capture restarts for each row, so the text compared below is one message, caption first.
    EXPECT_EQ(MsgBox("Data error text", "Data error", r.style), r.want);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Data error: Data error text\n");
  }
  SetMsgBoxHandler(before);
}

}  // namespace
}  // namespace diduv
