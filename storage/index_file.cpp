// Index files: building (Index_On), opening (SET_INDEX_TO), choosing the controlling index
// (SET_ORDER_TO), searching (FIND), rebuilding (REINDEX), and the services the table engine calls
// to move in index order and to keep every open index current on Append and Replace. The tree
// itself lives in index_tree.cpp; this file turns its Status results into the engine's errors.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/index_internal.h"
#include "storage/text.h"

namespace diduv {

void IndexSetDeleter::operator()(IndexSet* set) const { delete set; }

namespace {

const char kCrLf[] = "\r\n";

std::string RightAligned(int n, size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// The program's form of a stored key, for messages.
std::string DisplayKey(const OpenIndex& ix, std::string key) {
  if (ix.options.descending && !ix.options.soundex) {
    for (char& c : key) c = static_cast<char>(~c);
  }
  return key;
}

std::string KeyLengthText(const OpenIndex& ix, const std::string& raw, std::string_view suffix) {
  return "Incorrect key length returned by user defined key maker." + std::string(kCrLf) +
         "Expected Length= " + RightAligned(ix.tree->key_length(), 3) + kCrLf + "Key= [" + raw +
         "] " + ix.path + std::string(suffix);
}

// Makes ix's key of the current buffer into *key. When its length is not the index's K, raises
// 216 with the text ending in suffix and returns false.
bool MakeKey(const OpenIndex& ix, std::string_view suffix, std::string* key) {
  std::string raw = ix.key_maker();
  if (raw.size() > static_cast<size_t>(kMaxKeyLength)) raw.resize(kMaxKeyLength);
  if (!ix.options.soundex && !ix.options.descending) {
    // The key as made: no copy.
    if (raw.size() != ix.tree->key_length()) {
      RaiseError(216, KeyLengthText(ix, raw, suffix));
      return false;
    }
    *key = std::move(raw);
    return true;
  }
  std::string made = TransformKey(raw, ix.options);
  if (made.size() != ix.tree->key_length()) {
    RaiseError(216, KeyLengthText(ix, raw, suffix));
    return false;
  }
  *key = std::move(made);
  return true;
}

// Makes the saved keys a move left pending (NOTES 4): the record the move read goes into the
// buffer, the key makers run, and the buffer gets back the whole record of raw.
//
// When the buffer holds raw converted whole (as Replace leaves it) and the move read a record,
// only the fields whose stored bytes differ between the two are converted, there and back: a
// field with the same bytes gives the same member.
void MaterializeSavedKeys(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr || !set->keys_pending) return;
  set->keys_pending = false;
  const std::string& old = set->pending_raw;
  const bool by_field = !set->pending_cleared && area.buffer_usable && !area.buffer_partial &&
                        old.size() == area.raw.size() && area.fields.size() <= area.members.size();
  std::vector<size_t>& changed = set->changed_fields;
  changed.clear();
  auto convert_changed = [&](const std::string& record) {
    area.buffer->deleted = record[0] == '*';
    for (size_t i : changed) {
      const FieldDescriptor& f = area.fields[i];
      FieldToMember(f, std::string_view(record).substr(f.offset, f.length), area.members[i]);
    }
  };
  if (set->pending_cleared) {
    ClearBuffer(area);
  } else if (by_field) {
    for (size_t i = 0; i < area.fields.size(); ++i) {
      const FieldDescriptor& f = area.fields[i];
      if (std::memcmp(old.data() + f.offset, area.raw.data() + f.offset, f.length) != 0) {
        changed.push_back(i);
      }
    }
    convert_changed(old);
  } else {
    area.raw.swap(set->pending_raw);
    RawToWholeBuffer(area);
    area.raw.swap(set->pending_raw);
  }
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix != nullptr) (void)MakeKey(*ix, " [REPLACE/APPEND]", &ix->saved_key);
  }
  if (by_field) {
    convert_changed(area.raw);
  } else {
    RawToWholeBuffer(area);
  }
}

// Raises the error of a failed tree step: the tree's own text for a broken tree, else the
// system's code with what + the index name.
void RaiseTreeError(const Status& s, const char* what, const std::string& path) {
  if (s.IsCorruption()) {
    RaiseError(s.code(), s.message());
  } else {
    RaiseError(s.code(), what + path);
  }
}

