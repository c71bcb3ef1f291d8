// One reset of all program state below the windows: the storage layer (engine, error state,
// country and clock, message boxes) and the database layer (data directory, settings, lists,
// record buffers, screen seams). The fixtures of the test kit call it when they start and end, so
// a test never inherits another test's state; the Qt half of the kit adds the shell's seams
// (ResetWindowState in shell_kit.h).
#pragma once

#include <ctime>

#include "storage/country.h"

namespace diduv::testing {

void ResetProgramState();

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
