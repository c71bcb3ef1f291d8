// Tests of the index operations on real tables: building, opening and its refusals, FIND,
// navigation in index order, SET_ORDER_TO, key maintenance on Append and Replace, REINDEX after
// Pack, the key options and file names; and a long random run of writes checked after every step
// by a reader of the IND files that shares no code with the index layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/index_format.h"
#include "storage/index_test_util.h"
#include "testing/fault_file_system.h"

namespace diduv {
namespace {

using testing::CheckIndFile;
using testing::DecodeInd;
using testing::IndImage;

// ID N(5), NAME C(10).
struct ItemRecord : RecordBuffer {
  int32_t ID = 0;
  Text<10> NAME;
  // The fields are given in the order of the columns that SetUp passes to CreateDbf: ID first,
  // then NAME.
  std::vector<MemberRef> Members() override { return {Member(ID), Member(NAME)}; }
};

// Cuts as well as pads, so the result has exactly n characters: "ADAMS" with n = 10 becomes
// "ADAMS" and five blanks. NameKey depends on this, because an index refuses with 216 a key whose
// length differs from its own.
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
// Right alignment makes text order agree with number order for ids from 0 to 99999: 7 gives "
// 7", which sorts before "   10", while a bare "7" would sort after "10". A six-digit id would
// give six characters and break the fixed key length.
std::string IdText(int32_t id) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", id);
  return b;
}
// The same byte-wise complement that TransformKey applies for DESCENDING. It turns the byte order
// around: 'A' (0x41) becomes 0xBE and 'B' (0x42) becomes 0xBD, so B sorts first. Applied twice it
// gives the text back.
std::string Complement(std::string s) {
  for (char& c : s) c = static_cast<char>(~c);
  return s;
}

constexpr char kTable[] = "/mem/ITEMS";
constexpr char kTableFile[] = "/mem/ITEMS.DBF";
// Index_On and SET_INDEX_TO get the name without an extension and add ".IND" themselves. The full
// file name is for reading the bytes straight from memory_ or asking counting_ for its writes,
// where nothing is added.
constexpr char kIdIndex[] = "/mem/ITEMID";
constexpr char kIdFile[] = "/mem/ITEMID.IND";
constexpr char kNameIndex[] = "/mem/ITEMNAM";
constexpr char kNameFile[] = "/mem/ITEMNAM.IND";

// Counts the writes that reach each file.
class CountingFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // The counter belongs to the path and not to the open file, so closing and reopening an index
  // goes on with the same count. The pointer handed to CountingFile stays good while other paths
  // are added, because a std::map does not move its elements. When the inner open fails, *file is
  // left as it was.
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    std::unique_ptr<File> inner;
    Status s = target()->Open(path, mode, &inner);
    if (s.ok()) *file = std::make_unique<CountingFile>(std::move(inner), &writes_[path]);
    return s;
  }
  // A path that was never opened gets a new entry here and so reports 0.
  int writes(const std::string& path) { return writes_[path]; }

 private:
  class CountingFile : public File {
   public:
    // Owns the inner file but merely borrows the counter, so the CountingFileSystem has to outlive
    // the files it opened.
    CountingFile(std::unique_ptr<File> f, int* count) : f_(std::move(f)), count_(count) {}
    Status Read(uint64_t o, size_t n, char* s, size_t* got) override {
      return f_->Read(o, n, s, got);
    }
    // The count goes up before the write is passed on, so a write that fails is counted too.
    // Truncate counts in the same way, as it also changes the file; reads and syncs do not count.
    Status Write(uint64_t o, std::string_view d) override {
      ++*count_;
      return f_->Write(o, d);
    }
    Status Truncate(uint64_t n) override {
      ++*count_;
      return f_->Truncate(n);
    }
    Status Size(uint64_t* n) override { return f_->Size(n); }
    Status Sync() override { return f_->Sync(); }

   private:
    std::unique_ptr<File> f_;
    int* count_;
  };
  std::map<std::string, int> writes_;
};

