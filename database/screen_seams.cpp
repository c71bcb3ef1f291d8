// The default (silent) status dialog and cursor of the database layer, and the session's.
#include "database/screen_seams.h"

#include <utility>

#include "database/session.h"

namespace diduv {

namespace {

// Keeps the installed status dialog and cursor handler in function-local statics, created on first
// use, so static initialization order does not matter. The setters swap in the new value and
// return the previous one, which lets a caller restore it.
class SilentStatus : public StatusSeam {
 public:
  bool Open(std::string_view, std::string_view) override { return false; }
  void Close() override {}
};

// Stateless, so one serves every session.
SilentStatus& Silent() {
  static SilentStatus silent;
  return silent;
}

StatusSeam*& InstalledStatus() { return CurrentSession().upgrade_status; }

BusyCursorHandler& InstalledCursor() { return CurrentSession().busy_cursor; }

}  // namespace

StatusSeam& UpgradeStatus() {
  StatusSeam* seam = InstalledStatus();
  // Null is resolved here, not when installing, so SetStatusSeam can return null for "none
  // installed".
  return seam != nullptr ? *seam : Silent();
}

StatusSeam* SetStatusSeam(StatusSeam* seam) { return std::exchange(InstalledStatus(), seam); }

void ShowBusyCursor(bool busy) {
  if (InstalledCursor()) InstalledCursor()(busy);
}

BusyCursorHandler SetBusyCursorHandler(BusyCursorHandler handler) {
  return std::exchange(InstalledCursor(), std::move(handler));
}

}  // namespace diduv
