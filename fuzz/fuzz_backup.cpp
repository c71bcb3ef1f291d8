// libFuzzer entry for restoring a backup: the input is the bytes of a zip file, restored into an
// empty data directory on a memory file system. Reading the zip (libarchive), staging its files
// and the data check over whatever tables they hold must never crash, whatever the bytes; a zip
// the check accepts is put in place and checked again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/backup.h"
#include "database/data_check.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/fault_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace diduv;
  MemoryFileSystem fs;
  fs.SetContents("/in/backup.zip", std::string(reinterpret_cast<const char*>(data), size));
  InitEngine(&fs);
  SetErrorReporter([](const ErrorReport&) {});
  SetHaltOnError(false);
  SetCentury(true);
  std::string refusal;
  if (StageRestore("/in/backup.zip", "/data/", &refusal)) {
    std::string safety;
    if (RestoreStaged("/data/", 10, "/in/backup.zip", &safety).ok()) (void)CheckData("/data/");
  }
  InitEngine(nullptr);
  SetErrorReporter(nullptr);
  return 0;
}