class IndexFileTest : public ::testing::Test {
 protected:
  // Leaves each test with an empty table open in area 1 and no index. Errors do not halt, so that
  // tests can read ErrorCode and ErrorText after a refused call, and deleted records are hidden,
  // which the expected walks and FIND results rely on.
  void SetUp() override {
    InitEngine(&counting_);
    SetHaltOnError(false);
    SetDeleted(true);
    CreateDbf(kTable, {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}});
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    Open();
  }
  // The areas are closed while rec_, the key makers' fixture and the write counters still exist.
  // The engine is then started again without counting_, which is destroyed right after.
  void TearDown() override {
    CloseAllAreas();
    InitEngine();
  }

  // Binds rec_ to the table in area 1. Tests call it again after CloseDatabases to see the files
  // as a new session would. A failed ASSERT returns from this helper and not from the test that
  // called it; the same holds for Add and BuildAndOpen.
  void Open() {
    Select(1);
    USE(kTable, &rec_, rec_.size());
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  // The lambda reads rec_ when it is called, not when it is made, so the key is that of whatever
  // record the engine has put into the buffer by then. It holds a pointer to the fixture and must
  // not be called after the fixture is gone.
  KeyMaker IdKey() {
    return [this] { return IdText(rec_.ID); };
  }
  KeyMaker NameKey() {
    return [this] { return Pad(rec_.NAME.str(), 10); };
  }

  // The buffer is cleared first so that nothing of the record last read gets into the new one. The
  // new record takes the next number, and each index open in the current area receives its key
  // during Append.
  void Add(int32_t id, const std::string& name) {
    ClearRecord();
    rec_.ID = id;
    rec_.NAME = name;
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  // The six people of most tests. Name order: ADAMS 2, BRAUN 4, BROWN 1 3 6, CLARK 5.
  void AddPeople() {
    const char* names[] = {"BROWN", "ADAMS", "BROWN", "BRAUN", "CLARK", "BROWN"};
    // The ids run from 10 to 60, so ID is ten times the record number. FindCases uses this to tell
    // from the buffer which record was really read.
    for (int i = 0; i < 6; ++i) Add((i + 1) * 10, names[i]);
  }

  // Both calls need the same name with the same option words, since each takes its options from
  // the text it is given. Opening a DESCENDING index without the word would make plain keys
  // against complemented ones. Index_On does not open the file, and an order other than 1 does not
  // become controlling here unless that slot was controlling before.
  void BuildAndOpen(const KeyMaker& key_maker, const std::string& name, int order) {
    Index_On(key_maker, name);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    SET_INDEX_TO(name, key_maker, order);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  // Record numbers in the current order, forward and backward.
  std::vector<int32_t> Walk() {
    // The limit ends the loop if a broken order never reaches end of file. The walk leaves the
    // area at end of file, so a test that needs a position has to move again afterwards.
    std::vector<int32_t> out;
    GoTop();
    while (!dEOF() && out.size() < 100000) {
      out.push_back(RecNo());
      SKIP(1);
    }
    return out;
  }
  // SKIP(-1) on the first visible record stays there and sets dBOF, so the flag is tested after
  // the step and before the next push; otherwise the first record would be listed twice. An empty
  // result leaves before the loop. The list is turned around so that it can be compared directly
  // with that of Walk.
  std::vector<int32_t> WalkBack() {
    std::vector<int32_t> out;
    GoBottom();
    if (dEOF()) return out;
    while (out.size() < 100000) {
      out.push_back(RecNo());
      SKIP(-1);
      if (dBOF()) break;
    }
    std::reverse(out.begin(), out.end());
    return out;
  }

  // The stored keys the table's records must have, in record order.
  std::vector<std::string> TableKeys(const KeyMaker& key_maker, bool descending = false) {
    // GO reaches deleted records too, which is needed because an index holds a node for them as
    // well: entry r - 1 is the key of record r, whatever its deletion mark. With descending the
    // keys are complemented, as they are stored in the file. The area ends up on the last record.
    std::vector<std::string> keys;
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      keys.push_back(descending ? Complement(key_maker()) : key_maker());
    }
    return keys;
  }

  MemoryFileSystem memory_;
  // Takes the address of memory_, so it has to be declared after it. Tests read memory_ directly
  // to see the bytes that have reached the files, past anything the engine still holds back.
  CountingFileSystem counting_{&memory_};
  ItemRecord rec_;
};

TEST_F(IndexFileTest, BuildOpenAndWalkInKeyOrder) {
  AddPeople();
  BuildAndOpen(NameKey(), kNameIndex, 1);
  EXPECT_EQ(CurrentOrder(), 1);
  EXPECT_EQ(CheckIndFile(memory_.Contents(kNameFile), TableKeys(NameKey())), "");
  // The three BROWN records have equal keys and come in record number order: 1, 3, 6.
  const std::vector<int32_t> name_order = {2, 4, 1, 3, 6, 5};
  EXPECT_EQ(Walk(), name_order);
  EXPECT_EQ(WalkBack(), name_order);
  // The ends: past the last key is end of file, before the first is the beginning.
  GoBottom();
  // Past the last key the record number is the count plus one, 7. IndexPrev finds no node for 7,
  // sees that it lies beyond the table and gives the last key, record 5. At the other end it
  // returns the first record itself, so the number stays 2 and dBOF tells that no step was
  // possible.
  SKIP(1);
  EXPECT_TRUE(dEOF());
  EXPECT_EQ(RecNo(), 7);
  SKIP(-1);
  EXPECT_EQ(RecNo(), 5);
  GoTop();
  SKIP(-1);
  EXPECT_TRUE(dBOF());
  EXPECT_EQ(RecNo(), 2);
  // GO re-positions: the next SKIP goes on in index order from there.
  GO(3);
  // Record 3 is the middle BROWN, so one step leads to 6 and two steps back pass 3 again and stop
  // on 1. In record order the same calls would give 4 and then 2.
  SKIP(1);
  EXPECT_EQ(RecNo(), 6);
  SKIP(-2);
  EXPECT_EQ(RecNo(), 1);
  // Deleted records are passed over.
  GO(4);
  // Deleting does not take the key out of the tree. The node of BRAUN stays, and the walk passes
  // over it because the record is not visible.
  DeleteRec();
  EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 1, 3, 6, 5}));
}

TEST_F(IndexFileTest, FindCases) {
  AddPeople();
  BuildAndOpen(NameKey(), kNameIndex, 1);
  struct Case {
    const char* name;
    std::string key;
    std::vector<int32_t> deleted;
    bool filter_out_10;
    bool found;
    int32_t recno;  // 7 (count + 1) when not found
    bool bof;
    bool held;  // IndexHoldsKey, which sees deleted and filtered records too
  } cases[] = {
      {"equal keys: the first in index order", "BROWN", {}, false, true, 1, false, true},
      {"prefix", "BR", {}, false, true, 4, false, true},
      {"the very first key sets dBOF", "ADAMS", {}, false, true, 2, true, true},
      {"absent key", "BX", {}, false, false, 7, false, false},
      {"first match deleted", "BROWN", {1}, false, true, 3, false, true},
      {"first match filtered", "BROWN", {}, true, true, 3, false, true},
      {"every match deleted", "BROWN", {1, 3, 6}, false, false, 7, false, true},
      {"key cut to the key length", "CLARK     X", {}, false, true, 5, false, true},
      {"prefix longer than any match", "ADAMSX", {}, false, false, 7, false, false},
      {"the empty key", "", {}, false, false, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t r : c.deleted) {
      GO(r);
      DeleteRec();
    }
    if (c.filter_out_10) Set_Filter_To([this] { return rec_.ID != 10; });
    GO(5);
    EXPECT_EQ(IndexHoldsKey(c.key), c.held);
    EXPECT_EQ(RecNo(), 5) << "IndexHoldsKey moves nothing";
    EXPECT_EQ(rec_.ID, 50);
    FIND(c.key);
    EXPECT_EQ(ErrorCode(), 0) << ErrorText();
    EXPECT_EQ(Found(), c.found);
    EXPECT_EQ(RecNo(), c.recno);
    EXPECT_EQ(dEOF(), !c.found && !c.key.empty());
    if (c.found || c.key.empty()) {
      EXPECT_EQ(dBOF(), c.bof);
      EXPECT_EQ(rec_.ID, c.recno * 10);
    } else {
      EXPECT_EQ(rec_.NAME.str(), std::string(10, ' '));
      EXPECT_EQ(rec_.ID, 0);
    }
    Set_Filter_To(nullptr);
    for (int32_t r : c.deleted) {
      GO(r);
      RecallRec();
    }
  }
  // From a FIND, SKIP goes on in index order.
  FIND("BROWN");
  std::vector<int32_t> after;
  while (!dEOF()) {
    after.push_back(RecNo());
    SKIP(1);
  }
  EXPECT_EQ(after, (std::vector<int32_t>{1, 3, 6, 5}));
}

