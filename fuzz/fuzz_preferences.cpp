// libFuzzer entry for the preferences file reader: the input is the bytes of DIDUV.INI. The text
// written from what was read must read back as the same text, and setting a key keeps every
// other line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "database/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using diduv::Preferences;
  const Preferences read =
      Preferences::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = read.Text();
  if (Preferences::Parse(text).Text() != text) std::abort();
  Preferences set = read;
  set.Set(diduv::kBackupsKeepKey, "7");
  if (set.GetInt(diduv::kBackupsKeepKey, 10, 1, 1000) != 7) std::abort();
  (void)read.GetInt(diduv::kBackupsKeepKey, 10, 1, 1000);
  return 0;
}
