// The body of the fuzz target for the ZXF reader: the bytes are a ZXF file imported into fresh
// tables in memory, the recipes exported again, that file imported into another fresh database
// and exported once more. Whatever the bytes, nothing may crash, hang or trip a sanitizer, and
// the second export must equal the first: a file the program writes reads back as itself, so two
// brewers swapping it back and forth never see their recipes drift. The fuzz target calls it, and
// the interchange tests replay the inputs the fuzzer once found
// (interchange/testdata/fuzz-regressions/zxf/) and the seeds (fuzz/seeds/zxf/).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/lists.h"
#include "database/open_database.h"
#include "database/tables.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_writer.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"

namespace diduv::fuzz {

// The files of an empty database, made once: opening them is much quicker than creating them,
// which keeps the fuzzer's runs per second up.
inline const std::vector<std::pair<std::string, std::string>>& EmptyDatabaseFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = [] {
    MemoryFileSystem fs;
    InitEngine(&fs);
    SetDataDirectory("/empty/");
    std::vector<std::pair<std::string, std::string>> made;
    if (OpenDatabase().ok) {
      CloseAllAreas();
      std::vector<std::string> names;
      if (fs.List("/empty/", &names).ok()) {
        for (const std::string& name : names)
          made.emplace_back(name, fs.Contents("/empty/" + name));
      }
    }
    CloseAllAreas();
    InitEngine(nullptr);
    return made;
  }();
  return files;
}

// Imports the file at path into a fresh database in dir and exports it to *exported. False when
// a step failed where it must not.
inline bool ImportAndExport(MemoryFileSystem& fs, const std::string& dir, const std::string& path,
                            std::string* exported) {
  CloseDatabases();
  DisposeLists();
  for (const auto& [name, bytes] : EmptyDatabaseFiles()) fs.SetContents(dir + name, bytes);
  SetDataDirectory(dir);
  if (!OpenDatabase().ok) return false;
  CreateLists();
  const ImportResult imported = ZxfImport(path);
  if (imported.status != ImportResult::Status::kDone &&
      imported.status != ImportResult::Status::kNotZxf) {
    return false;
  }
  const std::string out = dir + "OUT.ZXF";
  if (ZxfExport(out, ExportFormat::kZxf).status != ExportResult::Status::kDone) return false;
  *exported = fs.Contents(out);
  return true;
}

// False when the file the program wrote does not read back as itself (or a step failed).
inline bool RunZxf(std::string_view data) {
  testing::ResetProgramState();
  EmptyDatabaseFiles();
  MemoryFileSystem fs;
  InitEngine(&fs);
  const ErrorReporter before = SetErrorReporter([](const ErrorReport&) {});
  fs.SetContents("/a/IN.ZXF", std::string(data));
  std::string first;
  std::string second;
  bool ok = ImportAndExport(fs, "/a/", "/a/IN.ZXF", &first);
  if (ok) {
    fs.SetContents("/b/IN.ZXF", first);
    ok = ImportAndExport(fs, "/b/", "/b/IN.ZXF", &second) && second == first;
  }
  // The text export reads every recipe too.
  if (ok) ok = ZxfExport("/b/OUT.TXT", ExportFormat::kText).status == ExportResult::Status::kDone;
  CloseAllAreas();
  DisposeLists();
  SetErrorReporter(before);
  InitEngine(nullptr);
  testing::ResetProgramState();
  return ok;
}

}  // namespace diduv::fuzz