TEST_F(IndexFileTest, FindThatChangesNothing) {
  // A table without records still yields an index: the key length is taken from the buffer, and a
  // cleared NAME gives ten blanks, hence 10.
  BuildAndOpen(NameKey(), kNameIndex, 1);
  // The empty table.
  FIND("BROWN");
  // FIND resets Found before it looks at the key or the record count, and then returns without
  // touching the position. This is why the empty key below, tried after a successful search, makes
  // Found false but leaves the area on record 5.
  EXPECT_FALSE(Found());
  EXPECT_EQ(RecNo(), 0);
  EXPECT_TRUE(dEOF() && dBOF());
  // The empty key.
  AddPeople();
  FIND("CLARK");
  ASSERT_TRUE(Found());
  FIND("");
  EXPECT_FALSE(Found());
  EXPECT_EQ(RecNo(), 5);
  EXPECT_FALSE(dEOF());
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(IndexFileTest, FindErrors) {
  // The area has a table but no index, which gives 221. Area 2 has no table at all, and that is
  // tested first, giving 215.
  FIND("X");
  EXPECT_EQ(ErrorCode(), 221);
  EXPECT_EQ(ErrorText(), "Index not open. while searching for \"X\" in /mem/ITEMS.DBF [FIND]");
  Select(2);
  FIND("X");
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(), "[FIND]");
}

// The checks of SET_INDEX_TO run in a fixed order: slot number, key maker, table, then the file's
// signature, key length, record count and tree, and last the key of the record in the buffer. A
// case therefore has to pass the earlier checks to reach its own. For the wrong key maker, GO(1)
// puts ID 10 into the buffer, which gives "   10" with 5 characters where 10 are expected.
TEST_F(IndexFileTest, OpeningRefusals) {
  AddPeople();
  Index_On(NameKey(), kNameIndex);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  const std::string good = memory_.Contents(kNameFile);
  const std::string corrupted = "Index file corrupted. \r\n";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string index = kNameIndex;
    bool id_key = false;
    int order = 1;
    uint16_t code;
    std::string text;  // the whole text, or its beginning when prefix_only
    bool prefix_only = false;
  } cases[] = {
      {"missing file", [] {}, "/mem/NOPE", false, 1, 2, "Unable to open index: /mem/NOPE.IND"},
      {"wrong signature", [&] { memory_.SetContents(kNameFile, "\x31\x55" + good.substr(2)); },
       kNameIndex, false, 1, 223, "Index file version mismatch: /mem/ITEMNAM.IND"},
      {"key length 0",
       [&] {
         std::string b = good;
         b[10] = 0;
         memory_.SetContents(kNameFile, b);
       },
       kNameIndex, false, 1, 222, corrupted, true},
      {"key length over 100",
       [&] {
         std::string b = good;
         b[10] = 101;
         memory_.SetContents(kNameFile, b);
       },
       kNameIndex, false, 1, 222, corrupted, true},
      {"a child points back to the root",
       [&] {
         std::string b = good;
         // With a 10-character key the records of the file are 31 bytes long, header included, so
         // 6 * 31 = 186 is where the sixth node starts. The header still passes its checks; the
         // bad link shows up when the tree is loaded.
         index_format::Put32(b.data() + 6 * 31 + 8, 1);
         memory_.SetContents(kNameFile, b);
       },
       kNameIndex, false, 1, 222, corrupted, true},
      {"shorter than a header", [&] { memory_.SetContents(kNameFile, good.substr(0, 10)); },
       kNameIndex, false, 1, 100, "Unable to open index: /mem/ITEMNAM.IND"},
      {"key maker of another length", [] { GO(1); }, kNameIndex, true, 1, 216,
       "Incorrect key length returned by user defined key maker.\r\nExpected Length=  10\r\n"
       "Key= [   10] /mem/ITEMNAM.IND [Set_Index_To]"},
      {"order out of range", [] {}, kNameIndex, false, 17, 220,
       "Index Order parameter out of range [Set_Index_To(<>,/mem/ITEMNAM,17)]"},
      {"no table", [] { Select(2); }, kNameIndex, false, 1, 215,
       "Attempt to open \"/mem/ITEMNAM\" index file with no DBF file open. "
       "[SET_INDEX_TO(<>,/mem/ITEMNAM,1)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good file is put back and area 1 selected before prepare runs, since the case before may
    // have damaged the file or moved to area 2. Area 1 is selected again before CurrentOrder,
    // which looks at the current area.
    memory_.SetContents(kNameFile, good);
    Select(1);
    c.prepare();
    SET_INDEX_TO(c.index, c.id_key ? IdKey() : NameKey(), c.order);
    EXPECT_EQ(ErrorCode(), c.code);
    if (c.prefix_only) {
      EXPECT_EQ(ErrorText().substr(0, c.text.size()), c.text);
    } else {
      EXPECT_EQ(ErrorText(), c.text);
    }
    Select(1);
    EXPECT_EQ(CurrentOrder(), 0) << "the slot stays closed";
  }
  // A missing key maker, and the same file twice in one area.
  SET_INDEX_TO(kNameIndex, nullptr, 1);
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(ErrorText(),
            "Attempt to open index with NIL KeyMaker. [SET_INDEX_TO(<>,/mem/ITEMNAM,1)]");
  memory_.SetContents(kNameFile, good);
  SET_INDEX_TO(kNameIndex, NameKey(), 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // Slot 2 is closed before the name is compared with the other slots, so the clash is with slot
  // 1. The refusal leaves slot 1 open and controlling.
  SET_INDEX_TO(kNameIndex, NameKey(), 2);
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(ErrorText(), "Index file already open: /mem/ITEMNAM.IND for /mem/ITEMS.DBF");
  EXPECT_EQ(CurrentOrder(), 1);
}

TEST_F(IndexFileTest, RecordCountMismatchAfterAppendsWithoutTheIndex) {
  AddPeople();
  BuildAndOpen(NameKey(), kNameIndex, 1);
  SET_INDEX_TO("", NameKey(), 1);  // closed
  // With the slot closed, Append has no index to keep up. The table grows to 7 records while the
  // header still says 6, and the next open compares the two.
  Add(70, "DAVIS");
  SET_INDEX_TO(kNameIndex, NameKey(), 1);
  EXPECT_EQ(ErrorCode(), 222);
  EXPECT_EQ(ErrorText(),
            "Index file corrupted. \r\nRecord count mismatch between /mem/ITEMNAM.IND and "
            "/mem/ITEMS.DBF");
  EXPECT_EQ(CurrentOrder(), 0);
  // The program's answer: rebuild, open again.
  BuildAndOpen(NameKey(), kNameIndex, 1);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 4, 1, 3, 6, 5, 7}));
}

