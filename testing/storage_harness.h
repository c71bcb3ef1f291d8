// The bodies of the fuzz targets for the readers of outside bytes in storage/: a table file (DBF
// header and records), a memo file (DBT), an index file (IND) and a fixed-width text file (SDF).
// Each takes the bytes as a file of an in-memory file system and drives the engine over them the
// way the program would: open, move through every record, find, write, pack, close and open
// again. None of them may crash, hang or trip a sanitizer, whatever the bytes. The fuzz targets
// call them, and the storage tests replay the inputs the fuzzers once found
// (storage/testdata/fuzz-regressions/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"

namespace diduv::fuzz {

inline constexpr char kDir[] = "/fuzz/";

// A fresh engine over a fresh in-memory file system, errors recorded and never shown.
class Session {
 public:
  Session() {
    InitEngine(&fs_);
    SetHaltOnError(false);
    before_ = SetErrorReporter([](const ErrorReport&) {});
  }
  ~Session() {
    SetHaltOnError(false);
    CloseAllAreas();
    InitEngine(nullptr);
    SetErrorReporter(before_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  MemoryFileSystem& fs() { return fs_; }
  static std::string Path(std::string_view name) { return kDir + std::string(name); }

 private:
  MemoryFileSystem fs_;
  ErrorReporter before_;
};

// Moves through the table of the current area in both directions, at most a bounded number of
// steps (a damaged index must not turn a walk into a hang).
inline void Walk() {
  GoTop();
  for (int i = 0; i < 300 && ErrorCode() == 0 && !dEOF(); ++i) SKIP(1);
  GoBottom();
  for (int i = 0; i < 300 && ErrorCode() == 0 && !dBOF(); ++i) SKIP(-1);
  const int32_t count = RecCount();
  GO(1);
  GO(count);
  GO(count / 2 + 1);
  SKIP(0);
}

// The text of field n of the current record, whatever its kind; touches every member.
inline void ReadFields() {
  RecordBuffer* buffer = CurrentBuffer();
  if (buffer == nullptr) return;
  for (const MemberRef& m : buffer->Members()) (void)m.size();
}

inline std::string EmptyMemoFile() {
  std::string bytes(513, '\0');
  bytes[0] = 1;
  bytes[512] = 0x1A;
  return bytes;
}

// --- DBF: the bytes are a table file ---
inline void RunDbf(std::string_view data) {
  Session session;
  const std::string dbf = Session::Path("T.DBF");
  session.fs().SetContents(dbf, std::string(data));
  session.fs().SetContents(Session::Path("T.DBT"), EmptyMemoFile());
  Select(1);
  USE(Session::Path("T"));
  if (ErrorCode() != 0 && !AreaInUse(1)) return;
  if (CurrentBuffer() == nullptr) {  // the buffer does not fit; only closing is sound
    USE("");
    return;
  }
  for (int n = 0; n <= FieldCount() + 1; ++n) {
    (void)Field(n);
    (void)FieldType(n);
    (void)FieldLen(n);
    (void)FieldDec(n);
    (void)FieldAddress(n);
  }
  Walk();
  ReadFields();
  SetDeleted(true);
  Walk();
  // Writes over what was read: the buffer of the last record goes back, a copy is appended, the
  // first record is deleted and the table packed.
  GO(1);
  Replace();
  Append();
  GO(1);
  DeleteRec();
  Pack();
  Walk();
  USE("");
  // What we wrote must open again.
  USE(Session::Path("T"));
  Walk();
  // The table as the source of a bulk append: into a table of the same fields (copied whole,
  // memos included) and into one of fixed fields (converted where the names agree).
  std::vector<FieldDefinition> same;
  if (CurrentBuffer() != nullptr) {
    for (int n = 1; n <= FieldCount(); ++n) {
      same.push_back({Field(n), FieldType(n), static_cast<uint8_t>(FieldLen(n)),
                      static_cast<uint8_t>(FieldDec(n))});
    }
  }
  USE("");
  ClearError();
  CreateDbf(Session::Path("SAME"), same);
  if (ErrorCode() == 0) {
    USE(Session::Path("SAME"));
    AppendFrom(Session::Path("T"));
    Walk();
    USE("");
  }
  CreateDbf(Session::Path("FIXED"), {{"NAM_RCP", 'C', 10, 0},
                                     {"QTY_OG", 'N', 6, 2},
                                     {"NUM", 'N', 5, 0},
                                     {"DTE_ST", 'D', 8, 0},
                                     {"SWT", 'L', 1, 0},
                                     {"TXT", 'M', 10, 0},
                                     {"NAM", 'C', 3, 0}});
  USE(Session::Path("FIXED"));
  AppendFrom(Session::Path("T"));
  Walk();
  USE("");
}

// --- DBT: the bytes are the memo file of a small table whose records point into it ---
inline void RunDbt(std::string_view data) {
  Session session;
  // The first two bytes choose the blocks the records refer to; the rest is the memo file.
  uint32_t blocks[3] = {1, 2, 3};
  if (data.size() >= 2) {
    blocks[0] = static_cast<uint8_t>(data[0]) % 16;
    blocks[1] = static_cast<uint8_t>(data[1]);
    data.remove_prefix(2);
  }
  CreateDbf(Session::Path("M"), {{"NAME", 'C', 8, 0}, {"TXT", 'M', 10, 0}});
  session.fs().SetContents(Session::Path("M.DBT"), std::string(data));
  Select(1);
  USE(Session::Path("M"));
  if (CurrentBuffer() == nullptr) {
    USE("");
    return;
  }
  for (uint32_t block : blocks) {
    ClearRecord();
    FieldAddress(1).text() = "memo";
    FieldAddress(2).memo() = static_cast<MemoBlock>(block);
    Append();
  }
  GoTop();
  while (ErrorCode() == 0 && !dEOF()) {
    const MemoBlock block = FieldAddress(2).memo();
    std::string text;
    (void)ReadMemoText(block, &text, 16255, 0);
    (void)ReadMemoText(block, &text, 300, 80);
    (void)ReadMemoText(block, &text, 1, 0);
    MemoStream stream;
    AssignMemo(stream, FieldAddress(2).memo());
    if (stream.Reset()) {
      std::string line;
      std::vector<std::string> lines;
      std::vector<std::string> upper_lines;
      while (stream.ReadLine(&line)) {
        lines.push_back(line);
        upper_lines.push_back(UpperText(line));
      }
      (void)stream.Close();
      // Read at once over the lines of the memo before, the same lines come back.
      static std::vector<std::string> reused;
      AssignMemo(stream, FieldAddress(2).memo());
      if (!stream.ReadAll(&reused) || reused != lines) __builtin_trap();
      // The word search on the memo's bytes finds what the lines hold.
      std::vector<std::string> words = {"A", "ONE MORE"};
      if (!upper_lines.empty()) words.push_back(upper_lines.front().substr(0, 3));
      for (const std::string& word : words) {
        bool in_lines = false;
        for (const std::string& upper : upper_lines) {
          in_lines = in_lines || upper.find(word) != std::string::npos;
        }
        if (MemoHoldsAnyWord(block, {word}) != in_lines) __builtin_trap();
      }
    }
    if (stream.Append()) {
      (void)stream.WriteLine("one more line");
      (void)stream.Close();
      Replace();
    }
    SKIP(1);
  }
  GoTop();
  const MemoBlock written = WriteMemoText("A new note\r\nwith two lines", 80);
  if (written != 0) {
    FieldAddress(2).memo() = written;
    Replace();
  }
  GO(2);
  DeleteRec();
  Pack();
  Walk();
  USE("");
  USE(Session::Path("M"));
  GoTop();
  while (ErrorCode() == 0 && !dEOF()) {
    std::string text;
    (void)ReadMemoText(FieldAddress(2).memo(), &text, 16255, 0);
    SKIP(1);
  }
  USE("");
}

// --- IND: the bytes are an index file of a small table ---
inline constexpr int kIndexedRecords = 12;

inline std::string KeyOfCurrent() {
  RecordBuffer* buffer = CurrentBuffer();
  if (buffer == nullptr) return std::string(4, ' ');
  std::string key = buffer->Members()[0].text().str();
  key.resize(4, ' ');
  return key;
}

// The table the index belongs to: kIndexedRecords records with keys "K00 ", "K07 ", ... in no
// particular order, some of them equal, one deleted.
inline void MakeIndexedTable() {
  CreateDbf(Session::Path("I"), {{"KEY", 'C', 4, 0}, {"N", 'N', 5, 0}});
  Select(1);
  USE(Session::Path("I"));
  for (int r = 1; r <= kIndexedRecords; ++r) {
    ClearRecord();
    const int k = (r * 7) % 10;
    FieldAddress(1).text() = "K" + std::to_string(k / 10) + std::to_string(k % 10);
    FieldAddress(2).integer() = r;
    Append();
  }
  GO(5);
  DeleteRec();
}

inline void RunInd(std::string_view data, std::string_view options = "") {
  Session session;
  MakeIndexedTable();
  session.fs().SetContents(Session::Path("I.IND"), std::string(data));
  const KeyMaker key_maker = KeyOfCurrent;
  SET_INDEX_TO(Session::Path("I.IND") + std::string(options), key_maker, 1);
  if (ErrorCode() != 0 || CurrentOrder() == 0) {
    USE("");
    return;
  }
  Walk();
  SetDeleted(true);
  Walk();
  for (std::string_view key : {"K", "K0", "K07", "K07 ", "K99", "A", "Z", " "}) FIND(key);
  // Finding keys taken from the file itself reaches whatever the nodes hold.
  for (size_t at = 21; at + 4 <= data.size() && at < 21 + 25 * 40; at += 25) {
    FIND(data.substr(at + 21 < data.size() ? at + 21 : at, 4));
  }
  // Writes through the index: a new key, a changed key, an unchanged key.
  ClearRecord();
  FieldAddress(1).text() = "K05";
  Append();
  GO(3);
  FieldAddress(1).text() = "K99";
  Replace();
  GO(4);
  Replace();
  Walk();
  SET_ORDER_TO(1);
  REINDEX();
  Walk();
  USE("");
}

// --- SDF: the bytes are a seed file appended to a malt-like table ---
// The first byte chooses whether an index is open (records then go through Append).
inline void RunSdf(std::string_view data) {
  Session session;
  bool with_index = false;
  if (!data.empty()) {
    with_index = (static_cast<uint8_t>(data[0]) & 1) != 0;
    data.remove_prefix(1);
  }
  CreateDbf(Session::Path("S"), {{"NAM_MALT", 'C', 25, 0},
                                 {"QTY_OG", 'N', 5, 3},
                                 {"QTY_LOV", 'N', 5, 1},
                                 {"SWT_MASH", 'L', 1, 0},
                                 {"DTE_SEEN", 'D', 8, 0},
                                 {"NUM_USE", 'N', 4, 0}});
  session.fs().SetContents(Session::Path("S.SDF"), std::string(data));
  Select(1);
  USE(Session::Path("S"));
  if (with_index) {
    const KeyMaker key_maker = [] {
      RecordBuffer* buffer = CurrentBuffer();
      if (buffer == nullptr) return std::string(25, ' ');
      std::string key = buffer->Members()[0].text().str();
      key.resize(25, ' ');
      return key;
    };
    Index_On(key_maker, Session::Path("S.IND"));
    SET_INDEX_TO(Session::Path("S.IND"), key_maker, 1);
  }
  AppendFromSDF(Session::Path("S.SDF"));
  Walk();
  ReadFields();
  USE("");
  USE(Session::Path("S"));
  Walk();
  USE("");
}

}  // namespace diduv::fuzz
