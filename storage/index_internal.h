// The index layer's per-area state (IndexSet) and the helpers the index operations share.
// Internal to storage/.
//
// NOTES ON THE STATE
// 1. An area's IndexSet exists from its first SET_INDEX_TO until the area is closed. It holds up
//    to 16 open indexes, each under the order number it was opened with (1..16).
// 2. One of them is the controlling index (the one slot 1 holds in dBase terms): it orders
//    GoTop, GoBottom and SKIP and is the one FIND searches. Opening under order 1 makes an index
//    controlling; SET_ORDER_TO makes another open order controlling, which is the exchange of
//    slots 1 and n; the order numbers themselves never change, so REINDEX reopens every index
//    under its own order. Closing the controlling index leaves none (physical order).
// 3. The position of the controlling index is the area's current record: every record a move
//    reaches has exactly one key in the index, and the next and previous keys are found from
//    that record (index_tree.h). End of file is the position after the last key.
// 4. saved_key is the key made from the buffer after the last move (transformed by the options,
//    K bytes); Replace compares the new key with it and finds the old node by it. A move only
//    notes the record it read (IndexSet::keys_pending); the keys are made from it when Replace
//    asks, so that moving costs no key maker calls.
// 5. A failed write marks the index damaged (see OpenIndex::damaged).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine_internal.h"
#include "storage/index.h"
#include "storage/index_tree.h"

namespace diduv {

inline constexpr int kMaxIndexOrder = 16;

struct IndexOptions {
  bool descending = false;  // " DESCENDING": every key byte complemented (255 - b)
  bool soundex = false;     // " SOUNDEX": the key replaced by its Soundex code; beats DESCENDING
  bool nocache = false;     // " NOCACHE": every update written back and flushed at once
};

// Splits an index name as the program passes it ("/data/RCPNAM DESCENDING NOCACHE") into the
// file name and the options that follow it (any letter case, any order). Trailing blanks are
// stripped; the file name keeps its letter case.
void SplitIndexName(std::string_view text, std::string* file_name, IndexOptions* options);

// The key as stored and searched: at most kMaxKeyLength bytes of the program's key, replaced by
// its Soundex code or complemented as the options say.
std::string TransformKey(std::string key, const IndexOptions& options);

struct OpenIndex {
  std::string path;  // expanded file name, as shown in messages
  KeyMaker key_maker;
  IndexOptions options;
  int order = 0;
  std::unique_ptr<IndexTree> tree;
  std::string saved_key;
  bool unsynced = false;  // written to since the last flush to disk
  // A write of a node failed: the file no longer follows the table, whatever its header says.
  // Its header is written with a covered count no table has, so the next open refuses it and
  // the program rebuilds it; until then the index works on from memory.
  bool damaged = false;
  // The table may hold a change this index lacks: set by IndexPrepareReplace before the table is
  // written, cleared once the index has the new key. While set, every header written is the one no
  // open accepts.
  bool behind_table = false;
  // The header on disk is the one no open accepts, and the true one has not been written since.
  bool marked_on_disk = false;
  // The new key IndexPrepareReplace made from the buffer, for IndexReplaceKeys to use after the
  // table write (the buffer does not change between them), so a Replace runs each key maker once
  // for the new record; IndexReplaceKeys makes the ones still missing there too.
  std::string replace_key;
  bool replace_key_made = false;
};

struct IndexSet {
  std::array<std::unique_ptr<OpenIndex>, kMaxIndexOrder + 1> by_order;  // [0] unused
  int controlling = 0;  // the order of the controlling index; 0 when none
  // NOTES 4: after a move the saved keys are made only when Replace needs them, from
  // pending_raw (or the cleared record, pending_cleared) while keys_pending.
  bool keys_pending = false;
  bool pending_cleared = false;
  std::string pending_raw;
  std::vector<size_t> changed_fields;  // MaterializeSavedKeys' own, kept for its room

  OpenIndex* At(int order) const {
    return order >= 1 && order <= kMaxIndexOrder ? by_order[order].get() : nullptr;
  }
  OpenIndex* Controlling() const { return At(controlling); }
  bool AnyOpen() const {
    for (int i = 1; i <= kMaxIndexOrder; ++i) {
      if (by_order[i]) return true;
    }
    return false;
  }
};

}  // namespace diduv
