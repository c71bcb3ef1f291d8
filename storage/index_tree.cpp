// IndexTree: loading and checking an IND file, the balanced bulk build, and the insertions and
// removals that keep the tree in the file and its in-memory companions in step.
#include "storage/index_tree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "storage/gathered_file.h"

namespace diduv {
namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;  // the bulk build writes in pieces of this size
// Opening reads the file in pieces of this size: a piece small enough to stay in the cache
// between the read and the decoding, and to come from the heap without fresh pages each time.
constexpr size_t kLoadChunkBytes = size_t{64} << 10;

Status Broken(const std::string& what) { return Status::Corruption(what, 222); }
// The step number in the message tells which of Remove's checks failed, 1 to 5.
Status DeleteFailed(int step) {
  return Status::Corruption("Error deleting node:  L:" + std::to_string(step) + " ", 254);
}

}  // namespace

IndexTree::IndexTree(std::unique_ptr<File> file, uint8_t key_length)
    : file_(std::move(file)), k_(key_length), r_(IndexRecordLength(key_length)) {}

IndexTree::~IndexTree() = default;

// Reads just the fixed prologue, because the full record length follows from the key length, which
// is known only after decoding. The values are handed over unjudged.
Status IndexTree::ReadHeader(File* file, IndexHeader* header) {
  char buf[kIndexHeaderPrologue];
  size_t got = 0;
  Status s = file->Read(0, sizeof(buf), buf, &got);
  if (!s.ok()) return s;
  if (got < sizeof(buf)) return Status::ShortRead("index header is shorter than 21 bytes");
  *header = DecodeIndexHeader(buf);
  return Status::OK();
}