// Writes the header back after an update, and with sync flushes the file. " NOCACHE" writes
// every update back at once and IndexCommit also makes it durable at once; a NOCACHE index with
// IndexCommit off is flushed when the table is committed or closed, so that bulk work does not
// pay a flush per key.
bool WriteBack(OpenIndex& ix, bool sync) {
  const bool stale = ix.damaged || ix.behind_table;
  // Without a flush, a mark on disk is not replaced by the true header: that header could reach
  // the disk before the nodes it describes. It goes back with the next flush.
  const bool keep_mark = !sync && ix.marked_on_disk && !stale;
  if (!keep_mark && (ix.tree->header_changed() || stale || ix.marked_on_disk)) {
    Status s = ix.tree->WriteHeader(stale);
    if (!s.ok()) {
      ix.damaged = true;
      RaiseError(s.code(), "Error writing index file: " + ix.path);
      return false;
    }
    ix.unsynced = true;
    if (!sync) ix.marked_on_disk = stale;
  }
  if (sync && ix.unsynced) {
    Status s = ix.tree->Sync();
    if (!s.ok()) {
      RaiseError(s.code(), "Unable to flush file  [Index4.FlushFile]");
      return false;
    }
    ix.unsynced = false;
    ix.marked_on_disk = stale;
  }
  return true;
}

bool WantsWriteBack(const OpenIndex& ix) { return ix.options.nocache || TheEngine().index_commit; }

// After an update: the write-back the index's options and IndexCommit ask for. While writes
// gather, a NOCACHE index's header (and the node records the tree keeps) would only join what its
// file gathers, to reach the disk at the next flush: they wait for the commit or the closing, as
// every other index's do, and the file gets the same bytes. A header marked stale still goes at
// once.
bool WriteBackAfterUpdate(OpenIndex& ix) {
  if (!WantsWriteBack(ix)) return true;
  if (WritesGather() && !ix.damaged && !ix.behind_table && !ix.marked_on_disk) return true;
  return WriteBack(ix, TheEngine().index_commit);
}

// Closes the index opened under order in area, writing back a changed header first.
void CloseSlot(WorkArea& area, int order) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr || !set->At(order)) return;
  std::unique_ptr<OpenIndex> ix = std::move(set->by_order[order]);
  if (set->controlling == order) set->controlling = 0;
  const bool stale = ix->damaged || ix->behind_table;
  if (ix->tree->header_changed() || ix->unsynced || stale || ix->marked_on_disk) {
    Status s = ix->tree->header_changed() || stale || ix->marked_on_disk
                   ? ix->tree->WriteHeader(stale)
                   : Status::OK();
    if (s.ok()) s = ix->tree->Sync();
    if (!s.ok()) RaiseError(s.code(), "Error closing index file: " + ix->path);
  }
}

bool OpenAnywhere(const std::string& path) {
  Engine& e = TheEngine();
  for (const std::unique_ptr<WorkArea>& area : e.areas) {
    if (!area || !area->indexes) continue;
    for (int i = 1; i <= kMaxIndexOrder; ++i) {
      OpenIndex* ix = area->indexes->At(i);
      if (ix != nullptr && ix->path == path) return true;
    }
  }
  return false;
}

// What one index build needs: the key maker, the file and the options.
struct IndexBuild {
  const KeyMaker* key_maker;
  const std::string* path;
  const IndexOptions* options;
};

