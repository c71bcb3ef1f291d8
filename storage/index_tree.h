// IndexTree: one open IND file held in memory. The file format and the tree rules are fixed
// (index_format.h); how the tree is held in memory is this class's own affair. Every change is
// written to the file at once (the nodes it touched, as whole node records), or, while the
// owner's deferring test says so (both commit switches off, when the engine's file gathers its
// writes too), kept as the numbers of those nodes and handed to the file, their records made from
// the tree as it is then, in node order before the header is written, at Sync, and when their
// records would reach kGatherBound bytes; the header is
// written when the owner asks (WriteHeader), which the index layer does on closing and, with
// " NOCACHE" or IndexCommit, after every update.
//
// NOTES ON THE DESIGN
// 1. All nodes are read when the file is opened, and the whole tree is checked then: every link
//    inside the file, every child's parent link pointing back, no node reached twice (a cycle),
//    keys in order with every left subtree strictly below its ancestor, every table record
//    carried exactly once, the header's first and last matching the tree. A file that fails is
//    refused, and the program answers a failed open by rebuilding the index. After a successful
//    load the tree only changes through the operations below, which keep all of that true.
//    The file is read in 1 MiB chunks, twice (the links, then the keys of the nodes reached),
//    so that opening never holds the whole file beside the tree (the walk puts the records it
//    reaches straight into the directory): an open index takes about 24 + K bytes per key
//    against the K + 21 of the file.
// 2. Keys are kept per table record (keys_), not per node: a node carries a record, and the
//    record's key is the node's key. Removing a node with two children moves its in-order
//    successor's record into it, which moves no key bytes.
// 3. Beside the tree, two structures make every operation cheap whatever the tree's shape
//    (keys appended in order hang below the last leaf as one long chain, since the tree is never
//    rebalanced): node_of_ maps a record to its node; the directory (blocks_) holds the records
//    in index order, for binary search and for the next and previous record (a walk forward steps
//    a cursor through it), in blocks of at most kMaxBlock, with a copy of each block's last key
//    (fences_) in one array. A
//    new key goes to the upper bound of its equal keys in the directory; between two neighbours in
//    index order exactly one free child slot exists (the right child of the lesser or the left
//    child of the greater), and it is the very slot at which the descent from the root (left when
//    less, else right) ends. So the file comes out exactly as the descent makes it, without walking
//    the tree.
// 4. Equal keys keep the order in which they were inserted (each goes after its equals), in the
//    tree and in the directory alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_system.h"
#include "storage/index_format.h"
#include "storage/status.h"

namespace diduv {

class IndexTree {
 public:
  // Reads the first kIndexHeaderPrologue bytes of file into *header. A file shorter than that is
  // ShortRead. The values are not checked.
  static Status ReadHeader(File* file, IndexHeader* header);

  // Reads the whole file and checks it (see NOTES 1) against a table of table_records records.
  // REQUIRES: header was read from file, its signature is kIndexSignature, its key length is in
  // 1..kMaxKeyLength and its covered count equals table_records.
  // Returns Corruption (code 222) saying what is wrong when the tree is broken.
  static Status Load(std::unique_ptr<File> file, const IndexHeader& header, uint32_t table_records,
                     std::unique_ptr<IndexTree>* tree);

  // Writes a complete index file for a table of `records` records whose keys are given in
  // record order: keys holds records * key_length bytes, the key of record r at (r - 1) * K.
  // The tree is the balanced build: the pairs sorted by key (equal keys by record number), the
  // middle pair of each range at the root of its subtree, moved down to the first member of a
  // run of equal keys; node numbers handed out parent first, left child before right. An empty
  // table gets the placeholder root. The file is written in large sequential chunks.
  // REQUIRES: key_length in 1..kMaxKeyLength, keys.size() == records * key_length.
  static Status Build(File* file, uint8_t key_length, uint32_t records, std::string_view keys);

  IndexTree(const IndexTree&) = delete;
  IndexTree& operator=(const IndexTree&) = delete;
  ~IndexTree();

  uint8_t key_length() const { return k_; }
  // Header values: the records of the first and last keys (0 when empty) and the covered count.
  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  uint32_t covered() const { return covered_; }
  void set_covered(uint32_t n) {
    covered_ = n;
    header_changed_ = true;
  }
  // True when something changed since the header was last written.
  bool header_changed() const { return header_changed_; }
  bool empty() const { return first_ == 0; }

  // Whether record has a key in the index, and that key (K bytes; REQUIRES: Holds(record)).
  bool Holds(int32_t record) const;
  std::string_view KeyOf(int32_t record) const;
  // The record after (before) record in index order; 0 at the end (beginning).
  // REQUIRES: Holds(record).
  // Both find the record in the directory (a binary search), Next without one when the record
  // is the one its last call returned (a walk forward).
  int32_t Next(int32_t record) const;
  int32_t Prev(int32_t record) const;
  // The first record in index order whose key, cut to prefix.size() bytes, is not less than
  // prefix; 0 when there is none. REQUIRES: prefix.size() <= K.
  int32_t LowerBound(std::string_view prefix) const;
  // Whether record's key begins with prefix. REQUIRES: Holds(record), prefix.size() <= K.
  bool KeyBeginsWith(int32_t record, std::string_view prefix) const;

