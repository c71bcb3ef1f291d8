// libFuzzer entry for the IND reader: the input is the bytes of a IND file (storage_harness.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testing/storage_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diduv::fuzz::RunInd(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