// Index_On for each of builds, once the names are resolved to paths: one pass over the table
// collects every record's key for all of them, then each balanced tree is written over whatever
// file of that name there was. The builds are done in turn: the first that fails raises its error
// and neither it nor any after it is written. Returns how many were written.
size_t BuildIndexFiles(WorkArea& area, const std::vector<IndexBuild>& builds) {
  size_t live = builds.size();  // the builds still going: a prefix of builds
  for (size_t j = 0; j < live; ++j) {
    if (OpenAnywhere(*builds[j].path)) {
      RaiseError(214, *builds[j].path + "  [MakeIndex/INDEX_ON]");
      live = j;
    }
  }
  const std::string bad_length =
      "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]";
  // The key makers read the whole buffer, or the fields a limit of ConvertOnlyFields names (the
  // caller has named those the keys read); the records below are converted as far.
  const bool limited = !area.converted.empty();
  if (!limited) CompleteBuffer(area);
  const uint32_t count = area.record_count;
  // The key length K of each index is that of the key of the record in the buffer.
  std::vector<size_t> lengths(live);
  std::vector<std::string> keys(live);
  for (size_t j = 0; j < live; ++j) {
    std::string raw = (*builds[j].key_maker)();
    if (raw.size() > static_cast<size_t>(kMaxKeyLength)) raw.resize(kMaxKeyLength);
    lengths[j] = TransformKey(raw, *builds[j].options).size();
    if (lengths[j] == 0) {
      // An empty key makes no index that could be opened again.
      RaiseError(216, bad_length);
      live = j;
      break;
    }
    try {
      keys[j].reserve(static_cast<size_t>(count) * lengths[j]);
    } catch (const std::bad_alloc&) {
      RaiseError(217, "Insufficient memory to sort keys: " + *builds[j].path);
      live = j;
      break;
    }
  }
  if (live == 0) return 0;

  // Every record, deleted ones included and no filter applied, read into the buffer in turn.
  // The keys are collected before any file is created, so a failure leaves the old files alone.
  const int32_t saved_recno = area.recno;
  const bool saved_eof = area.eof;
  const bool saved_bof = area.bof;
  // The records are read a run at a time and each converted into the buffer in turn.
  const uint32_t run = RecordRunLength(area);
  std::string records;
  for (uint32_t first = 1; first <= count && live > 0; first += run) {
    const uint32_t n = std::min(run, count - first + 1);
    if (!ReadRecordRun(area, first, n, &records)) {
      live = 0;
      break;
    }
    for (uint32_t i = 0; i < n && live > 0; ++i) {
      area.raw.assign(records, static_cast<size_t>(i) * area.record_length, area.record_length);
      area.recno = static_cast<int32_t>(first + i);
      area.eof = area.bof = false;
      if (limited) {
        RawToBuffer(area);
      } else {
        RawToWholeBuffer(area);
      }
      for (size_t j = 0; j < live; ++j) {
        std::string key = (*builds[j].key_maker)();
        if (key.size() > static_cast<size_t>(kMaxKeyLength)) key.resize(kMaxKeyLength);
        key = TransformKey(std::move(key), *builds[j].options);
        if (key.size() != lengths[j]) {
          RaiseError(216, bad_length);
          live = j;
          break;
        }
        keys[j] += key;
      }
    }
  }
  // Back to the record the area was on.
  if (count > 0) {
    if (saved_recno >= 1 && static_cast<uint32_t>(saved_recno) <= count) {
      if (ReadRecord(area, saved_recno)) {
        area.eof = saved_eof;
        area.bof = saved_bof;
      }
    } else {
      ClearBuffer(area);
      area.recno = saved_recno;
      area.eof = saved_eof;
      area.bof = saved_bof;
    }
  }

  for (size_t j = 0; j < live; ++j) {
    const std::string& path = *builds[j].path;
    std::unique_ptr<File> file;
    Status s = EngineFileSystem()->Open(path, OpenMode::kCreate, &file);
    if (!s.ok()) {
      RaiseError(s.code(), "Error creating index file: " + path);
      return j;
    }
    try {
      s = IndexTree::Build(file.get(), static_cast<uint8_t>(lengths[j]), count, keys[j]);
    } catch (const std::bad_alloc&) {
      RaiseError(217, "Insufficient memory to sort keys: " + path);
      return j;
    }
    // The old index is gone the moment the file was created; the new one is made durable at
    // once.
    if (s.ok()) s = file->Sync();
    if (!s.ok()) {
      RaiseError(s.code(), "Error writing index file: " + path);
      return j;
    }
    std::string().swap(keys[j]);  // this index's keys are no longer needed
  }
  return live;
}

