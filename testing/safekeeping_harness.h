// The bodies of the fuzz targets for the preferences file DIDUV.INI and for restoring a backup
// zip. Whatever the bytes, reading must not crash, hang or trip a sanitizer; preferences written
// from what was read must read back as the same text (a file that changes each time it is saved
// would drift), and setting a key must take. A zip is restored into an empty data directory on a
// memory file system: reading it, staging its files and the data check over whatever tables they
// hold; one the check accepts is put in place and checked again. The fuzz targets call them, and
// the database tests replay the inputs the fuzzer once found (database/testdata/fuzz-regressions/).
#pragma once

#include <string>
#include <string_view>

#include "database/backup.h"
#include "database/data_check.h"
#include "database/preferences.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/fault_file_system.h"

namespace diduv::fuzz {

// False when the text written does not read back as itself, or a key set does not read back.
inline bool RunPreferences(std::string_view data) {
  const Preferences read = Preferences::Parse(data);
  const std::string text = read.Text();
  if (Preferences::Parse(text).Text() != text) return false;
  Preferences set = read;
  set.Set(kBackupsKeepKey, "7");
  return set.GetInt(kBackupsKeepKey, kDefaultBackupsToKeep, 1, kMaxBackupsToKeep) == 7 &&
         Preferences::Parse(set.Text()).Text() == set.Text();
}

// Restores the zip of data's bytes; the engine is on the POSIX file system again afterwards.
inline void RunRestore(std::string_view data) {
  MemoryFileSystem fs;
  fs.SetContents("/in/backup.zip", std::string(data));
  InitEngine(&fs);
  const ErrorReporter before = SetErrorReporter([](const ErrorReport&) {});
  SetHaltOnError(false);
  SetCentury(true);
  std::string refusal;
  if (StageRestore("/in/backup.zip", "/data/", &refusal)) {
    std::string safety;
    if (RestoreStaged("/data/", kDefaultBackupsToKeep, "/in/backup.zip", &safety).ok()) {
      static_cast<void>(CheckData("/data/"));
    }
  }
  InitEngine(nullptr);
  SetErrorReporter(before);
}

}  // namespace diduv::fuzz