TEST_F(IndexFileTest, KeysOfVaryingLength) {
  AddPeople();
  // A key maker whose keys are of several lengths.
  KeyMaker trimmed = [this] { return rec_.NAME.str().substr(0, rec_.ID / 10); };
  Index_On(NameKey(), kNameIndex);
  const std::string before = memory_.Contents(kNameFile);
  // The buffer holds record 6 with ID 60, so the key length is set to 60 / 10 = 6. The first
  // record read has ID 10 and gives one character, which ends the build. The keys are collected
  // before the file is created, so the old bytes survive.
  Index_On(trimmed, kNameIndex);
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_EQ(ErrorText(),
            "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
  EXPECT_EQ(memory_.Contents(kNameFile), before) << "a failed build leaves the old file alone";

  // Append and Replace: the text names the index; no index changes, not even the other one.
  BuildAndOpen(IdKey(), kIdIndex, 1);
  // Keys have 10 characters until a name starts with X, when they get 11. The index can thus be
  // opened on the existing records and fails later, during an update.
  KeyMaker long_for_x = [this] {
    std::string key = Pad(rec_.NAME.str(), 10);
    return key[0] == 'X' ? key + "!" : key;
  };
  SET_INDEX_TO(kNameIndex, long_for_x, 2);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ClearRecord();
  rec_.ID = 70;
  rec_.NAME = "XAVIER";
  // IndexAddKeys makes the keys of all slots before it changes a tree. The id key is good, but the
  // bad name key in slot 2 stops the update before slot 1 is touched, so neither index takes in
  // record 7.
  Append();
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_EQ(ErrorText(),
            "Incorrect key length returned by user defined key maker.\r\nExpected Length=  10\r\n"
            "Key= [XAVIER    !] /mem/ITEMNAM.IND");
  GO(2);
  rec_.NAME = "XENIA";
  Replace();
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_EQ(ErrorText(),
            "Incorrect key length returned by user defined key maker.\r\nExpected Length=  10\r\n"
            "Key= [XENIA     !] /mem/ITEMNAM.IND [REPLACE]");
  // Both indexes still cover six records, so both are stale now and refused at the next open.
  CloseDatabases();
  Open();
  SET_INDEX_TO(kIdIndex, IdKey(), 1);
  EXPECT_EQ(ErrorCode(), 222);
  SET_INDEX_TO(kNameIndex, NameKey(), 1);
  EXPECT_EQ(ErrorCode(), 222);
}

TEST_F(IndexFileTest, DescendingIndexRunsFromTheGreatestKey) {
  AddPeople();
  BuildAndOpen(NameKey(), "/mem/ITEMDSC DESCENDING", 1);
  // Complementing puts CLARK first and ADAMS last, but equal keys still run 1, 3, 6. For the same
  // reason FIND("BR") below gives BROWN, record 1, and not BRAUN: O is greater than A and so comes
  // first here.
  EXPECT_EQ(Walk(), (std::vector<int32_t>{5, 1, 3, 6, 4, 2}));
  EXPECT_EQ(CheckIndFile(memory_.Contents("/mem/ITEMDSC.IND"), TableKeys(NameKey(), true)), "");
  // FIND takes the key in its normal form.
  FIND("BR");
  EXPECT_TRUE(Found());
  EXPECT_EQ(RecNo(), 1);
  FIND("ADAMS");
  EXPECT_TRUE(Found());
  EXPECT_EQ(RecNo(), 2);
  // New keys take their place in descending order too.
  Add(70, "ZEBRA");
  Add(80, "AARON");
  EXPECT_EQ(Walk(), (std::vector<int32_t>{7, 5, 1, 3, 6, 4, 2, 8}));
}

TEST_F(IndexFileTest, SoundexIndexFindsNamesThatSoundAlike) {
  const char* names[] = {"Smith", "Jones", "Smyth", "Schmidt"};
  for (int i = 0; i < 4; ++i) Add(i + 1, names[i]);
  // SOUNDEX wins over DESCENDING.
  BuildAndOpen(NameKey(), "/mem/ITEMSDX SOUNDEX DESCENDING", 1);
  IndImage im;
  std::string why;
  ASSERT_TRUE(DecodeInd(memory_.Contents("/mem/ITEMSDX.IND"), &im, &why));
  // TransformKey returns the Soundex code before it looks at descending, so the stored key has 4
  // characters instead of 10 and is not complemented. Jones, J520, therefore sorts before the
  // three S530 names.
  EXPECT_EQ(im.header.key_length, 4);
  FIND("Smyth");
  EXPECT_TRUE(Found());
  EXPECT_EQ(RecNo(), 1);  // Smith: S530 as well
  SKIP(1);
  EXPECT_EQ(RecNo(), 3);
  SKIP(1);
  EXPECT_EQ(RecNo(), 4);  // Schmidt: S530 too, the S already gave the C's digit
  FIND("SMITHE");
  EXPECT_EQ(RecNo(), 1);
  FIND("Jonas");
  EXPECT_EQ(RecNo(), 2);
  SKIP(1);
  EXPECT_EQ(RecNo(), 1);
}

// A digit is written when it differs from the one before, and a vowel, H, W or Y resets that
// memory. Tymczak: M gives 5, C gives 2, Z repeats the 2 and is dropped, A resets, K gives 2
// again, hence T522. The first character is kept even when it is no letter: "123abc" keeps the 1,
// passes over 2 and 3, then takes 1 for b and 2 for c, and is filled up to 1120.
TEST(SoundexTest, Codes) {
  struct Case {
    const char* text;
    const char* code;
  } cases[] = {
      {"", "0000"},           {"Smith", "S530"},    {"Smyth", "S530"}, {"smith", "S530"},
      {"Robert", "R163"},     {"Rupert", "R163"},   {"Lee", "L000"},   {"Pfister", "P236"},
      {"Tymczak", "T522"},    {"Ashcraft", "A226"},  // H separates the two 2s
      {"Bbbb", "B000"},       {"123abc", "1120"},   {"  Lee", " 400"}, {"O'Hara", "O600"},
      {"Washington", "W252"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Soundex(c.text), c.code);
  }
}

TEST_F(IndexFileTest, FirstAppendIntoAnEmptyTableResetsTheIndex) {
  BuildAndOpen(IdKey(), kIdIndex, 1);
  EXPECT_EQ(memory_.Contents(kIdFile).size(), 2u * 26) << "header and the placeholder root";
  // With IndexCommit on, nodes and header are in the file as soon as Append returns, so the bytes
  // can be read without closing the index.
  SetIndexCommit(true);
  Add(7, "X");
  std::string bytes = memory_.Contents(kIdFile);
  // The size stays at two records of 26 bytes, because record 1 resets the tree and takes the
  // place of the placeholder root instead of being added behind it. Id 3 then sorts before 7, so
  // record 2 becomes the left child and the new first key.
  EXPECT_EQ(bytes.size(), 2u * 26);
  IndImage im;
  std::string why;
  ASSERT_TRUE(DecodeInd(bytes, &im, &why));
  EXPECT_EQ(im.header.first, 1u);
  EXPECT_EQ(im.header.last, 1u);
  EXPECT_EQ(im.header.covered, 1u);
  EXPECT_EQ(im.nodes[1].record, 1u);
  EXPECT_EQ(im.keys[1], "    7");
  Add(3, "Y");
  ASSERT_TRUE(DecodeInd(memory_.Contents(kIdFile), &im, &why));
  EXPECT_EQ(im.nodes[1].left, 2u);
  EXPECT_EQ(im.header.first, 2u);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 1}));
}