bool BuildIndexFile(WorkArea& area, const KeyMaker& key_maker, const std::string& path,
                    const IndexOptions& options) {
  return BuildIndexFiles(area, {{&key_maker, &path, &options}}) == 1;
}

// SET_INDEX_TO once the name is resolved to path: opens and checks the file and puts it under
// order in the area's IndexSet. Any failure leaves that order closed.
bool OpenIndexFile(WorkArea& area, const std::string& path, const IndexOptions& options,
                   const KeyMaker& key_maker, int order, bool make_controlling) {
  if (!area.indexes) area.indexes.reset(new IndexSet);
  IndexSet& set = *area.indexes;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* other = set.At(i);
    if (other != nullptr && other->path == path) {
      RaiseError(220, "Index file already open: " + path + " for " + area.file_name);
      return false;
    }
  }
  std::unique_ptr<File> file;
  Status s = EngineFileSystem()->Open(path, OpenMode::kReadWrite, &file);
  if (!s.ok()) {
    RaiseError(s.code(), "Unable to open index: " + path);
    return false;
  }
  IndexHeader header;
  s = IndexTree::ReadHeader(file.get(), &header);
  if (!s.ok()) {
    RaiseError(s.code(), "Unable to open index: " + path);
    return false;
  }
  if (header.signature != kIndexSignature) {
    RaiseError(223, "Index file version mismatch: " + path);
    return false;
  }
  const std::string corrupted = "Index file corrupted. " + std::string(kCrLf);
  if (header.key_length == 0 || header.key_length > kMaxKeyLength) {
    RaiseError(
        222, corrupted + "Invalid key length " + std::to_string(header.key_length) + " in " + path);
    return false;
  }
  if (header.covered != area.record_count) {
    RaiseError(222, corrupted + "Record count mismatch between " + path + " and " + area.file_name);
    return false;
  }
  auto ix = std::make_unique<OpenIndex>();
  ix->path = path;
  ix->key_maker = key_maker;
  ix->options = options;
  ix->order = order;
  // Node writes gather while WritesGather(); the header goes to the file after the nodes.
  std::unique_ptr<GatheredFile> gathered = GatherWrites(std::move(file), path);
  gathered->set_header_bytes(IndexRecordLength(header.key_length));
  try {
    s = IndexTree::Load(std::move(gathered), header, area.record_count, &ix->tree);
    if (s.ok()) ix->tree->set_deferring(&WritesGather);
  } catch (const std::bad_alloc&) {
    RaiseError(217, "Not enough memory to open index: " + path);
    return false;
  }
  if (!s.ok()) {
    if (s.IsCorruption()) {
      RaiseError(222, corrupted + "Broken tree in " + path + ": " + s.message());
    } else {
      RaiseError(s.code(), "Error reading index file: " + path);
    }
    return false;
  }
  std::string key;
  CompleteBuffer(area);
  if (!MakeKey(*ix, " [Set_Index_To]", &key)) return false;
  ix->saved_key = std::move(key);
  set.by_order[order] = std::move(ix);
  if (make_controlling) set.controlling = order;
  IndexSaveKeys(area);
  return true;
}

// Makes the index opened under order controlling, re-positioned on the current record.
void MakeControlling(WorkArea& area, int order) {
  area.indexes->controlling = order;
  IndexReposition(area);
  IndexSaveKeys(area);
}

}  // namespace

// --- Names, options and keys ---

void SplitIndexName(std::string_view text, std::string* file_name, IndexOptions* options) {
  *options = IndexOptions{};
  std::string rest = TrimRight(text);
  while (true) {
    size_t blank = rest.find_last_of(' ');
    if (blank == std::string::npos) break;
    std::string word = UpperText(std::string_view(rest).substr(blank + 1));
    if (word == "NOCACHE") {
      options->nocache = true;
    } else if (word == "SOUNDEX") {
      options->soundex = true;
    } else if (word == "DESCENDING") {
      options->descending = true;
    } else {
      break;
    }
    rest = TrimRight(std::string_view(rest).substr(0, blank));
  }
  size_t start = rest.find_first_not_of(' ');
  *file_name = start == std::string::npos ? std::string() : rest.substr(start);
}

