// One reset of all program state: every process-wide object of base/process_wide.h's list (the
// engine's work areas and switches, the error state, the country and the clock, the message
// boxes, the print job, the halt action, the shell's seams, ...) as a fresh process has it, and a
// new database session installed (database/session.h: data directory, settings, lists, record
// buffers, recipe filter, screen seams). The fixtures of the test kit call it when they start and
// end, so a test never inherits another test's state.
#pragma once

#include <ctime>

#include "storage/country.h"

namespace diduv::testing {

// REQUIRES: no window of the test is left (a window may hold the session's lists).
void ResetProgramState();

// A new database session in place of the test's, as a program started again has it; the
// engine's switches and the seams stay. REQUIRES: every table closed.
void RenewSession();

// Resets all program state when it is made and when it goes: the first base or member of a
// fixture whose other members install seams (scripted message boxes, dialogs), so that the reset
// comes before them and after them.
class FreshProgramState {
 public:
  FreshProgramState() { ResetProgramState(); }
  ~FreshProgramState() { ResetProgramState(); }
  FreshProgramState(const FreshProgramState&) = delete;
  FreshProgramState& operator=(const FreshProgramState&) = delete;
};

// A clock that always tells the same moment, for tests whose output shows the date and the time
// (month 1 to 12, the year in full).
inline Clock FixedClock(int year, int month, int day, int hour, int minute, int second = 0) {
  return [=] {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
  };
}

}  // namespace diduv::testing