TEST_F(IndexFileTest, ReplaceWritesOnlyTheIndexesWhoseKeyChanged) {
  AddPeople();
  BuildAndOpen(IdKey(), kIdIndex, 1);
  BuildAndOpen(NameKey(), kNameIndex, 2);
  // Makes each update reach the file within the call; gathered writes would not show up in the
  // counters in time.
  SetIndexCommit(true);
  GO(3);
  const int id_before = counting_.writes(kIdFile);
  const int name_before = counting_.writes(kNameFile);
  // Replace compares each new key with the key saved for this record and skips an index where they
  // are equal. Here both are, so neither file is written. Changing NAME to ABBOT afterwards leaves
  // the id key as it was, and the name index alone is written.
  Replace();  // nothing changed
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(counting_.writes(kIdFile), id_before);
  EXPECT_EQ(counting_.writes(kNameFile), name_before);
  rec_.NAME = "ABBOT";
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(counting_.writes(kIdFile), id_before);
  EXPECT_GT(counting_.writes(kNameFile), name_before);
  EXPECT_EQ(CheckIndFile(memory_.Contents(kNameFile), TableKeys(NameKey())), "");
  SET_ORDER_TO(2);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{3, 2, 4, 1, 6, 5}));
}

TEST_F(IndexFileTest, SetOrderTo) {
  AddPeople();
  BuildAndOpen(IdKey(), kIdIndex, 1);
  BuildAndOpen(NameKey(), kNameIndex, 2);
  GO(3);
  SET_ORDER_TO(1);  // the current order: nothing
  EXPECT_EQ(ErrorCode(), 0);
  // The record stays while the order around it changes: the next record after 3 is 4 by id but 6
  // by name.
  SET_ORDER_TO(2);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(CurrentOrder(), 2);
  EXPECT_EQ(RecNo(), 3) << "the record position does not change";
  SKIP(1);
  EXPECT_EQ(RecNo(), 6);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 4, 1, 3, 6, 5}));
  SET_ORDER_TO(1);
  EXPECT_EQ(CurrentOrder(), 1);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  struct Case {
    const char* name;
    int area;
    int order;
    uint16_t code;
    const char* text;
  } cases[] = {
      {"never opened", 1, 3, 221, "Index not open.. (DBF=/mem/ITEMS.DBF) [SET_ORDER_TO(3)]"},
      {"out of range", 1, 17, 220,
       "Invalid Index Order Specified: SET_ORDER_TO. (DBF=/mem/ITEMS.DBF) [SET_ORDER_TO(17)]"},
      {"no table", 2, 1, 215, "No database open in current work area [SET_ORDER_TO(1)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.area);
    SET_ORDER_TO(c.order);
    EXPECT_EQ(ErrorCode(), c.code);
    EXPECT_EQ(ErrorText(), c.text);
  }
  Select(1);
  EXPECT_EQ(CurrentOrder(), 1);
  // Closing the controlling index does not promote another one. Slot 2 is still open, yet
  // SET_ORDER_TO refuses it as long as no index controls, and movement falls back to record order.
  SET_INDEX_TO("", IdKey(), 1);  // no controlling index left
  EXPECT_EQ(CurrentOrder(), 0);
  SET_ORDER_TO(2);
  EXPECT_EQ(ErrorCode(), 221);
  EXPECT_EQ(ErrorText(), "No primary index active. (DBF=/mem/ITEMS.DBF) [SET_ORDER_TO(2)]");
  EXPECT_EQ(Walk(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "physical order";
}

TEST_F(IndexFileTest, RepositioningOnARecordMissingFromTheIndex) {
  AddPeople();
  std::string forced;  // when set, the key maker returns it for every record
  KeyMaker key_maker = [&] { return forced.empty() ? Pad(rec_.NAME.str(), 10) : forced; };
  BuildAndOpen(key_maker, kNameIndex, 1);
  // No stored key is at or above this one, so the message speaks of a missing key. "BROWN     "
  // does exist in the tree, but the node of record 2 holds ADAMS, so the second message says that
  // the record with this key is missing, and shows the key without its trailing blanks.
  forced = "ZZZZZZZZZZ";
  GO(2);
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Key: \"ZZZZZZZZZZ\" not in index: /mem/ITEMNAM.IND. [GO]");
  forced = "BROWN     ";
  GO(2);
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Record with key: \"BROWN\" not in index: /mem/ITEMNAM.IND. [GO]");
  forced.clear();
  GO(2);
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(IndexFileTest, ReindexAfterPackKeepsSlotsOptionsAndOrder) {
  AddPeople();
  BuildAndOpen(IdKey(), kIdIndex, 1);
  BuildAndOpen(NameKey(), "/mem/ITEMNAM DESCENDING NOCACHE", 2);
  SET_ORDER_TO(2);
  for (int32_t r : {1, 4}) {
    GO(r);
    DeleteRec();
  }
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 4);  // ADAMS 20, BROWN 30, CLARK 50, BROWN 60
  EXPECT_EQ(CurrentOrder(), 2);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{3, 2, 4, 1}));
  EXPECT_EQ(CheckIndFile(memory_.Contents(kNameFile), TableKeys(NameKey(), true)), "");
  EXPECT_EQ(CheckIndFile(memory_.Contents(kIdFile), TableKeys(IdKey())), "");
  // Still NOCACHE: with IndexCommit off (and writes going to the files at once) its header
  // reaches the file with every update, the other's only at a commit or on closing.
  SetCommitOnWrite(true);
  Add(70, "EVANS");
  IndImage im;
  std::string why;
  ASSERT_TRUE(DecodeInd(memory_.Contents(kNameFile), &im, &why));
  EXPECT_EQ(im.header.covered, 5u);
  ASSERT_TRUE(DecodeInd(memory_.Contents(kIdFile), &im, &why));
  EXPECT_EQ(im.header.covered, 4u);
  Commit();
  ASSERT_TRUE(DecodeInd(memory_.Contents(kIdFile), &im, &why));
  EXPECT_EQ(im.header.covered, 5u) << "a commit writes every index back";
}