std::string TransformKey(std::string key, const IndexOptions& options) {
  if (key.size() > static_cast<size_t>(kMaxKeyLength)) key.resize(kMaxKeyLength);
  if (options.soundex) return Soundex(key);
  if (options.descending) {
    for (char& c : key) c = static_cast<char>(~c);
  }
  return key;
}

std::string StoredIndexKey(std::string_view key, std::string_view name) {
  std::string file_name;
  IndexOptions options;
  SplitIndexName(name, &file_name, &options);
  return TransformKey(std::string(key), options);
}

std::string Soundex(std::string_view text) {
  // Digits of A..Z: vowels and H, W, Y 0; B F P V 1; C G J K Q S X Z 2; D T 3; L 4; M N 5; R 6.
  static const char kDigits[] = "01230120022455012623010202";
  std::string code = "0000";
  if (text.empty()) return code;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  auto digit = [](char c) { return c >= 'A' && c <= 'Z' ? kDigits[c - 'A'] : '\0'; };
  char first = upper(text[0]);
  code[0] = first;
  char remembered = digit(first) != '\0' ? digit(first) : '0';
  size_t filled = 1;
  for (size_t i = 1; i < text.size() && filled < 4; ++i) {
    char d = digit(upper(text[i]));
    if (d == '\0') continue;  // not a letter
    if (d != remembered) {
      if (d != '0') code[filled++] = d;
      remembered = d;
    }
  }
  return code;
}

// --- Public operations ---

void Index_On(const KeyMaker& key_maker, std::string_view name) {
  ClearError();
  std::string text = TrimRight(name);
  if (text.empty()) {
    RaiseError(220, "Index filename not specified. [Index_On/MakeIndex]");
    return;
  }
  std::string file_name;
  IndexOptions options;
  SplitIndexName(text, &file_name, &options);
  std::string path = ExpandFileName(file_name, "IND");
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) {
    RaiseError(215, "Database not open attempting to index to " + path + ". [Index_On/MakeIndex]");
    return;
  }
  if (!key_maker) {
    RaiseError(220, "Attempt to build index with NIL KeyMaker. [Index_On/MakeIndex]");
    return;
  }
  BuildIndexFile(*area, key_maker, path, options);
}

void SET_INDEX_TO(std::string_view name, const KeyMaker& key_maker, int order) {
  ClearError();
  const std::string order_text = std::to_string(order);
  if (order < 1 || order > kMaxIndexOrder) {
    RaiseError(220, "Index Order parameter out of range [Set_Index_To(<>," + std::string(name) +
                        "," + order_text + ")]");
    return;
  }
  WorkArea* area = CurrentWorkArea();
  bool was_controlling = false;
  if (area != nullptr && area->indexes) {
    was_controlling = area->indexes->controlling == order;
    CloseSlot(*area, order);
  }
  std::string text = TrimRight(name);
  if (text.empty()) return;
  std::string file_name;
  IndexOptions options;
  SplitIndexName(text, &file_name, &options);
  const std::string where = "[SET_INDEX_TO(<>," + file_name + "," + order_text + ")]";
  if (!key_maker) {
    RaiseError(220, "Attempt to open index with NIL KeyMaker. " + where);
    return;
  }
  if (area == nullptr) {
    RaiseError(215,
               "Attempt to open \"" + file_name + "\" index file with no DBF file open. " + where);
    return;
  }
  OpenIndexFile(*area, ExpandFileName(file_name, "IND"), options, key_maker, order,
                order == 1 || was_controlling);
}

void SET_ORDER_TO(int order) {
  ClearError();
  // The texts of the messages are made only for a message: the call is made for every lookup.
  auto where = [order] { return "[SET_ORDER_TO(" + std::to_string(order) + ")]"; };
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) {
    RaiseError(215, "No database open in current work area " + where());
    return;
  }
  auto dbf = [area] { return "(DBF=" + area->file_name + ") "; };
  if (order < 1 || order > kMaxIndexOrder) {
    RaiseError(220, "Invalid Index Order Specified: SET_ORDER_TO. " + dbf() + where());
    return;
  }
  IndexSet* set = area->indexes.get();
  if (set == nullptr || set->Controlling() == nullptr) {
    RaiseError(221, "No primary index active. " + dbf() + where());
    return;
  }
  if (order == set->controlling) return;
  if (set->At(order) == nullptr) {
    RaiseError(221, "Index not open.. " + dbf() + where());
    return;
  }
  MakeControlling(*area, order);
}

