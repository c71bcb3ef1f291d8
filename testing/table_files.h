// The files of an open table as every reader of them finds them: what the table file holds past
// the records its header counts, and what its memo file holds past the last memo a record refers
// to. After a crash, a power cut or a failed write the next open must leave neither.
#pragma once

#include <gtest/gtest.h>

namespace diduv::testing {

// Whether the table open in the current area ends right after the records its header counts
// (with its end mark, or without one when the write of it was cut off), and its memo file, when
// it has one, right after the last memo a record refers to (the empty file's 513 bytes when none
// does), with the next free block the first one after that. The files are read through the
// engine's file system. Moves the record pointer.
::testing::AssertionResult TableFilesAsTheirHeadersSay();

}  // namespace diduv::testing