// The indexes are rebuilt in one pass over the table: a key maker that fails part way stops its
// own index and those after it, which stay closed with their files as they were, while the
// indexes before it are rebuilt and open.
TEST_F(IndexFileTest, AReindexStoppedByABadKeyKeepsTheIndexesBeforeIt) {
  AddPeople();
  bool short_key = false;  // then the name key of record 3 is one byte short
  KeyMaker name_key = [&] {
    return short_key && RecNo() == 3 ? std::string("BROWN") : Pad(rec_.NAME.str(), 10);
  };
  BuildAndOpen(IdKey(), kIdIndex, 1);
  BuildAndOpen(name_key, kNameIndex, 2);
  GO(1);
  DeleteRec();
  Commit();
  const std::string name_file = memory_.Contents(kNameFile);
  short_key = true;
  Pack();
  EXPECT_EQ(ErrorCode(), 216);
  ASSERT_EQ(RecCount(), 5);
  EXPECT_EQ(CheckIndFile(memory_.Contents(kIdFile), TableKeys(IdKey())), "");
  EXPECT_EQ(memory_.Contents(kNameFile), name_file);
  EXPECT_EQ(CurrentOrder(), 1);
  EXPECT_EQ(Walk(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  SET_ORDER_TO(2);
  EXPECT_NE(ErrorCode(), 0) << "the name index stays closed";
}

TEST_F(IndexFileTest, ReindexErrors) {
  REINDEX();
  EXPECT_EQ(ErrorCode(), 221);
  EXPECT_EQ(ErrorText(), "No open indexes with /mem/ITEMS.DBF [REINDEX]");
  Select(2);
  REINDEX();
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(), "No database open in current work area [REINDEX]");
  Select(1);
  AddPeople();
  BuildAndOpen(NameKey(), kNameIndex, 1);
  REINDEX();
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 4, 1, 3, 6, 5}));
}

TEST_F(IndexFileTest, IndexOnErrors) {
  Index_On(NameKey(), "   ");
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(ErrorText(), "Index filename not specified. [Index_On/MakeIndex]");
  BuildAndOpen(NameKey(), kNameIndex, 1);
  // Open in another area.
  Select(2);
  // Area 2 has no table yet, and this is found before the clash with the file open in area 1. Once
  // a table is open there, the same name gives 214. The option word is split off first, so "
  // NOCACHE" does not hide that it is the same file.
  Index_On(NameKey(), kNameIndex);
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(),
            "Database not open attempting to index to /mem/ITEMNAM.IND. [Index_On/MakeIndex]");
  CreateDbf("/mem/OTHER", {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}});
  ItemRecord other;
  USE("/mem/OTHER", &other, other.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  Index_On([&] { return Pad(other.NAME.str(), 10); }, kNameIndex + std::string(" NOCACHE"));
  EXPECT_EQ(ErrorCode(), 214);
  EXPECT_EQ(ErrorText(), "/mem/ITEMNAM.IND  [MakeIndex/INDEX_ON]");
}

TEST_F(IndexFileTest, FileNamesAndOptionWords) {
  AddPeople();
  // Option words in any case; ".IND" added; the base name found whatever its letter case.
  Index_On(NameKey(), "/mem/sub dir/Names descending");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_TRUE(memory_.Exists("/mem/sub dir/Names.IND"));
  // Option words are taken from the end of the text: "nocache", then "DESCENDING". The next word
  // back is "dir/NAMES.ind", which is no option, so the splitting stops and the blank inside the
  // path is kept.
  SET_INDEX_TO("/mem/sub dir/NAMES.ind  DESCENDING  nocache  ", NameKey(), 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Walk(), (std::vector<int32_t>{5, 1, 3, 6, 4, 2}));
  // An extension of its own is kept.
  Index_On(IdKey(), "/mem/BYID.NDX");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_TRUE(memory_.Exists("/mem/BYID.NDX"));
  EXPECT_FALSE(memory_.Exists("/mem/BYID.NDX.IND"));
}

TEST_F(IndexFileTest, CommitSwitchesDecideWhenTheHeaderReachesTheFile) {
  AddPeople();
  BuildAndOpen(IdKey(), kIdIndex, 1);
  // Reads the record count from the header as it stands in the file, which may lag behind the one
  // the open index keeps in memory.
  auto covered = [&] {
    IndImage im;
    std::string why;
    EXPECT_TRUE(DecodeInd(memory_.Contents(kIdFile), &im, &why));
    return im.header.covered;
  };
  Add(70, "G");
  EXPECT_EQ(covered(), 6u) << "IndexCommit off: the header waits for closing";
  SetIndexCommit(true);
  // The header written now covers both appends, the one held back before and this one, so the
  // count goes from 6 straight to 8.
  Add(80, "H");
  EXPECT_EQ(covered(), 8u);
  SetIndexCommit(false);
  Add(90, "I");
  SET_INDEX_TO("", IdKey(), 1);
  EXPECT_EQ(covered(), 9u) << "closing writes the header back";
}

