// libFuzzer entry for the ZXF reader: the input is the bytes of a ZXF exchange file
// (interchange/zxf_fuzz_test_util.h). A file the program writes must read back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interchange/zxf_fuzz_test_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!diduv::fuzz::RunZxf(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
