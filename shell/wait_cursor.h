// The hourglass while an operation runs: the wait cursor from its making to its end, over every
// window of the program.
#pragma once

#include <QApplication>

namespace diduv {

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace diduv