// A NOCACHE index writes every update back at once but flushes it only with IndexCommit on;
// with it off, Commit and closing flush it. Until then a power cut leaves a header that no open
// of the table accepts, or one that agrees with it.
TEST_F(IndexFileTest, NoCacheIndexIsFlushedByIndexCommitOrByCommit) {
  AddPeople();
  Index_On(IdKey(), kIdIndex);
  // The files are closed and opened again through faulty, which works on the same memory_, so the
  // table and the index built above are still there.
  CloseDatabases();
  FaultFileSystem faulty(&memory_);
  InitEngine(&faulty);
  SetHaltOnError(false);
  Open();
  SET_INDEX_TO(kIdIndex + std::string(" NOCACHE"), IdKey(), 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  auto covered = [&] {
    IndImage im;
    std::string why;
    EXPECT_TRUE(DecodeInd(memory_.Contents(kIdFile), &im, &why)) << why;
    return im.header.covered;
  };

  int syncs = faulty.syncs();
  for (int id : {70, 80, 90}) Add(id, "BULK");
  EXPECT_EQ(covered(), 6u) << "both switches off: written back into what is gathered";
  EXPECT_EQ(faulty.syncs(), syncs) << "IndexCommit and CommitOnWrite off: nothing flushed";
  Commit();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(faulty.syncs(), syncs + 2) << "the table and the NOCACHE index";
  EXPECT_EQ(covered(), 9u) << "written back at the commit";
  Commit();
  EXPECT_EQ(faulty.syncs(), syncs + 3) << "an index flushed already is not flushed again";

  SetIndexCommit(true);
  syncs = faulty.syncs();
  // The one flush is that of the index: IndexCommit does not extend to the table.
  Add(100, "DURABLE");
  EXPECT_EQ(faulty.syncs(), syncs + 1);
  SetIndexCommit(false);

  // Appends not committed, then the power goes: the index is refused or agrees with the table.
  Add(110, "LOST");
  Add(120, "LOST");
  // What was not flushed is lost, and the files are then opened as a new start would find them.
  // Either result is allowed, as long as an index that opens matches the table record for record.
  faulty.DropUnsyncedData();
  InitEngine(&memory_);
  SetHaltOnError(false);
  Open();
  SET_INDEX_TO(kIdIndex, IdKey(), 1);
  if (ErrorCode() == 0) {
    EXPECT_EQ(CheckIndFile(memory_.Contents(kIdFile), TableKeys(IdKey())), "");
  } else {
    EXPECT_EQ(ErrorCode(), 222) << ErrorText();
  }
}

// For n = 1, 2, ...: the n-th write of an Append or a Replace fails (once, or from then on until
// the operation ends). After closing, each index either opens and agrees exactly with the table
// as it now is, or is refused (222) so that the program rebuilds it: a failed write never leaves
// an index that opens but is wrong.
TEST_F(IndexFileTest, FailedWritesNeverLeaveAnIndexThatOpensWrong) {
  FaultFileSystem faulty(&memory_);
  struct Op {
    const char* name;
    std::function<void()> run;
  } ops[] = {
      {"Append",
       [this] {
         ClearRecord();
         rec_.ID = 5;
         rec_.NAME = "AARON";
         Append();
       }},
      {"Replace of one key",
       [this] {
         GO(3);
         rec_.NAME = "ZED";
         Replace();
       }},
      {"Replace of both keys",
       [this] {
         GO(6);
         rec_.ID = 1;
         rec_.NAME = "ABE";
         Replace();
       }},
  };
  int refused = 0, opened = 0;
  for (bool commit : {false, true}) {
    for (auto persistence :
         {FaultFileSystem::Persistence::kTransient, FaultFileSystem::Persistence::kPersistent}) {
      for (const Op& op : ops) {
        for (int n = 1; n < 100; ++n) {
          SCOPED_TRACE(
              std::string(op.name) + " write " + std::to_string(n) +
              (commit ? " IndexCommit" : "") +
              (persistence == FaultFileSystem::Persistence::kPersistent ? " persistent" : ""));
          // Each run builds table and indexes from nothing, so damage from the run before cannot
          // carry over. The fault is armed after this, and n counts the writes of the operation
          // under test.
          faulty.ClearFaults();
          CloseAllAreas();
          InitEngine(&faulty);
          SetHaltOnError(false);
          SetDeleted(true);
          CreateDbf(kTable, {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}});
          Open();
          AddPeople();
          BuildAndOpen(IdKey(), kIdIndex, 1);
          BuildAndOpen(NameKey(), kNameIndex, 2);
          SetIndexCommit(commit);
          faulty.FailWrite(n, persistence);
          op.run();
          // Has to be read before the faults are cleared. They are cleared before CloseDatabases
          // so that closing can still write the headers, including the mark that makes a damaged
          // index be refused.
          const bool fired = faulty.fault_fired();
          faulty.ClearFaults();
          CloseDatabases();

          Open();
          struct Index {
            const char* name;
            const char* file;
            KeyMaker key_maker;
          } indexes[] = {{kIdIndex, kIdFile, IdKey()}, {kNameIndex, kNameFile, NameKey()}};
          for (const Index& ix : indexes) {
            SCOPED_TRACE(ix.name);
            // Read before an index is open, so these are the keys of the table as the failed
            // operation left it, with or without the change.
            const std::vector<std::string> keys = TableKeys(ix.key_maker);
            SET_INDEX_TO(ix.name, ix.key_maker, 1);
            if (ErrorCode() == 0) {
              ++opened;
              EXPECT_EQ(CheckIndFile(memory_.Contents(ix.file), keys), "");
              SET_INDEX_TO("", ix.key_maker, 1);
            } else {
              ++refused;
              EXPECT_EQ(ErrorCode(), 222) << ErrorText();
            }
          }
          // When no fault fired, the operation made fewer than n writes and a larger n would test
          // nothing new. That last run is still checked and covers the undisturbed case.
          if (!fired) break;
        }
      }
    }
  }
  // Both outcomes must really have occurred; otherwise the test could pass by refusing each index
  // or by never meeting a damaged one.
  EXPECT_GT(refused, 10);
  EXPECT_GT(opened, 10);
}

