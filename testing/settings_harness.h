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

#include "database/session.h"
#include "database/settings.h"

namespace diduv::fuzz {

// False when the written settings do not read back as the same file. Each reading starts from a
// new database session, installed while it runs.
inline bool RunSettings(std::string_view data) {
  auto read = [](std::string_view bytes, std::string* text, std::vector<std::string>* hops) {
    DatabaseSession session;
    DatabaseSession* before = InstallSession(&session);
    ParseSettings(bytes, hops);
    *text = SettingsText();
    InstallSession(before);
  };
  std::string written;
  std::vector<std::string> hops;
  read(data, &written, &hops);
  std::string again;
  hops.clear();
  read(written, &again, &hops);
  return again == written && hops.empty();
}

}  // namespace diduv::fuzz
