// libFuzzer entry for the settings file reader: the input is the bytes of ZYMSHST.DAT
// (settings_harness.h). A settings file that does not read back as itself is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "testing/settings_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!diduv::fuzz::RunSettings(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