  // Makes the index a single root node (node 1) carrying record with key, dropping every other
  // node from the tree: first = last = record. The covered count is the caller's.
  Status Reset(int32_t record, std::string_view key);
  // Adds record with key at the end of its equal keys, in the node freed by the last removal
  // or in a new node at the end of the file, linked where the descent from the root ends.
  // First and last follow. REQUIRES: key.size() == K, !Holds(record).
  Status Insert(int32_t record, std::string_view key);
  // Takes record's node out of the tree by ordinary binary-search-tree deletion with parent
  // links and remembers the freed node number for the next Insert. First and last follow; the
  // last record leaves the placeholder root. Corruption (code 254) when record is not held.
  Status Remove(int32_t record);

  // Writes the header record; with stale, the covered count written is kStaleCount, which no
  // table has, so that the file is refused when it is next opened. Sync makes everything
  // written durable.
  static constexpr uint32_t kStaleCount = 0xFFFFFFFF;
  Status WriteHeader(bool stale = false);
  Status Sync();

  // While deferring() is true the node records of each change are kept (see the top of this
  // file) instead of written at once. Null: never (the default).
  void set_deferring(bool (*deferring)()) { deferring_ = deferring; }

 private:
  struct Node {
    int32_t record = 0;
    int32_t right = 0;
    int32_t left = 0;
    int32_t parent = 0;
  };
  struct Pos {
    size_t block = 0;
    size_t offset = 0;
  };
  static constexpr size_t kMaxBlock = 512;

  IndexTree(std::unique_ptr<File> file, uint8_t key_length);

  const char* KeyPtr(int32_t record) const {
    return keys_.data() + static_cast<size_t>(record) * k_;
  }
  int Compare(int32_t record, std::string_view key) const;
  void GrowTo(int32_t record);
  void MarkDirty(int32_t node) {
    if (node != 0) dirty_.push_back(node);
  }
  Status FlushDirty();
  // Hands the kept nodes to the file, their records made from the tree as it is now, runs close
  // together joined into spans (WriteJoined). Nothing is kept afterwards, also on failure.
  Status WritePending();
  // Writes the records of nodes (sorted and made unique first), a run of consecutive ones at once.
  Status WriteNodes(std::vector<int32_t>* nodes);
  void EncodeNodeAt(int32_t n, char* out) const;
  // Loading: the records in index order appended to the directory one by one, then its fences,
  // first and last.
  void DirAppend(int32_t record);
  void FinishDirectory();

  // The directory (NOTES 3).
  Pos DirEnd() const { return Pos{blocks_.size(), 0}; }
  int32_t DirAt(Pos pos) const;
  Pos DirUpperBound(std::string_view key) const;
  Pos DirLowerBound(std::string_view prefix) const;
  void DirInsert(Pos pos, int32_t record);
  // The entry of record (DirEnd() when it has none), the record before pos (0 at the
  // beginning), and the removal of the entry at pos.
  Pos DirFind(int32_t record) const;
  int32_t DirBefore(Pos pos) const;
  int32_t DirAfter(Pos pos) const;
  void DirEraseAt(Pos pos);
  // std::partition_point over a block's records, with the keys of both possible next probes
  // fetched ahead: the keys lie all over memory, and a large index misses the cache at each.
  template <typename Pred>
  size_t PartitionInBlock(const std::vector<int32_t>& b, Pred below) const {
    size_t first = 0;
    size_t count = b.size();
    while (count > 0) {
      const size_t step = count / 2;
      const size_t mid = first + step;
      const size_t right = count - step - 1;
      if (right > 0) __builtin_prefetch(KeyPtr(b[mid + 1 + right / 2]));
      if (step > 0) __builtin_prefetch(KeyPtr(b[first + step / 2]));
      if (below(b[mid])) {
        first = mid + 1;
        count = right;
      } else {
        count = step;
      }
    }
    return first;
  }
  // The fence of a block: a copy of its last key, so that finding the block reads one array.
  void SetFence(size_t block) {
    std::memcpy(fences_.data() + block * k_, KeyPtr(blocks_[block].back()), k_);
  }
  int CompareFence(size_t block, std::string_view key) const {
    return std::memcmp(fences_.data() + block * k_, key.data(), std::min(key.size(), size_t{k_}));
  }

  std::unique_ptr<File> file_;
  uint8_t k_;
  size_t r_;  // record length of the file, K + 21

  int32_t first_ = 0;
  int32_t last_ = 0;
  uint32_t covered_ = 0;
  bool header_changed_ = false;

  std::vector<Node> nodes_;  // index = node number; [0] unused; size() - 1 nodes in the file
  int32_t free_node_ = 0;    // freed by the last removal, taken by the next insertion
  std::vector<int32_t> dirty_;
  bool (*deferring_)() = nullptr;
  std::vector<int32_t> pending_nodes_;  // the nodes changed since their records were written

  std::string keys_;  // K bytes per record; record 0 (placeholder) is all zero bytes
  std::vector<int32_t> node_of_;
  std::vector<std::vector<int32_t>> blocks_;
  std::string fences_;  // K bytes per block of blocks_: the key of its last record
  // Where the last Next left off: the entry of cursor_record_ (0: none); every change of the
  // directory drops it.
  mutable Pos cursor_;
  mutable int32_t cursor_record_ = 0;
};

}  // namespace diduv
