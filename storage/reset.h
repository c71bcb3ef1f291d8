// One reset of everything the storage layer keeps between calls: the engine (every work area
// closed and forgotten, the switches at their start values, the POSIX file system), the error
// state and reporter, the country settings and the clock, the century switches and the message
// box seam. Tests call it (through the test kit's reset of all program state) so that no test
// inherits another's state.
#pragma once

namespace diduv {

// Leaves the storage layer as a fresh process has it: country code 1, the system clock,
// two-digit years, the default message boxes and error reporter.
void ResetStorageState();

}  // namespace diduv
