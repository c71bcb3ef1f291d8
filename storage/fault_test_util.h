// The brew table the fault tests work on (power cuts, failing writes, a full disk), the operations
// they break, and the checks they make: that the files open as the program opens them at start,
// which records the table holds (with their memo texts), and that every index agrees with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"
#include "testing/table_files.h"

namespace diduv::testing {

inline constexpr char kTable[] = "/brew/BREWS";
inline constexpr char kNameIndex[] = "/brew/BREWNAM.IND";
inline constexpr char kNumberIndex[] = "/brew/BREWNUM.IND";

// Field access on the engine's own buffer of the brew table: NAME C 10, NUM N 5, NOTE M.
inline FieldText& Name() { return FieldAddress(1).text(); }
inline int32_t& Number() { return FieldAddress(2).integer(); }
inline MemoBlock& Note() { return FieldAddress(3).memo(); }

inline std::string NameKey() { return PadRight(TrimRight(Name()), 10); }
inline std::string NumberKey() { return StrInt(Number(), 5); }

struct Row {
  bool deleted;
  std::string name;
  int32_t number;
  std::string note;
  bool operator==(const Row&) const = default;
};
using Rows = std::vector<Row>;

inline std::string Describe(const Rows& rows) {
  std::string text;
  for (const Row& r : rows) {
    text += (r.deleted ? "*" : " ") + r.name + "/" + std::to_string(r.number) + "/" +
            std::to_string(r.note.size()) + " ";
  }
  return text;
}

using Files = std::map<std::string, std::string>;

// Opens an index as order n, or builds it and opens it then, as the program does at start.
inline bool OpenOrBuildIndex(const char* path, const KeyMaker& key_maker, int order) {
  SET_INDEX_TO(path, key_maker, order);
  if (ErrorCode() == 0) return true;
  Index_On(key_maker, path);
  SET_INDEX_TO(path, key_maker, order);
  return ErrorCode() == 0;
}

// The table as the program opens it at start, with the switches of normal work.
inline ::testing::AssertionResult OpenAsAtStart() {
  SetHaltOnError(false);
  Select(1);
  USE(kTable);
  if (ErrorCode() != 0 || CurrentBuffer() == nullptr) {
    return ::testing::AssertionFailure() << "USE: " << ErrorCode() << " " << ErrorText();
  }
  // The number index is opened " NOCACHE", as the program opens its ID indexes.
  const std::string number_index = std::string(kNumberIndex) + " NOCACHE";
  if (!OpenOrBuildIndex(kNameIndex, NameKey, 1) ||
      !OpenOrBuildIndex(number_index.c_str(), NumberKey, 2)) {
    return ::testing::AssertionFailure() << "index: " << ErrorCode() << " " << ErrorText();
  }
  SetDeleted(true);
  SetCommitOnWrite(true);
  SetIndexCommit(true);
  GoTop();
  return ::testing::AssertionSuccess();
}

// Every record in physical order with its memo text.
inline ::testing::AssertionResult ReadRows(Rows* rows) {
  rows->clear();
  const int32_t count = RecCount();
  for (int32_t r = 1; r <= count; ++r) {
    GO(r);
    if (ErrorCode() != 0) return ::testing::AssertionFailure() << "GO " << r << ": " << ErrorText();
    std::string note;
    if (!ReadMemoText(Note(), &note, 16255, 0)) {
      return ::testing::AssertionFailure() << "memo of " << r << ": " << ErrorText();
    }
    rows->push_back({CurrentBuffer()->deleted, TrimRight(Name()), Number(), note});
  }
  return ::testing::AssertionSuccess();
}

// Each index visits every record exactly once, in the order of its keys, and FIND reaches each.
inline ::testing::AssertionResult IndexesAgreeWithTable() {
  const bool skip = SkipDeleted();
  SetDeleted(false);
  const int32_t count = RecCount();
  const std::pair<int, KeyMaker> orders[] = {{1, NameKey}, {2, NumberKey}};
  for (const auto& [order, key_maker] : orders) {
    SET_ORDER_TO(order);
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    std::string last;
    int32_t visited = 0;
    for (GoTop(); !dEOF() && ErrorCode() == 0 && visited <= count; SKIP(1)) {
      const std::string key = key_maker();
      if (key < last) return ::testing::AssertionFailure() << "order " << order << " unsorted";
      last = key;
      if (seen[static_cast<size_t>(RecNo())]) {
        return ::testing::AssertionFailure()
               << "order " << order << " visits " << RecNo() << " twice";
      }
      seen[static_cast<size_t>(RecNo())] = true;
      ++visited;
    }
    if (ErrorCode() != 0 || visited != count) {
      return ::testing::AssertionFailure()
             << "order " << order << " visits " << visited << " of " << count << " " << ErrorText();
    }
    for (int32_t r = 1; r <= count; ++r) {
      GO(r);
      const std::string key = key_maker();
      FIND(key);
      if (!Found()) return ::testing::AssertionFailure() << "order " << order << " lacks " << key;
    }
  }
  SET_ORDER_TO(1);
  SetDeleted(skip);
  return ::testing::AssertionSuccess();
}

// Six brews with notes, the third and fifth marked deleted, both indexes current.
inline Files BuildStart() {
  MemoryFileSystem fs;
  InitEngine(&fs);
  SetHaltOnError(false);
  CreateDbf(kTable, {{"NAME", 'C', 10, 0}, {"NUM", 'N', 5, 0}, {"NOTE", 'M', 10, 0}});
  Select(1);
  USE(kTable);
  const char* names[] = {"Ale", "Bock", "Cider", "Dunkel", "Export", "Faro"};
  for (int i = 0; i < 6; ++i) {
    ClearRecord();
    Name() = names[i];
    Number() = 10 * (i + 1);
    Note() = WriteMemoText(std::string("Notes on ") + names[i] + "\r\n" +
                               std::string(static_cast<size_t>(200 * i), 'x'),
                           80);
    Append();
  }
  for (int r : {3, 5}) {
    GO(r);
    DeleteRec();
  }
  Index_On(NameKey, kNameIndex);
  Index_On(NumberKey, kNumberIndex);
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  CloseAllAreas();
  Files files = fs.FilesIn("/brew");
  InitEngine(nullptr);
  return files;
}

// One operation that writes, as the program runs it.
struct Operation {
  const char* name;
  std::function<void()> run;
  // Made of steps that each stand on their own (many appends): a failure reported to the user may
  // leave the steps before it done.
  bool stepwise = false;
};

inline const std::vector<Operation>& Operations() {
  static const std::vector<Operation> kOperations = {
      {"Append",
       [] {
         ClearRecord();
         Name() = "Weizen";
         Number() = 70;
         Note() = WriteMemoText("A new brew\r\nwith two lines", 80);
         Append();
       }},
      // The new name moves the record to the far end of the name order.
      {"Replace",
       [] {
         GO(2);
         Name() = "Zwickel";
         Number() = 5;
         Replace();
       }},
      {"DeleteRec",
       [] {
         GO(4);
         DeleteRec();
       }},
      {"memo write",
       [] {
         GO(1);
         MemoStream stream;
         AssignMemo(stream, Note());
         stream.Rewrite();
         for (int i = 0; i < 40; ++i) stream.WriteLine("Dry hopped on day " + std::to_string(i));
         stream.Close();
         Replace();
       }},
      // As the program packs: commits off for the duration, on again afterwards.
      {"Pack",
       [] {
         SetCommitOnWrite(false);
         SetIndexCommit(false);
         Pack();
         SetCommitOnWrite(true);
         SetIndexCommit(true);
       }},
      // As at start when an index file is missing: built afresh and opened; a change follows.
      {"Index_On",
       [] {
         SET_INDEX_TO("", NumberKey, 2);
         EraseFiles(kNumberIndex);
         Index_On(NumberKey, kNumberIndex);
         SET_INDEX_TO(kNumberIndex, NumberKey, 2);
         GO(2);
         Number() = 99;
         Replace();
       }},
      // As an import does: many appends with commits off, then the program ends.
      {"bulk append",
       [] {
         SetCommitOnWrite(false);
         SetIndexCommit(false);
         for (int i = 0; i < 25; ++i) {
           ClearRecord();
           Name() = "Import" + std::to_string(i);
           Number() = 100 + i;
           Note() = WriteMemoText("Imported recipe " + std::to_string(i), 80);
           Append();
         }
         SetCommitOnWrite(true);
         SetIndexCommit(true);
         CloseAllAreas();
       },
       /*stepwise=*/true},
  };
  return kOperations;
}

// What a run with a power cut left: whether the cut came before op ended, and the rows the table
// holds when it is opened again as at start.
struct CutOutcome {
  bool fired = false;
  Rows rows;
};

// How a run ends early: the power cut (what was not synced is lost), or the program killed
// (what it wrote stays, synced or not, as the operating system keeps the writes of a process
// that dies).
enum class Crash : uint8_t { kPowerCut, kKill };

// Runs op on a copy of start on a memory file system with the crash at its n-th write from the
// table's opening (never with 0): the power cut there (the write torn after five bytes at even n),
// or that write and every later one failing. Then the program is gone without its end path, and
// the files are opened again as at start, expecting them to open, their indexes to agree with
// the table and no file to hold more than its header says. The engine is on the POSIX file system
// again afterwards.
inline CutOutcome RunWithCrash(const Files& start, int n, Crash crash,
                               const std::function<void(FaultFileSystem& fs)>& op) {
  CutOutcome out;
  FaultFileSystem fs;
  for (const auto& [path, bytes] : start) fs.memory()->SetContents(path, bytes);
  InitEngine(&fs);
  EXPECT_TRUE(OpenAsAtStart());
  if (n > 0 && crash == Crash::kPowerCut) fs.CutPower(n, n % 2 == 0 ? 5 : 0);
  if (n > 0 && crash == Crash::kKill) fs.FailWrite(n, FaultFileSystem::Persistence::kPersistent);
  op(fs);
  out.fired = fs.fault_fired();
  if (crash == Crash::kPowerCut) fs.DropUnsyncedData();
  InitEngine(&fs);  // the program is gone: nothing more is written, not even what was gathered
  fs.ClearFaults();
  const char* what = crash == Crash::kPowerCut ? "cut at write " : "killed at write ";
  const ::testing::AssertionResult opened = OpenAsAtStart();
  EXPECT_TRUE(opened) << what << n;
  if (opened) {
    EXPECT_TRUE(ReadRows(&out.rows)) << what << n;
    EXPECT_TRUE(IndexesAgreeWithTable()) << what << n;
    EXPECT_TRUE(TableFilesAsTheirHeadersSay()) << what << n;
  }
  InitEngine(nullptr);
  return out;
}

inline CutOutcome RunWithPowerCut(const Files& start, int n,
                                  const std::function<void(FaultFileSystem& fs)>& op) {
  return RunWithCrash(start, n, Crash::kPowerCut, op);
}

}  // namespace diduv::testing
