// The message-box seam. The handler is process-wide; the program has one thread.
#include "storage/msgbox.h"

#include <cstdio>
#include <utility>

namespace diduv {
namespace {

MsgBoxHandler& Handler() {
  static MsgBoxHandler handler;
  return handler;
}

}  // namespace

int DefaultButton(int style) {
  const int def = (style & kMbDefMask) >> 8;  // 0 first, 1 second, 2 third
  switch (style & kMbTypeMask) {
    case kMbOkCancel:
      return def == 1 ? kIdCancel : kIdOk;
    case kMbYesNoCancel:
      return def == 1 ? kIdNo : def == 2 ? kIdCancel : kIdYes;
    case kMbYesNo:
      return def == 1 ? kIdNo : kIdYes;
    default:
      return kIdOk;
  }
}

int MsgBox(const std::string& text, const std::string& caption, int style) {
  if (Handler()) {
    // Copy: the handler may install another one while it runs.
    MsgBoxHandler handler = Handler();
    return handler(text, caption, style);
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultButton(style);
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
  MsgBoxHandler before = std::move(Handler());
  Handler() = std::move(handler);
  return before;
}

}  // namespace diduv
