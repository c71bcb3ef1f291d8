// One reset of all program state below the windows: the storage layer (engine, error state,
// country and clock, message boxes) and the database layer (data directory, settings, lists,
// record buffers, screen seams). The fixtures of the test kit call it when they start and end, so
// a test never inherits another test's state; the Qt half of the kit adds the shell's seams
// (ResetWindowState in shell_kit.h).
#pragma once

namespace diduv::testing {

void ResetProgramState();

}  // namespace diduv::testing