int CurrentOrder() {
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr || !area->indexes) return 0;
  return area->indexes->Controlling() != nullptr ? area->indexes->controlling : 0;
}

namespace {

// What FIND looks for in ix: key with the index's options applied, cut to the key length.
std::string SearchKey(const OpenIndex& ix, std::string_view key) {
  std::string search = TransformKey(std::string(key), ix.options);
  if (search.size() > ix.tree->key_length()) search.resize(ix.tree->key_length());
  return search;
}

}  // namespace

bool IndexHoldsKey(std::string_view key) {
  WorkArea* area = CurrentWorkArea();
  OpenIndex* ix = area != nullptr && area->indexes ? area->indexes->Controlling() : nullptr;
  if (ix == nullptr || key.empty() || area->record_count == 0) return false;
  const std::string search = SearchKey(*ix, key);
  const int32_t r = ix->tree->LowerBound(search);
  return r != 0 && ix->tree->KeyBeginsWith(r, search);
}

void FIND(std::string_view key) {
  ClearError();
  Engine& e = TheEngine();
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) {
    RaiseError(215, "[FIND]");
    return;
  }
  OpenIndex* ix = area->indexes ? area->indexes->Controlling() : nullptr;
  if (ix == nullptr) {
    RaiseError(221, "Index not open. while searching for \"" + std::string(key) + "\" in " +
                        area->file_name + " [FIND]");
    return;
  }
  e.found = false;
  if (key.empty() || area->record_count == 0) return;
  const std::string search = SearchKey(*ix, key);
  const IndexTree& tree = *ix->tree;

  // The first key in index order that begins with the search key.
  int32_t r = tree.LowerBound(search);
  bool found = r != 0 && tree.KeyBeginsWith(r, search);
  if (found) {
    if (!ReadRecord(*area, r)) return;
    // Matches whose records are not visible are passed over, in index order.
    while (!IsVisible(*area)) {
      r = tree.Next(r);
      if (r == 0 || !tree.KeyBeginsWith(r, search)) {
        found = false;
        break;
      }
      if (!ReadRecord(*area, r)) return;
    }
  }
  if (found) {
    e.found = true;
    area->eof = false;
    // Stepping back from the very first key sets the beginning flag.
    area->bof = r == tree.first();
  } else {
    GoEof(*area);
  }
  IndexSaveKeysOfMove(*area);
}

bool Found() { return TheEngine().found; }

void REINDEX() {
  ClearError();
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) {
    RaiseError(215, "No database open in current work area [REINDEX]");
    return;
  }
  if (!area->indexes || !area->indexes->AnyOpen()) {
    RaiseError(221, "No open indexes with " + area->file_name + " [REINDEX]");
    return;
  }
  ReindexArea(*area);
}

// --- Services for the table engine ---

bool IndexControls(WorkArea& area) {
  return area.indexes && area.indexes->Controlling() != nullptr;
}

int32_t IndexFirst(WorkArea& area) {
  OpenIndex* ix = area.indexes ? area.indexes->Controlling() : nullptr;
  return ix != nullptr ? ix->tree->first() : 0;
}

int32_t IndexLast(WorkArea& area) {
  OpenIndex* ix = area.indexes ? area.indexes->Controlling() : nullptr;
  return ix != nullptr ? ix->tree->last() : 0;
}

int32_t IndexNext(WorkArea& area) {
  OpenIndex* ix = area.indexes ? area.indexes->Controlling() : nullptr;
  const int32_t rec = area.recno;
  // At end of file, or on the last key, the index stays where it is.
  if (ix == nullptr || !ix->tree->Holds(rec) || rec == ix->tree->last()) return rec;
  return ix->tree->Next(rec);
}

