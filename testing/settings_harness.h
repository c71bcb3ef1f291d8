// The body of the fuzz target for the settings file ZYMSHST.DAT: its bytes are read into the
// settings and the category and method lists, written out again and read back. Whatever the bytes,
// reading must not crash, hang or trip a sanitizer, and what the program writes must read back as
// itself (a settings file that changes each time it is saved would drift). The fuzz target calls
// it, and the database tests replay the inputs the fuzzer once found
// (database/testdata/fuzz-regressions/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/lists.h"
#include "database/settings.h"

namespace diduv::fuzz {

// False when the written settings do not read back as the same file.
inline bool RunSettings(std::string_view data) {
  ResetSettings();
  DisposeLists();
  std::vector<std::string> hops;
  ParseSettings(data, &hops);
  const std::string written = SettingsText();
  ResetSettings();
  DisposeLists();
  hops.clear();
  ParseSettings(written, &hops);
  const bool stable = SettingsText() == written && hops.empty();
  ResetSettings();
  DisposeLists();
  return stable;
}

}  // namespace diduv::fuzz
