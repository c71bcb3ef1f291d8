// One reset of everything the database layer keeps between calls: the data directory, the
// settings, the six lists, the recipe filter and the continue flag, the shared record buffers and
// the screen seams. The test kit's reset of all program state calls it after the storage layer's.
#pragma once

namespace diduv {

// Leaves the database layer as a fresh process has it. The tables must already be closed (the
// storage layer's reset closes them).
void ResetDatabaseState();

}  // namespace diduv