Status IndexTree::Load(std::unique_ptr<File> file, const IndexHeader& header,
                       uint32_t table_records, std::unique_ptr<IndexTree>* out) {
  std::unique_ptr<IndexTree> t(new IndexTree(std::move(file), header.key_length));
  const size_t r = t->r_;
  const uint8_t k = t->k_;

  uint64_t size = 0;
  Status s = t->file_->Size(&size);
  if (!s.ok()) return s;
  // A partial record at the end (a write cut short) is not a node.
  uint64_t node_count = size >= r ? size / r - 1 : 0;
  if (node_count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max() - 1)) {
    return Broken("too many nodes");
  }
  if (table_records > static_cast<uint32_t>(std::numeric_limits<int32_t>::max() - 1)) {
    return Broken("too many records");
  }
  const int32_t nodes = static_cast<int32_t>(node_count);
  const int32_t records = static_cast<int32_t>(table_records);

  // The file is read a chunk at a time, so that loading never holds the whole file beside the
  // tree: the links of every node, and the key of every node that carries a record of the table
  // put under that record at once (the first such node in the file, when several carry one).
  // After the walk, the keys of the few records whose first node was not the one the tree
  // reaches (a node freed and never reused may still name a record) are read again from the
  // nodes the walk reached.
  const uint64_t nodes_per_chunk = std::max<uint64_t>(1, kLoadChunkBytes / r);
  std::string chunk;
  auto for_each_chunk = [&](auto visit) {
    for (uint64_t first = 1; first <= node_count; first += nodes_per_chunk) {
      const uint64_t n = std::min(nodes_per_chunk, node_count - first + 1);
      chunk.resize(static_cast<size_t>(n * r));
      size_t got = 0;
      Status read = t->file_->Read(first * r, chunk.size(), chunk.data(), &got);
      if (!read.ok()) return read;
      if (got < chunk.size()) return Status::ShortRead("index file ended early");
      visit(static_cast<int32_t>(first), static_cast<int32_t>(n), chunk.data());
    }
    return Status::OK();
  };

  t->nodes_.resize(static_cast<size_t>(nodes) + 1);
  t->keys_.assign((static_cast<size_t>(records) + 1) * k, '\0');
  // Until the walk: the node whose key was put under each record.
  t->node_of_.assign(static_cast<size_t>(records) + 1, 0);
  t->covered_ = header.covered;
  s = for_each_chunk([&](int32_t first, int32_t count, const char* bytes) {
    for (int32_t i = 0; i < count; ++i, bytes += r) {
      const int32_t n = first + i;
      const uint32_t record = index_format::Get32(bytes);
      const uint32_t own = index_format::Get32(bytes + 4);
      const uint32_t right = index_format::Get32(bytes + 8);
      const uint32_t left = index_format::Get32(bytes + 12);
      const uint32_t parent = index_format::Get32(bytes + 16);
      auto fits = [nodes](uint32_t v) { return v <= static_cast<uint32_t>(nodes); };
      // Links and record numbers are range-checked only for nodes reached from the root below;
      // an unreachable node (one freed and never reused) may hold anything.
      Node& node = t->nodes_[n];
      node.record = record <= table_records ? static_cast<int32_t>(record) : -1;
      node.right = fits(right) ? static_cast<int32_t>(right) : -1;
      node.left = fits(left) ? static_cast<int32_t>(left) : -1;
      node.parent = fits(parent) ? static_cast<int32_t>(parent) : -1;
      if (own != static_cast<uint32_t>(n) || static_cast<uint8_t>(bytes[20]) != k) {
        node.record = -2;
      } else if (node.record > 0 && t->node_of_[node.record] == 0) {
        t->node_of_[node.record] = n;
        std::memcpy(t->keys_.data() + static_cast<size_t>(node.record) * k, bytes + kIndexFixedPart,
                    k);
      }
    }
  });
  if (!s.ok()) return s;

  if (records == 0) {
    // An empty table: the placeholder root alone (or, tolerated, no node at all).
    if (nodes >= 1) {
      const Node& root = t->nodes_[1];
      if (root.record != 0 || root.left != 0 || root.right != 0) {
        return Broken("the index of an empty table holds a key");
      }
    }
    if (header.first != 0 || header.last != 0) return Broken("first or last record is wrong");
    *out = std::move(t);
    return Status::OK();
  }
  if (nodes < 1) return Broken("the root node is missing");
  if (t->nodes_[1].parent != 0) return Broken("the root has a parent");

  // In-order walk from the root, bounded: every node is entered at most once. seen: 1 for a node
  // reached, 2 for one reached whose key is still to be read.
  std::vector<uint8_t> seen(static_cast<size_t>(nodes) + 1, 0);
  std::vector<bool> carried(static_cast<size_t>(records) + 1, false);
  bool keys_to_read = false;
  std::vector<int32_t> stack;
  // The records in index order go straight into the directory as the walk reaches them (no
  // list of them beside the tree while it opens).
  size_t reached = 0;
  int32_t n = 1;
  while (true) {
    while (n != 0) {
      if (n < 0 || seen[n]) return Broken("a link points outside the file or back into the tree");
      seen[n] = 1;
      const Node& node = t->nodes_[n];
      if (node.record == -2) return Broken("a node's own number or key length is wrong");
      if (node.record <= 0) return Broken("a node carries no valid record number");
      if (node.left < 0 || node.right < 0 || node.parent < 0) {
        return Broken("a link points outside the file");
      }
      stack.push_back(n);
      int32_t c = node.left;
      if (c != 0 && t->nodes_[c].parent != n) return Broken("a parent link disagrees");
      n = c;
    }
    if (stack.empty()) break;
    n = stack.back();
    stack.pop_back();
    const Node& node = t->nodes_[n];
    if (carried[node.record]) return Broken("a record is carried twice");
    carried[node.record] = true;
    if (t->node_of_[node.record] != n) {
      t->node_of_[node.record] = n;
      seen[n] = 2;
      keys_to_read = true;
    }
    if (++reached > static_cast<size_t>(records)) return Broken("more keys than records");
    t->DirAppend(node.record);
    int32_t c = node.right;
    if (c != 0 && t->nodes_[c].parent != n) return Broken("a parent link disagrees");
    n = c;
  }
  if (reached != static_cast<size_t>(records)) return Broken("records are missing");
  if (keys_to_read) {
    s = for_each_chunk([&](int32_t first, int32_t count, const char* bytes) {
      for (int32_t i = 0; i < count; ++i, bytes += r) {
        if (seen[first + i] == 2) {
          std::memcpy(t->keys_.data() + static_cast<size_t>(t->nodes_[first + i].record) * k,
                      bytes + kIndexFixedPart, k);
        }
      }
    });
    if (!s.ok()) return s;
  }
  // What only the reading needed goes before the directory is made.
  std::vector<uint8_t>().swap(seen);
  std::vector<bool>().swap(carried);
  std::vector<int32_t>().swap(stack);
  std::string().swap(chunk);
  int32_t before = 0;
  for (const std::vector<int32_t>& block : t->blocks_) {
    for (const int32_t rec : block) {
      if (before != 0) {
        const int c = std::memcmp(t->KeyPtr(before), t->KeyPtr(rec), k);
        if (c > 0 || (c == 0 && t->nodes_[t->node_of_[rec]].left != 0)) {
          return Broken("keys are out of order");
        }
      }
      before = rec;
    }
  }
  const int32_t first_record = t->blocks_.front().front();
  const int32_t last_record = t->blocks_.back().back();
  if (header.first != static_cast<uint32_t>(first_record) ||
      header.last != static_cast<uint32_t>(last_record)) {
    return Broken("first or last record is wrong");
  }
  t->FinishDirectory();
  *out = std::move(t);
  return Status::OK();
}