int32_t IndexPrev(WorkArea& area) {
  OpenIndex* ix = area.indexes ? area.indexes->Controlling() : nullptr;
  const int32_t rec = area.recno;
  if (ix == nullptr) return rec;
  // From end of file the step back reaches the last key.
  if (!ix->tree->Holds(rec)) {
    return rec > static_cast<int32_t>(area.record_count) ? ix->tree->last() : rec;
  }
  if (rec == ix->tree->first()) return rec;
  return ix->tree->Prev(rec);
}

bool IndexPrepareReplace(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return true;
  MaterializeSavedKeys(area);
  std::array<OpenIndex*, kMaxIndexOrder> marked{};
  size_t marked_count = 0;
  // On a failure the table is not written, so no index is behind it after all.
  auto give_up = [&marked, &marked_count] {
    for (size_t i = 0; i < marked_count; ++i) marked[i]->behind_table = false;
    return false;
  };
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    if (OpenIndex* ix = set->At(i)) ix->replace_key_made = false;
  }
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix == nullptr || ix->damaged || ix->behind_table) continue;
    if (!MakeKey(*ix, " [REPLACE]", &ix->replace_key)) return give_up();
    ix->replace_key_made = true;
    if (ix->replace_key == ix->saved_key) continue;  // this index will not change
    ix->behind_table = true;
    marked[marked_count++] = ix;
    if (ix->marked_on_disk) continue;
    // From here on the true header is written back whether or not it changes (marked_on_disk).
    Status s = ix->tree->WriteHeader(/*stale=*/true);
    if (s.ok()) s = ix->tree->Sync();
    ix->marked_on_disk = true;  // whatever reached the file, the true header goes back later
    if (!s.ok()) {
      RaiseError(s.code(), "Error writing index file: " + ix->path);
      return give_up();
    }
  }
  return true;
}

void IndexTableWriteFailed(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    // Whether the record reached the table is not known: the index can no longer be trusted.
    if (ix != nullptr && ix->behind_table) ix->damaged = true;
  }
}

bool IndexAddKeys(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return true;
  // Every key is made (and its length checked) before any index changes, so that a bad key
  // maker leaves all indexes as they were.
  std::array<std::string, kMaxIndexOrder + 1> keys;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix != nullptr && !MakeKey(*ix, "", &keys[i])) return false;
  }
  set->keys_pending = false;  // the new record's keys become the saved ones
  const int32_t rec = static_cast<int32_t>(area.record_count);
  bool ok = true;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix == nullptr) continue;
    IndexTree& tree = *ix->tree;
    tree.set_covered(tree.covered() + 1);
    Status s = rec == 1 ? tree.Reset(1, keys[i]) : tree.Insert(rec, keys[i]);
    if (rec == 1) tree.set_covered(1);
    ix->unsynced = true;
    if (!s.ok()) {
      ix->damaged = true;
      RaiseTreeError(s, "Error writing index file: ", ix->path);
      ok = false;
      continue;
    }
    ix->saved_key = std::move(keys[i]);
    if (!WriteBackAfterUpdate(*ix)) ok = false;
  }
  return ok;
}

bool IndexReplaceKeys(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return true;
  MaterializeSavedKeys(area);
  // The new keys: those IndexPrepareReplace made, taken as they are, and the others made here,
  // every one before any index changes.
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix == nullptr || ix->replace_key_made) continue;
    if (!MakeKey(*ix, " [REPLACE]", &ix->replace_key)) {
      for (int j = 1; j <= kMaxIndexOrder; ++j) {
        if (OpenIndex* other = set->At(j)) other->replace_key_made = false;
      }
      return false;
    }
    ix->replace_key_made = true;
  }
  const int32_t rec = area.recno;
  bool ok = true;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix == nullptr) continue;
    ix->replace_key_made = false;
    if (ix->replace_key == ix->saved_key) continue;  // unchanged: nothing written
    IndexTree& tree = *ix->tree;
    // The old node is the one of this record under the saved key. A record whose node holds
    // another key is not removed on a guess: the index is left alone and the error raised.
    if (!tree.Holds(rec) || tree.KeyOf(rec) != ix->saved_key) {
      RaiseError(254, "Stored Key " + DisplayKey(*ix, ix->saved_key) + " not found. " + ix->path +
                          " [REPLACE]");
      ok = false;
      continue;
    }
    Status s = tree.Remove(rec);
    if (s.ok()) s = tree.Insert(rec, ix->replace_key);
    ix->unsynced = true;
    if (!s.ok()) {
      ix->damaged = true;
      RaiseTreeError(s, "Error writing index file: ", ix->path);
      ok = false;
      continue;
    }
    ix->saved_key.swap(ix->replace_key);
    ix->behind_table = false;
    if (!WriteBackAfterUpdate(*ix)) ok = false;
  }
  return ok;
}

