// The files of an open table as every reader finds them (see table_files.h).
#include "testing/table_files.h"

#include <algorithm>
#include <memory>
#include <string>

#include "storage/engine.h"
#include "storage/files.h"

namespace diduv::testing {
namespace {

// Compares the raw files of the table open in the current area with the lengths that its header
// and records imply. The table file is read whole and measured first; then the engine walks the
// records for the highest memo block, and the memo file must end with that memo.
bool ReadWhole(const std::string& path, std::string* bytes) {
  std::unique_ptr<File> file;
  uint64_t size = 0;
  if (!EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file).ok() || !file->Size(&size).ok()) {
    return false;
  }
  bytes->assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  // A short read counts as a failure.
  return file->Read(0, bytes->size(), bytes->data(), &got).ok() && got == bytes->size();
}

uint64_t LittleEndian(const std::string& bytes, size_t at, int n) {
  uint64_t v = 0;
  // Starts at the highest byte: 41 01 (hex) gives 0x01, then 0x0141, which is 321.
  for (int i = n - 1; i >= 0; --i) {
    v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  }
  return v;
}

}  // namespace

::testing::AssertionResult TableFilesAsTheirHeadersSay() {
  const std::string table = DbfName();
  std::string dbf;
  if (table.empty() || !ReadWhole(table, &dbf) || dbf.size() < 12) {
    return ::testing::AssertionFailure() << "no table open, or its file cannot be read";
  }
  const uint64_t records = LittleEndian(dbf, 4, 4);
  // Header length plus records times record length: 97 + 3 * 20 = 157, so 157 bytes pass, or 158
  // with the end mark at offset 157.
  const uint64_t end = LittleEndian(dbf, 8, 2) + records * LittleEndian(dbf, 10, 2);
  if (dbf.size() != end && (dbf.size() != end + 1 || dbf[end] != '\x1A')) {
    return ::testing::AssertionFailure() << table << " holds " << dbf.size() << " bytes; its "
                                         << records << " records end at " << end;
  }
  int64_t last = 0;
  bool memo = false;
  for (int n = 1; n <= FieldCount(); ++n) {
    if (FieldType(n) != 'M') continue;
    memo = true;
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      // A field without a memo holds block 0 and leaves last as it is.
      last = std::max<int64_t>(last, FieldAddress(n).memo());
    }
  }
  if (!memo) return ::testing::AssertionSuccess();
  const FileNameParts parts = SplitFileName(table);
  const std::string memo_path =
      ResolveCase(EngineFileSystem(), parts.directory + parts.name + ".DBT");
  std::string dbt;
  if (!ReadWhole(memo_path, &dbt) || dbt.size() < 512) {
    return ::testing::AssertionFailure() << memo_path << " cannot be read";
  }
  uint64_t memo_end = 513;
  if (last > 0) {
    // A block past the end of the file finds no mark either, and fails below.
    const size_t mark = dbt.find('\x1A', static_cast<size_t>(last) * 512);
    if (mark == std::string::npos) {
      return ::testing::AssertionFailure() << "the memo at block " << last << " has no end";
    }
    memo_end = mark + 1;
  }
  // Rounds up to a whole block: a memo ending at 1625 gives 4. The empty file needs its own case,
  // since 513 would round to 2.
  const uint64_t next_free = last > 0 ? (memo_end + 511) / 512 : 1;
  if (dbt.size() != memo_end || LittleEndian(dbt, 0, 4) != next_free) {
    return ::testing::AssertionFailure()
           << memo_path << " holds " << dbt.size() << " bytes, next free block "
           << LittleEndian(dbt, 0, 4) << "; the last memo a record refers to ends at " << memo_end;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace diduv::testing
