// libFuzzer entry for the preferences file reader: the input is the bytes of DIDUV.INI
// (safekeeping_harness.h). Preferences that do not read back as written are a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "testing/safekeeping_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!diduv::fuzz::RunPreferences(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
