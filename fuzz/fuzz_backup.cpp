// libFuzzer entry for restoring a backup: the input is the bytes of a zip file, restored into an
// empty data directory (safekeeping_harness.h). Reading the zip, staging its files and checking
// their tables must never crash, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testing/safekeeping_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diduv::fuzz::RunRestore(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
