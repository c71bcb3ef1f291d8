// The message-box seam (see msgbox.h).
#include "base/msgbox.h"

#include <cstdio>
#include <utility>

#include "base/process_wide.h"

namespace diduv {
namespace {

// Keeps one replaceable handler for the whole process and sends each message to it, or to standard
// error while it is empty. MsgBox and SetMsgBoxHandler work on the same object, which is made on
// first use.
MsgBoxHandler& Handler() {
  static ProcessWide<MsgBoxHandler> handler("the message-box handler");
  return *handler;
}

}  // namespace

MsgAnswer DefaultAnswer(MsgButtons buttons) {
  return buttons == MsgButtons::kYesNo || buttons == MsgButtons::kYesNoCancel ? MsgAnswer::kYes
                                                                              : MsgAnswer::kOk;
}

MsgAnswer MsgBox(const std::string& text, const std::string& caption, MsgStyle style) {
  if (Handler()) {
    // Copy: the handler may install another one while it runs.
    MsgBoxHandler handler = Handler();
    return handler(text, caption, style);
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultAnswer(style.buttons);
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
  // A moved-from std::function has an unspecified value, so the assignment below is needed even
  // when handler is empty.
  MsgBoxHandler before = std::move(Handler());
  Handler() = std::move(handler);
  return before;
}

}  // namespace diduv