void IndexTree::DirAppend(int32_t record) {
  const size_t fill = kMaxBlock / 2;  // room for insertions before the first split
  if (blocks_.empty() || blocks_.back().size() == fill) {
    blocks_.emplace_back();
    blocks_.back().reserve(fill);
  }
  blocks_.back().push_back(record);
}

void IndexTree::FinishDirectory() {
  // The last block holds only what it needs.
  if (!blocks_.empty()) blocks_.back().shrink_to_fit();
  fences_.assign(blocks_.size() * k_, '\0');
  for (size_t b = 0; b < blocks_.size(); ++b) SetFence(b);
  first_ = blocks_.empty() ? 0 : blocks_.front().front();
  last_ = blocks_.empty() ? 0 : blocks_.back().back();
  cursor_record_ = 0;
}

Status IndexTree::Build(File* file, uint8_t key_length, uint32_t records, std::string_view keys) {
  const size_t k = key_length;
  const size_t r = IndexRecordLength(key_length);
  const int32_t count = static_cast<int32_t>(records);
  auto key = [&](int32_t i) { return keys.data() + static_cast<size_t>(i) * k; };

  // Sorted pairs: record indexes (0-based) ordered by key, equal keys by record number.
  // The sort compares the first eight key bytes as one number held beside the record (most keys
  // differ there), and only the rest of the keys when those are equal.
  struct Entry {
    uint64_t head;  // the first eight key bytes, big-endian, zero past the key
    int32_t index;
  };
  const size_t head_bytes = std::min<size_t>(k, 8);
  std::vector<Entry> entries(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    uint64_t head = 0;
    std::memcpy(&head, key(i), head_bytes);
    entries[static_cast<size_t>(i)] = Entry{__builtin_bswap64(head), i};
  }
  auto before = [&](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (k > 8) {
      const int c = std::memcmp(key(a.index) + 8, key(b.index) + 8, k - 8);
      if (c != 0) return c < 0;
    }
    return a.index < b.index;
  };
  // Keys that rise with the record number (the IDs of a table appended in ID order) are in order
  // already; no two entries are equal, so the sorted order is the same either way.
  if (!std::is_sorted(entries.begin(), entries.end(), before)) {
    std::sort(entries.begin(), entries.end(), before);
  }
  std::vector<int32_t> order(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) order[i] = entries[static_cast<size_t>(i)].index;
  std::vector<Entry>().swap(entries);
  // run_start[i]: the first position of the run of equal keys that position i belongs to.
  std::vector<int32_t> run_start(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    run_start[i] =
        (i > 0 && std::memcmp(key(order[i - 1]), key(order[i]), k) == 0) ? run_start[i - 1] : i;
  }

  // The balanced build, Build(lo, hi, node, parent), with an explicit stack so that a long run
  // of equal keys (which becomes a right chain) needs no deep recursion.
  struct Frame {
    int32_t lo, hi, node, parent;
  };
  struct Links {
    int32_t pair = -1, right = 0, left = 0, parent = 0;
  };
  std::vector<Links> links(static_cast<size_t>(std::max(count, 1)) + 1);
  std::vector<Frame> stack;
  int32_t counter = 1;
  if (count > 0) stack.push_back({0, count - 1, 1, 0});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    int32_t m = f.lo + (f.hi - f.lo) / 2;
    m = std::max(f.lo, run_start[m]);
    Links& l = links[f.node];
    l.pair = m;
    l.parent = f.parent;
    l.left = f.lo <= m - 1 ? ++counter : 0;
    l.right = m + 1 <= f.hi ? ++counter : 0;
    // Right pushed first so that the whole left subtree is numbered before the right one.
    if (l.right != 0) stack.push_back({m + 1, f.hi, l.right, f.node});
    if (l.left != 0) stack.push_back({f.lo, m - 1, l.left, f.node});
  }

  IndexHeader header;
  header.key_length = key_length;
  header.covered = records;
  if (count > 0) {
    header.first = static_cast<uint32_t>(order.front()) + 1;
    header.last = static_cast<uint32_t>(order.back()) + 1;
  }
  const std::string zero_key(k, '\0');
  std::string chunk;
  chunk.reserve(kChunkBytes + r);
  uint64_t offset = 0;
  chunk.resize(r);
  EncodeIndexHeader(header, chunk.data());
  const int32_t nodes = std::max(count, 1);
  for (int32_t n = 1; n <= nodes; ++n) {
    IndexNode node;
    node.own = static_cast<uint32_t>(n);
    node.key_length = key_length;
    const char* node_key = zero_key.data();
    if (count > 0) {
      const Links& l = links[n];
      int32_t rec = order[l.pair];
      node.record = static_cast<uint32_t>(rec) + 1;
      node.right = static_cast<uint32_t>(l.right);
      node.left = static_cast<uint32_t>(l.left);
      node.parent = static_cast<uint32_t>(l.parent);
      node_key = key(rec);
    }
    size_t at = chunk.size();
    chunk.resize(at + r);
    EncodeIndexNode(node, node_key, chunk.data() + at);
    if (chunk.size() >= kChunkBytes) {
      Status s = file->Write(offset, chunk);
      if (!s.ok()) return s;
      offset += chunk.size();
      chunk.clear();
    }
  }
  if (!chunk.empty()) {
    Status s = file->Write(offset, chunk);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

// Accepts any number, including 0, negative ones and those past the arrays.
bool IndexTree::Holds(int32_t record) const {
  return record > 0 && static_cast<size_t>(record) < node_of_.size() && node_of_[record] != 0;
}

// The view points into keys_ and does not survive a GrowTo that enlarges it. The record number is
// not checked.
std::string_view IndexTree::KeyOf(int32_t record) const { return {KeyPtr(record), k_}; }

// Compares only as many bytes as both sides have, so a short key acts as a prefix: stored "SMITH"
// against "SM" gives 0, and an empty key matches every record. memcmp compares unsigned bytes,
// which the complemented keys of a descending index depend on.
int IndexTree::Compare(int32_t record, std::string_view key) const {
  return std::memcmp(KeyPtr(record), key.data(), std::min(key.size(), size_t{k_}));
}

bool IndexTree::KeyBeginsWith(int32_t record, std::string_view prefix) const {
  return Compare(record, prefix) == 0;
}

// Gives the first record in key order whose key is at or above the prefix, or 0 when there is
// none. The found key need not begin with the prefix; KeyBeginsWith tells.
int32_t IndexTree::LowerBound(std::string_view prefix) const {
  return DirAt(DirLowerBound(prefix));
}

void IndexTree::GrowTo(int32_t record) {
  size_t need = static_cast<size_t>(record) + 1;
  if (node_of_.size() >= need) return;
  size_t cap = std::max(need, node_of_.size() + node_of_.size() / 2);
  keys_.resize(cap * k_, '\0');
  node_of_.resize(cap, 0);
}

Status IndexTree::Reset(int32_t record, std::string_view key) {
  for (size_t i = 1; i < node_of_.size(); ++i) node_of_[i] = 0;
  blocks_.clear();
  fences_.clear();
  cursor_record_ = 0;
  free_node_ = 0;
  if (nodes_.size() < 2) nodes_.resize(2);
  first_ = last_ = 0;
  return Insert(record, key);
}

Status IndexTree::Insert(int32_t record, std::string_view key) {
  GrowTo(record);
  if (node_of_[record] != 0) return Status::Corruption("record already in the index", 254);
  std::memcpy(keys_.data() + static_cast<size_t>(record) * k_, key.data(), k_);
  header_changed_ = true;

  if (first_ == 0) {
    // The empty tree: the placeholder root takes the record.
    if (nodes_.size() < 2) nodes_.resize(2);
    nodes_[1] = Node{record, 0, 0, 0};
    if (free_node_ == 1) free_node_ = 0;
    node_of_[record] = 1;
    first_ = last_ = record;
    blocks_.assign(1, std::vector<int32_t>{record});
    cursor_record_ = 0;
    fences_.assign(KeyPtr(record), k_);
    MarkDirty(1);
    return FlushDirty();
  }

  Pos pos = DirUpperBound(key);
  int32_t q = DirAt(pos);      // the first key greater than the new one, 0 when none
  int32_t p = DirBefore(pos);  // the last key not greater, 0 when none
  int32_t parent = 0;
  bool right_side = false;
  if (p != 0 && nodes_[node_of_[p]].right == 0) {
    parent = node_of_[p];
    right_side = true;
  } else if (q != 0 && nodes_[node_of_[q]].left == 0) {
    parent = node_of_[q];
  } else {
    return Status::Corruption("no free slot between neighbouring keys", 254);
  }

  int32_t n = free_node_;
  free_node_ = 0;
  if (n == 0) {
    n = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[n] = Node{record, 0, 0, parent};
  if (right_side) {
    nodes_[parent].right = n;
  } else {
    nodes_[parent].left = n;
  }
  node_of_[record] = n;
  if (p == 0) first_ = record;
  if (q == 0) last_ = record;
  DirInsert(pos, record);
  MarkDirty(n);
  MarkDirty(parent);
  return FlushDirty();
}

Status IndexTree::Remove(int32_t record) {
  if (!Holds(record)) return DeleteFailed(1);
  const int32_t x = node_of_[record];
  const Pos at = DirFind(record);
  if (at.block == blocks_.size()) return DeleteFailed(2);
  const int32_t p = DirBefore(at);
  const int32_t q = DirAfter(at);
  DirEraseAt(at);
  header_changed_ = true;
  if (record == first_) first_ = q;
  if (record == last_) last_ = p;

  int32_t freed = 0;
  Node& xn = nodes_[x];
  if (xn.left != 0 && xn.right != 0) {
    // Two children: the in-order successor (the leftmost node of the right subtree) moves its
    // record into x and leaves its own place to its right child.
    const int32_t s = node_of_[q];
    if (nodes_[s].left != 0) return DeleteFailed(3);
    const int32_t c = nodes_[s].right;
    const int32_t sp = nodes_[s].parent;
    if (nodes_[sp].left == s) {
      nodes_[sp].left = c;
    } else if (nodes_[sp].right == s) {
      nodes_[sp].right = c;
    } else {
      return DeleteFailed(4);
    }
    if (c != 0) nodes_[c].parent = sp;
    xn.record = q;
    node_of_[q] = x;
    MarkDirty(x);
    MarkDirty(sp);
    MarkDirty(c);
    freed = s;
  } else {
    const int32_t c = xn.left != 0 ? xn.left : xn.right;
    if (x == 1) {
      // Node 1 stays the root: the child's contents move up into it.
      if (c == 0) {
        xn = Node{};  // the last key: the placeholder root
      } else {
        Node child = nodes_[c];
        xn.record = child.record;
        xn.left = child.left;
        xn.right = child.right;
        node_of_[child.record] = 1;
        if (child.left != 0) {
          nodes_[child.left].parent = 1;
          MarkDirty(child.left);
        }
        if (child.right != 0) {
          nodes_[child.right].parent = 1;
          MarkDirty(child.right);
        }
        freed = c;
      }
      MarkDirty(1);
    } else {
      const int32_t xp = xn.parent;
      if (nodes_[xp].left == x) {
        nodes_[xp].left = c;
      } else if (nodes_[xp].right == x) {
        nodes_[xp].right = c;
      } else {
        return DeleteFailed(5);
      }
      if (c != 0) nodes_[c].parent = xp;
      MarkDirty(xp);
      MarkDirty(c);
      freed = x;
    }
  }
  node_of_[record] = 0;
  free_node_ = freed;
  return FlushDirty();
}

void IndexTree::EncodeNodeAt(int32_t n, char* out) const {
  const Node& node = nodes_[n];
  IndexNode d;
  d.record = static_cast<uint32_t>(node.record);
  d.own = static_cast<uint32_t>(n);
  d.right = static_cast<uint32_t>(node.right);
  d.left = static_cast<uint32_t>(node.left);
  d.parent = static_cast<uint32_t>(node.parent);
  d.key_length = k_;
  EncodeIndexNode(d, KeyPtr(node.record), out);
}

Status IndexTree::FlushDirty() {
  if (deferring_ != nullptr && deferring_()) {
    // The nodes changed are kept; their records are made when they go to the file, from the tree
    // as it is then, which gives the bytes the last of their writes now would have.
    pending_nodes_.insert(pending_nodes_.end(), dirty_.begin(), dirty_.end());
    dirty_.clear();
    return pending_nodes_.size() * r_ >= kGatherBound ? WritePending() : Status::OK();
  }
  Status s = WritePending();
  if (s.ok()) s = WriteNodes(&dirty_);
  dirty_.clear();
  return s;
}

Status IndexTree::WriteNodes(std::vector<int32_t>* nodes) {
  std::sort(nodes->begin(), nodes->end());
  nodes->erase(std::unique(nodes->begin(), nodes->end()), nodes->end());
  const std::vector<int32_t>& n = *nodes;
  Status s;
  std::string buf;
  size_t i = 0;
  while (i < n.size() && s.ok()) {
    // One write per run of consecutive node numbers (an appended key and its parent are often
    // neighbours in the file).
    size_t j = i;
    while (j + 1 < n.size() && n[j + 1] == n[j] + 1) ++j;
    buf.resize((j - i + 1) * r_);
    for (size_t m = i; m <= j; ++m) EncodeNodeAt(n[m], buf.data() + (m - i) * r_);
    s = file_->Write(static_cast<uint64_t>(n[i]) * r_, buf);
    i = j + 1;
  }
  return s;
}

Status IndexTree::WritePending() {
  if (pending_nodes_.empty()) return Status::OK();
  std::vector<int32_t>& n = pending_nodes_;
  std::sort(n.begin(), n.end());
  n.erase(std::unique(n.begin(), n.end()), n.end());
  // The records of the kept nodes, made from the tree as it is now, in node order; each run of
  // consecutive nodes is a piece, and pieces close together are written as one span (the many
  // scattered nodes of a run of replaces).
  std::string bytes(n.size() * r_, '\0');
  std::vector<FilePiece> pieces;
  size_t i = 0;
  while (i < n.size()) {
    size_t j = i;
    while (j + 1 < n.size() && n[j + 1] == n[j] + 1) ++j;
    for (size_t m = i; m <= j; ++m) EncodeNodeAt(n[m], bytes.data() + m * r_);
    pieces.push_back(FilePiece{static_cast<uint64_t>(n[i]) * r_,
                               std::string_view(bytes).substr(i * r_, (j - i + 1) * r_)});
    i = j + 1;
  }
  pending_nodes_.clear();
  return WriteJoined(file_.get(), pieces);
}

Status IndexTree::WriteHeader(bool stale) {
  // The nodes go to the file before the header that describes them.
  Status pending = WritePending();
  if (!pending.ok()) return pending;
  IndexHeader h;
  h.first = static_cast<uint32_t>(first_);
  h.last = static_cast<uint32_t>(last_);
  h.key_length = k_;
  h.covered = stale ? kStaleCount : covered_;
  std::string buf(r_, '\0');
  EncodeIndexHeader(h, buf.data());
  Status s = file_->Write(0, buf);
  if (s.ok()) header_changed_ = false;
  return s;
}

Status IndexTree::Sync() {
  Status s = WritePending();
  return s.ok() ? file_->Sync() : s;
}

// --- The directory ---

int32_t IndexTree::DirAt(Pos pos) const {
  return pos.block < blocks_.size() ? blocks_[pos.block][pos.offset] : 0;
}

IndexTree::Pos IndexTree::DirUpperBound(std::string_view key) const {
  // The first block whose last key is greater than key, then the first such key in it.
  size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (CompareFence(mid, key) > 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  if (lo == blocks_.size()) return DirEnd();
  return Pos{lo,
             PartitionInBlock(blocks_[lo], [&](int32_t rec) { return Compare(rec, key) <= 0; })};
}

// Stops at the first of several equal keys even when they spread over blocks, because the first
// block whose fence reaches the prefix is chosen.
IndexTree::Pos IndexTree::DirLowerBound(std::string_view prefix) const {
  size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (CompareFence(mid, prefix) >= 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  if (lo == blocks_.size()) return DirEnd();
  return Pos{lo,
             PartitionInBlock(blocks_[lo], [&](int32_t rec) { return Compare(rec, prefix) < 0; })};
}

void IndexTree::DirInsert(Pos pos, int32_t record) {
  cursor_record_ = 0;
  if (blocks_.empty()) {
    blocks_.emplace_back(1, record);
    fences_.assign(KeyPtr(record), k_);
    return;
  }
  if (pos.block == blocks_.size()) pos = Pos{blocks_.size() - 1, blocks_.back().size()};
  std::vector<int32_t>& b = blocks_[pos.block];
  const bool at_end = pos.offset == b.size();
  b.insert(b.begin() + static_cast<ptrdiff_t>(pos.offset), record);
  if (at_end) SetFence(pos.block);
  if (b.size() > kMaxBlock) {
    std::vector<int32_t> upper(b.begin() + static_cast<ptrdiff_t>(b.size() / 2), b.end());
    b.resize(b.size() / 2);
    blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(pos.block) + 1, std::move(upper));
    fences_.insert((pos.block + 1) * k_, k_, '\0');
    SetFence(pos.block);
    SetFence(pos.block + 1);
  }
}

IndexTree::Pos IndexTree::DirFind(int32_t record) const {
  Pos pos = DirLowerBound(KeyOf(record));
  // Among equal keys, step forward to the record's own entry.
  while (pos.block < blocks_.size()) {
    const std::vector<int32_t>& b = blocks_[pos.block];
    for (; pos.offset < b.size(); ++pos.offset) {
      const int32_t rec = b[pos.offset];
      if (rec == record) return pos;
      if (Compare(rec, KeyOf(record)) != 0) return DirEnd();
    }
    ++pos.block;
    pos.offset = 0;
  }
  return DirEnd();
}

int32_t IndexTree::DirBefore(Pos pos) const {
  if (pos.block < blocks_.size() && pos.offset > 0) return blocks_[pos.block][pos.offset - 1];
  if (pos.block == 0) return 0;
  return blocks_[std::min(pos.block, blocks_.size()) - 1].back();
}

void IndexTree::DirEraseAt(Pos pos) {
  cursor_record_ = 0;
  std::vector<int32_t>& b = blocks_[pos.block];
  b.erase(b.begin() + static_cast<ptrdiff_t>(pos.offset));
  if (b.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(pos.block));
    fences_.erase(pos.block * k_, k_);
  } else if (pos.offset == b.size()) {
    SetFence(pos.block);
  }
}

int32_t IndexTree::DirAfter(Pos pos) const {
  if (pos.block >= blocks_.size()) return 0;
  if (pos.offset + 1 < blocks_[pos.block].size()) return blocks_[pos.block][pos.offset + 1];
  return pos.block + 1 < blocks_.size() ? blocks_[pos.block + 1].front() : 0;
}

int32_t IndexTree::Prev(int32_t record) const { return DirBefore(DirFind(record)); }

int32_t IndexTree::Next(int32_t record) const {
  // A walk forward finds each record where the last step left the cursor.
  Pos pos = cursor_record_ != 0 && cursor_record_ == record ? cursor_ : DirFind(record);
  if (pos.block >= blocks_.size()) return 0;
  if (++pos.offset == blocks_[pos.block].size()) {
    ++pos.block;
    pos.offset = 0;
  }
  const int32_t next = DirAt(pos);
  cursor_ = pos;
  cursor_record_ = next;
  return next;
}

}  // namespace diduv