void IndexSaveKeys(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return;
  set->keys_pending = false;
  CompleteBuffer(area);
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix == nullptr) continue;
    std::string key;
    if (MakeKey(*ix, " [REPLACE/APPEND]", &key)) ix->saved_key = std::move(key);
  }
}

void IndexSaveKeysOfMove(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return;
  set->keys_pending = true;
  set->pending_cleared = area.recno < 1 || static_cast<uint32_t>(area.recno) > area.record_count;
  if (!set->pending_cleared) set->pending_raw.assign(area.raw);
}

void IndexReposition(WorkArea& area) {
  OpenIndex* ix = area.indexes ? area.indexes->Controlling() : nullptr;
  if (ix == nullptr) return;
  const int32_t rec = area.recno;
  // End of file and the empty table need no search: the position is the area's.
  if (rec < 1 || rec > static_cast<int32_t>(area.record_count)) return;
  CompleteBuffer(area);
  std::string raw = ix->key_maker();
  if (raw.size() > static_cast<size_t>(kMaxKeyLength)) raw.resize(kMaxKeyLength);
  std::string key = TransformKey(raw, ix->options);
  const IndexTree& tree = *ix->tree;
  if (key.size() == tree.key_length() && tree.Holds(rec) && tree.KeyOf(rec) == key) return;
  int32_t at = key.size() == tree.key_length() ? tree.LowerBound(key) : 0;
  if (at != 0 && tree.KeyOf(at) == key) {
    RaiseError(212,
               "Record with key: \"" + TrimRight(raw) + "\" not in index: " + ix->path + ". [GO]");
  } else {
    RaiseError(212, "Key: \"" + raw + "\" not in index: " + ix->path + ". [GO]");
  }
}

bool IndexFlushAll(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return true;
  bool ok = true;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix != nullptr && !WriteBack(*ix, /*sync=*/true)) ok = false;
  }
  return ok;
}

void CloseIndexes(WorkArea& area) {
  if (!area.indexes) return;
  for (int i = 1; i <= kMaxIndexOrder; ++i) CloseSlot(area, i);
  area.indexes.reset();
}

void ReindexArea(WorkArea& area) {
  IndexSet* set = area.indexes.get();
  if (set == nullptr) return;
  struct ReopenPlan {
    int order;
    std::string path;
    KeyMaker key_maker;
    IndexOptions options;
  };
  const int remembered = set->controlling;
  std::vector<ReopenPlan> plans;
  for (int i = 1; i <= kMaxIndexOrder; ++i) {
    OpenIndex* ix = set->At(i);
    if (ix != nullptr) plans.push_back({i, ix->path, ix->key_maker, ix->options});
  }
  // Every index is closed, then all are rebuilt in one pass over the table and reopened under
  // their own orders. After a failure the rest stay closed, so that no index of the old record
  // numbering stays open.
  std::vector<IndexBuild> builds;
  for (const ReopenPlan& plan : plans) {
    CloseSlot(area, plan.order);
    builds.push_back({&plan.key_maker, &plan.path, &plan.options});
  }
  const size_t built = BuildIndexFiles(area, builds);
  bool ok = built == plans.size();
  for (size_t j = 0; j < built; ++j) {
    const ReopenPlan& plan = plans[j];
    if (!OpenIndexFile(area, plan.path, plan.options, plan.key_maker, plan.order,
                       plan.order == 1)) {
      ok = false;
      break;
    }
  }
  if (!ok) return;
  if (remembered != 0 && set->controlling != remembered && set->At(remembered) != nullptr) {
    MakeControlling(area, remembered);
  }
}

}  // namespace diduv