// Thousands of random Append, Replace, DeleteRec and Pack steps on a table with two indexes (one
// descending, both with many equal keys). After every step both IND files are read back and
// checked against the table; every few steps the index order seen through GoTop and SKIP is
// compared with the sorted keys of the visible records.
TEST_F(IndexFileTest, RandomWritesKeepEveryIndexSound) {
  BuildAndOpen(IdKey(), kIdIndex, 1);
  BuildAndOpen(NameKey(), "/mem/ITEMNAM DESCENDING", 2);
  SetIndexCommit(true);  // so that the headers are in the files after every step
  struct Row {
    int32_t id;
    std::string name;
    bool deleted;
  };
  // The model of the table: rows[r - 1] stands for record r, deleted ones included.
  std::vector<Row> rows;
  // A fixed seed, so that a failing step can be reached again.
  std::mt19937 rng(4711);
  const char* names[] = {"ALE", "BOCK", "BITTER", "DUBBEL", "GOSE", "KOLSCH", "LAGER", "MILD"};
  auto random_name = [&] { return std::string(names[rng() % 8]) + char('A' + rng() % 3); };
  auto expected = [&](bool by_name) {
    std::vector<std::string> keys;
    for (const Row& row : rows) {
      // Padding is needed because a name from random_name is shorter than the field, while one
      // read back from rec_ has its full width.
      keys.push_back(by_name ? Complement(Pad(row.name, 10)) : IdText(row.id));
    }
    return keys;
  };
  int appends = 0, replaces = 0, deletes = 0, packs = 0;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const unsigned p = rng() % 100;
    // An empty table always gets an append, since the branches below draw a record number with a
    // remainder by rows.size(), which must not be 0.
    if (p < 45 || rows.empty()) {
      Row row{static_cast<int32_t>(rng() % 400), random_name(), false};
      Add(row.id, row.name);
      rows.push_back(row);
      ++appends;
    } else if (p < 75) {
      const int32_t r = static_cast<int32_t>(1 + rng() % rows.size());
      GO(r);
      const unsigned change = rng() % 4;  // 0 ID, 1 name, 2 both, 3 nothing
      if (change == 0 || change == 2) rec_.ID = static_cast<int32_t>(rng() % 400);
      if (change == 1 || change == 2) rec_.NAME = random_name();
      // Taken from rec_ after the changes, so a field that was not changed keeps the value GO read
      // from the table.
      rows[r - 1].id = rec_.ID;
      rows[r - 1].name = rec_.NAME.str();
      Replace();
      ++replaces;
    } else if (p < 95) {
      const int32_t r = static_cast<int32_t>(1 + rng() % rows.size());
      GO(r);
      DeleteRec();
      rows[r - 1].deleted = true;
      ++deletes;
    } else if (p < 98) {
      Pack();
      // remove_if keeps the order of the remaining rows, as Pack keeps that of the records, so row
      // and record numbers agree again.
      rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return r.deleted; }),
                 rows.end());
      ++packs;
    } else {
      SET_ORDER_TO(CurrentOrder() == 1 ? 2 : 1);
    }
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    std::vector<int32_t> id_order, name_order;
    // Also hands back the record numbers in key order, which serve below as the expected walk once
    // the deleted records are taken out.
    ASSERT_EQ(CheckIndFile(memory_.Contents(kIdFile), expected(false), &id_order), "");
    ASSERT_EQ(CheckIndFile(memory_.Contents(kNameFile), expected(true), &name_order), "");
    if (step % 20 == 0) {
      std::vector<int32_t> want;
      for (int32_t r : CurrentOrder() == 1 ? id_order : name_order) {
        if (!rows[r - 1].deleted) want.push_back(r);
      }
      ASSERT_EQ(Walk(), want);
      ASSERT_EQ(WalkBack(), want);
    }
  }
  // The run did each kind of step many times.
  EXPECT_GT(appends, 1000);
  // Of 100 draws 45 append, 30 replace, 20 delete and 3 pack, so 3000 steps give roughly 1350,
  // 900, 600 and 90. The limits lie well below that.
  EXPECT_GT(replaces, 500);
  EXPECT_GT(deletes, 400);
  EXPECT_GT(packs, 50);
  // And the files open again as they are.
  CloseDatabases();
  Open();
  SET_INDEX_TO(kIdIndex, IdKey(), 1);
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  // The option has to be named again: SET_INDEX_TO takes it from this text.
  SET_INDEX_TO("/mem/ITEMNAM DESCENDING", NameKey(), 2);
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
}

// A walk in index order keeps the table's blocks; what is written after it, gathered or at once,
// is what the next walk reads.
TEST_F(IndexFileTest, AWalkInIndexOrderReadsWhatWasWrittenSinceTheLastWalk) {
  AddPeople();
  BuildAndOpen(NameKey(), kNameIndex, 1);
  auto names = [&] {
    std::vector<std::string> out;
    for (GoTop(); !dEOF(); SKIP(1)) {
      std::string name = rec_.NAME.str();
      name.erase(name.find_last_not_of(' ') + 1);
      out.push_back(name);
    }
    return out;
  };
  EXPECT_EQ(names(),
            (std::vector<std::string>{"ADAMS", "BRAUN", "BROWN", "BROWN", "BROWN", "CLARK"}));
  for (const bool gathering : {true, false}) {
    SetCommitOnWrite(!gathering);
    SetIndexCommit(!gathering);
    GO(4);
    rec_.NAME = gathering ? "ZIMMER" : "AAKER";
    Replace();
    Add(70, gathering ? "DAVIS" : "EVANS");
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"AAKER", "ADAMS", "BROWN", "BROWN", "BROWN", "CLARK",
                                               "DAVIS", "EVANS"}));
  SetIndexCommit(false);
  SetCommitOnWrite(false);
}

// With both commit switches off the node records of each change are kept and written in node
// order at the commit: the index files come out byte for byte as with every change written at
// once, a node changed several times between two commits included.
TEST_F(IndexFileTest, NodesWrittenAtTheCommitGiveTheSameFilesAsNodesWrittenAtOnce) {
  auto run = [&](bool at_once) {
    CloseAllAreas();
    memory_.SetContents(kTable, "");
    CreateDbf(kTable, {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}});
    Open();
    Add(1, "FIRST");
    BuildAndOpen(IdKey(), kIdIndex, 1);
    BuildAndOpen(NameKey(), kNameIndex, 2);
    SetCommitOnWrite(false);
    SetIndexCommit(at_once);
    std::mt19937 rng(99);
    for (int step = 0; step < 2000; ++step) {
      if (rng() % 3 == 0 || RecCount() < 5) {
        Add(static_cast<int32_t>(rng() % 500), std::string(1, char('A' + rng() % 26)) + "X");
      } else {
        // Mostly the last few records: their nodes change again before the commit.
        const int32_t r = RecCount() - static_cast<int32_t>(rng() % std::min(RecCount(), 8));
        GO(r);
        rec_.NAME = std::string(1, char('A' + rng() % 26)) + char('A' + rng() % 26);
        if (rng() % 2 == 0) rec_.ID = static_cast<int32_t>(rng() % 500);
        Replace();
      }
      EXPECT_EQ(ErrorCode(), 0) << ErrorText();
      if (step % 500 == 499) Commit();
    }
    CloseAllAreas();
    SetIndexCommit(false);
    return std::make_pair(memory_.Contents(kIdFile), memory_.Contents(kNameFile));
  };
  const auto at_once = run(true);
  const auto at_commit = run(false);
  EXPECT_TRUE(at_once.first == at_commit.first);
  EXPECT_TRUE(at_once.second == at_commit.second);
  EXPECT_GT(at_once.second.size(), 1000u);
}

}  // namespace
}  // namespace diduv
