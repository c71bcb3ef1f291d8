// Tests of IndexTree on its own, over files of the in-memory file system: the exact layout of
// the bulk build, the checks made when a file is loaded, insertions that land exactly where the
// descent from the root ends, removals of every shape, and a long random run checked after every
// step by an independent reader of the file.
#include "storage/index_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "storage/index_test_util.h"
#include "testing/fault_file_system.h"

namespace diduv {
namespace {

using testing::CheckIndFile;
using testing::DecodeInd;
using testing::Descend;
using testing::IndImage;

constexpr char kPath[] = "/idx/TEST.IND";

class IndexTreeTest : public ::testing::Test {
 protected:
  // Writes the bulk-built index of keys (all of one length) and returns the file's bytes.
  std::string Build(const std::vector<std::string>& keys) {
    std::unique_ptr<File> file;
    EXPECT_TRUE(fs_.Open(kPath, OpenMode::kCreate, &file).ok());
    const uint8_t k = keys.empty() ? 3 : static_cast<uint8_t>(keys[0].size());
    std::string joined;
    for (const std::string& key : keys) joined += key;
    Status s = IndexTree::Build(file.get(), k, static_cast<uint32_t>(keys.size()), joined);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return fs_.Contents(kPath);
  }

  Status Load(const std::string& bytes, uint32_t records, std::unique_ptr<IndexTree>* tree,
              const std::string& path = kPath) {
    fs_.SetContents(path, bytes);
    std::unique_ptr<File> file;
    Status s = fs_.Open(path, OpenMode::kReadWrite, &file);
    if (!s.ok()) return s;
    IndexHeader header;
    s = IndexTree::ReadHeader(file.get(), &header);
    if (!s.ok()) return s;
    return IndexTree::Load(std::move(file), header, records, tree);
  }

  std::unique_ptr<IndexTree> BuildAndLoad(const std::vector<std::string>& keys) {
    std::unique_ptr<IndexTree> tree;
    Status s = Load(Build(keys), static_cast<uint32_t>(keys.size()), &tree);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return tree;
  }

  // The bytes of the file as the tree left them (header written first).
  std::string Bytes(IndexTree& tree) {
    EXPECT_TRUE(tree.WriteHeader().ok());
    return fs_.Contents(kPath);
  }

  // The records in index order by Next; Prev must walk the same order back (among equal keys
  // too), and the header's last must end it.
  std::vector<int32_t> InOrder(const IndexTree& tree) {
    std::vector<int32_t> out;
    for (int32_t r = tree.first(); r != 0 && out.size() < 100000; r = tree.Next(r)) {
      EXPECT_EQ(tree.Prev(r), out.empty() ? 0 : out.back()) << "record " << r;
      out.push_back(r);
    }
    EXPECT_EQ(tree.last(), out.empty() ? 0 : out.back());
    return out;
  }

  MemoryFileSystem fs_;
};

// One node as the test expects it: record, right, left, parent.
struct NodeWant {
  uint32_t record, right, left, parent;
};

TEST_F(IndexTreeTest, BulkBuildLayout) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // the key of record r at r - 1
    std::vector<NodeWant> nodes;    // node n at n - 1
    uint32_t first, last;
  } cases[] = {
      {"one record", {"AAA"}, {{1, 0, 0, 0}}, 1, 1},
      {"two records", {"BBB", "AAA"}, {{2, 2, 0, 0}, {1, 0, 0, 1}}, 2, 1},
      // Seven distinct keys given in reverse: a perfect tree, numbered parent first, left first.
      {"seven records",
       {"GGG", "FFF", "EEE", "DDD", "CCC", "BBB", "AAA"},
       {{4, 3, 2, 0},
        {6, 5, 4, 1},
        {2, 7, 6, 1},
        {7, 0, 0, 2},
        {5, 0, 0, 2},
        {3, 0, 0, 3},
        {1, 0, 0, 3}},
       7,
       1},
      // A run of equal keys is entered at its first member; the rest lie to its right.
      {"run of equal keys",
       {"AAA", "BBB", "BBB", "BBB", "CCC"},
       {{2, 3, 2, 0}, {1, 0, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 3}, {5, 0, 0, 4}},
       1,
       5},
      {"all keys equal", {"XXX", "XXX", "XXX"}, {{1, 2, 0, 0}, {2, 3, 0, 1}, {3, 0, 0, 2}}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = Build(c.keys);
    IndImage im;
    std::string why;
    ASSERT_TRUE(DecodeInd(bytes, &im, &why)) << why;
    EXPECT_EQ(im.header.signature, kIndexSignature);
    EXPECT_EQ(im.header.key_length, 3);
    EXPECT_EQ(im.header.covered, c.keys.size());
    EXPECT_EQ(im.header.first, c.first);
    EXPECT_EQ(im.header.last, c.last);
    EXPECT_EQ(bytes.size(), (c.nodes.size() + 1) * 24);
    ASSERT_EQ(im.nodes.size(), c.nodes.size() + 1);
    for (size_t n = 1; n < im.nodes.size(); ++n) {
      SCOPED_TRACE("node " + std::to_string(n));
      const NodeWant& w = c.nodes[n - 1];
      EXPECT_EQ(im.nodes[n].record, w.record);
      EXPECT_EQ(im.nodes[n].own, n);
      EXPECT_EQ(im.nodes[n].right, w.right);
      EXPECT_EQ(im.nodes[n].left, w.left);
      EXPECT_EQ(im.nodes[n].parent, w.parent);
      EXPECT_EQ(im.nodes[n].key_length, 3);
      EXPECT_EQ(im.keys[n], c.keys[w.record - 1]);
    }
    EXPECT_EQ(CheckIndFile(bytes, c.keys), "");
  }
}

TEST_F(IndexTreeTest, EmptyTableGetsThePlaceholderRoot) {
  std::string bytes = Build({});
  std::string want(48, '\0');
  want[0] = 0x31;
  want[1] = 0x54;
  want[10] = 3;
  want[24 + 4] = 1;   // own number
  want[24 + 20] = 3;  // key length byte
  EXPECT_EQ(bytes, want);
  std::unique_ptr<IndexTree> tree;
  ASSERT_TRUE(Load(bytes, 0, &tree).ok());
  EXPECT_TRUE(tree->empty());
  EXPECT_EQ(tree->LowerBound("A"), 0);
}

TEST_F(IndexTreeTest, LargeBuildIsBalancedAndSound) {
  std::vector<std::string> keys;
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) keys.push_back(std::to_string(10000 + rng() % 3000));
  std::string bytes = Build(keys);
  EXPECT_EQ(CheckIndFile(bytes, keys), "");
  IndImage im;
  std::string why;
  ASSERT_TRUE(DecodeInd(bytes, &im, &why));
  // Depth of every node: with duplicates a little over log2(5000), never a chain.
  std::vector<int> depth(im.nodes.size(), 0);
  int deepest = 0;
  for (size_t n = 2; n < im.nodes.size(); ++n) {
    depth[n] = depth[im.nodes[n].parent] + 1;  // parents are numbered before their children
    deepest = std::max(deepest, depth[n]);
  }
  EXPECT_LT(deepest, 24);
}

TEST_F(IndexTreeTest, LoadRefusesBrokenTrees) {
  // The seven-node tree of BulkBuildLayout: 1(4) -> 2(6) 3(2); 2 -> 4(7) 5(5); 3 -> 6(3) 7(1).
  const std::vector<std::string> keys = {"GGG", "FFF", "EEE", "DDD", "CCC", "BBB", "AAA"};
  const std::string good = Build(keys);
  auto put32 = [](std::string* b, size_t node, size_t field, uint32_t v) {
    index_format::Put32(b->data() + node * 24 + field, v);
  };
  struct Case {
    const char* name;
    std::function<void(std::string*)> damage;
    uint32_t records = 7;
  } cases[] = {
      {"own number wrong", [&](std::string* b) { put32(b, 5, 4, 9); }},
      {"key length byte wrong", [](std::string* b) { (*b)[3 * 24 + 20] = 2; }},
      {"parent link disagrees", [&](std::string* b) { put32(b, 4, 16, 3); }},
      {"child outside the file", [&](std::string* b) { put32(b, 4, 8, 99); }},
      {"child points back to the root", [&](std::string* b) { put32(b, 7, 8, 1); }},
      {"left child is its own ancestor", [&](std::string* b) { put32(b, 2, 12, 2); }},
      {"keys out of order", [](std::string* b) { b->replace(4 * 24 + 21, 3, "ZZZ"); }},
      {"equal key in a left subtree", [](std::string* b) { b->replace(4 * 24 + 21, 3, "FFF"); }},
      {"record carried twice", [&](std::string* b) { put32(b, 6, 0, 7); }},
      {"record beyond the table", [&](std::string* b) { put32(b, 6, 0, 8); }},
      {"placeholder inside the tree", [&](std::string* b) { put32(b, 6, 0, 0); }},
      {"a record not in the tree", [&](std::string* b) { put32(b, 3, 8, 0); }},
      {"header first wrong", [&](std::string* b) { put32(b, 0, 2, 3); }},
      {"header last wrong", [&](std::string* b) { put32(b, 0, 6, 3); }},
      {"root has a parent", [&](std::string* b) { put32(b, 1, 16, 2); }},
      {"file cut inside the tree", [](std::string* b) { b->resize(4 * 24); }},
      {"empty table but a key", [](std::string*) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(&bytes);
    std::unique_ptr<IndexTree> tree;
    Status s = Load(bytes, c.records, &tree);
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
    EXPECT_EQ(s.code(), 222);
    EXPECT_EQ(tree, nullptr);
  }
  // Unreachable nodes (freed and never reused) and a torn last record are no fault.
  std::string bytes = good + std::string(24, '\x7f') + std::string(10, '\x01');
  std::unique_ptr<IndexTree> tree;
  EXPECT_TRUE(Load(bytes, 7, &tree).ok());

  // A freed node before the one the tree reaches, still naming the same record with another key:
  // the key is the reached node's. Node 7 (record 1, GGG) moves to a new node 8; node 7 stays
  // behind unreachable, its key changed.
  bytes = good + good.substr(7 * 24, 24);
  put32(&bytes, 8, 4, 8);
  put32(&bytes, 3, 8, 8);  // node 3's right child
  bytes.replace(7 * 24 + 21, 3, "ZZZ");
  ASSERT_TRUE(Load(bytes, 7, &tree).ok());
  EXPECT_EQ(tree->KeyOf(1), "GGG");
  EXPECT_EQ(InOrder(*tree), (std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(IndexTreeTest, LowerBoundFindsTheFirstKeyWithThePrefix) {
  std::unique_ptr<IndexTree> tree =
      BuildAndLoad({"ABC", "ABD", "ABD", "BBB", "ABD", "AAA", "CCA", "CCB"});
  struct Case {
    const char* prefix;
    int32_t want;  // record; 0 when none is not less
    bool begins;
  } cases[] = {
      {"ABD", 2, true},   // first of three equal keys in index order (records 2, 3, 5)
      {"AB", 1, true},    // ABC before ABD
      {"A", 6, true},     // AAA
      {"ABE", 4, false},  // absent: positioned at the next greater key
      {"CC", 7, true},   {"CCC", 0, false},  // beyond the last key
      {"0", 6, false},                       // before the first key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    int32_t r = tree->LowerBound(c.prefix);
    EXPECT_EQ(r, c.want);
    if (r != 0) {
      EXPECT_EQ(tree->KeyBeginsWith(r, c.prefix), c.begins);
    }
  }
  EXPECT_EQ(InOrder(*tree), (std::vector<int32_t>{6, 1, 2, 3, 5, 4, 7, 8}));
}

// Removal of each shape of node, then the freed node number taken by the next key.
TEST_F(IndexTreeTest, RemoveEveryShapeAndReuseTheNode) {
  // 1(DDD) -> 2(BBB) 3(FFF); 2 -> 4(AAA) 5(CCC); 3 -> 6(EEE) 7(GGG). Records in key order 1..7.
  const std::vector<std::string> base = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};
  struct Case {
    const char* name;
    int32_t remove;       // record
    std::string new_key;  // given back to the same record afterwards
    uint32_t freed_node;  // the node the new key must land in
  } cases[] = {
      {"leaf", 1, "HHH", 4},
      {"inner node with two children", 2, "AAB", 5},  // its successor CCC moves up into node 2
      {"root with two children", 4, "ZZZ", 6},        // EEE moves up into node 1
      {"first key", 1, "CCD", 4},
      {"last key", 7, "0AA", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IndexTree> tree = BuildAndLoad(base);
    std::vector<std::string> keys = base;
    ASSERT_TRUE(tree->Remove(c.remove).ok());
    EXPECT_FALSE(tree->Holds(c.remove));
    ASSERT_TRUE(tree->Insert(c.remove, c.new_key).ok());
    keys[c.remove - 1] = c.new_key;
    std::string bytes = Bytes(*tree);
    EXPECT_EQ(bytes.size(), 8u * 24) << "the freed node is reused, the file does not grow";
    EXPECT_EQ(CheckIndFile(bytes, keys), "");
    IndImage im;
    std::string why;
    ASSERT_TRUE(DecodeInd(bytes, &im, &why));
    EXPECT_EQ(im.nodes[c.freed_node].record, static_cast<uint32_t>(c.remove));
  }
}

TEST_F(IndexTreeTest, RemovalKeepsNodeOneTheRoot) {
  // Keys appended in order under a one-node tree: a right chain 1 -> 2 -> 3.
  std::unique_ptr<IndexTree> tree = BuildAndLoad({"AAA"});
  ASSERT_TRUE(tree->Insert(2, "BBB").ok());
  ASSERT_TRUE(tree->Insert(3, "CCC").ok());
  tree->set_covered(3);
  // The root has one child: its contents move up into node 1.
  ASSERT_TRUE(tree->Remove(1).ok());
  std::string bytes = Bytes(*tree);
  IndImage im;
  std::string why;
  ASSERT_TRUE(DecodeInd(bytes, &im, &why));
  EXPECT_EQ(im.nodes[1].record, 2u);
  EXPECT_EQ(im.nodes[1].right, 3u);
  EXPECT_EQ(im.nodes[3].parent, 1u);
  EXPECT_EQ(tree->first(), 2);
  // Down to the last key, and then none: the placeholder root and an empty header.
  ASSERT_TRUE(tree->Remove(3).ok());
  ASSERT_TRUE(tree->Remove(2).ok());
  EXPECT_TRUE(tree->empty());
  EXPECT_EQ(tree->last(), 0);
  ASSERT_TRUE(tree->Insert(2, "QQQ").ok());
  bytes = Bytes(*tree);
  ASSERT_TRUE(DecodeInd(bytes, &im, &why));
  EXPECT_EQ(im.nodes[1].record, 2u);
  EXPECT_EQ(im.nodes[1].right + im.nodes[1].left, 0u);
  EXPECT_EQ(tree->first(), 2);
  EXPECT_EQ(tree->last(), 2);
}

TEST_F(IndexTreeTest, RemoveOfAKeyNotHeldIsAnInternalError) {
  std::unique_ptr<IndexTree> tree = BuildAndLoad({"AAA", "BBB"});
  Status s = tree->Remove(5);
  EXPECT_EQ(s.code(), 254);
  EXPECT_EQ(s.message(), "Error deleting node:  L:1 ");
}

// Many insertions (in order, in reverse, at random, with many equal keys) and replacements, each
// checked against the descent from the root on the file as it was, and the whole file checked
// after every step.
TEST_F(IndexTreeTest, RandomRunMatchesTheDescentAndStaysSound) {
  std::mt19937 rng(20240601);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back(std::to_string(100 + rng() % 50));
    std::unique_ptr<IndexTree> tree = BuildAndLoad(keys);
    uint32_t next_record = static_cast<uint32_t>(keys.size()) + 1;
    for (int step = 0; step < 400; ++step) {
      // Round 0: always the greatest key; round 1: mostly the least; then at random.
      int value = round == 0   ? 200 + step
                  : round == 1 ? 99 - step % 90
                               : 100 + static_cast<int>(rng() % (round == 2 ? 20 : 300));
      char text[12];  // room for any int, so the compiler sees no truncation
      std::snprintf(text, sizeof text, "%03d", value);
      std::string key = text;
      std::string before = Bytes(*tree);
      IndImage im;
      std::string why;
      ASSERT_TRUE(DecodeInd(before, &im, &why));
      int32_t record;
      bool replace = !keys.empty() && rng() % 3 == 0;
      size_t want_node;
      if (replace) {
        record = static_cast<int32_t>(1 + rng() % keys.size());
        ASSERT_TRUE(tree->Remove(record).ok());
        keys[record - 1] = key;
        // The descent is made on the tree without the removed key.
        ASSERT_TRUE(DecodeInd(Bytes(*tree), &im, &why));
        want_node = 0;  // the freed node, whichever it is
      } else {
        record = static_cast<int32_t>(next_record++);
        keys.push_back(key);
        want_node = im.nodes.size();
      }
      testing::DescentEnd end = Descend(im, key);
      ASSERT_TRUE(tree->Insert(record, key).ok());
      if (!replace) tree->set_covered(tree->covered() + 1);
      std::string after = Bytes(*tree);
      ASSERT_EQ(CheckIndFile(after, keys), "") << "step " << step;
      IndImage now;
      ASSERT_TRUE(DecodeInd(after, &now, &why));
      uint32_t child = end.right ? now.nodes[end.parent].right : now.nodes[end.parent].left;
      ASSERT_NE(child, 0u);
      EXPECT_EQ(now.nodes[child].record, static_cast<uint32_t>(record)) << "step " << step;
      if (want_node != 0) {
        EXPECT_EQ(child, want_node);
      }
      if (replace) {
        EXPECT_EQ(after.size(), before.size()) << "a replacement reuses its node";
      }
      // The tree's own order agrees with the file's.
      std::vector<int32_t> file_order;
      ASSERT_EQ(CheckIndFile(after, keys, &file_order), "");
      ASSERT_EQ(InOrder(*tree), file_order);
    }
    // And the file loads back as it is.
    std::unique_ptr<IndexTree> again;
    Status s = Load(Bytes(*tree), static_cast<uint32_t>(keys.size()), &again);
    EXPECT_TRUE(s.ok()) << s.ToString();
  }
}

TEST_F(IndexTreeTest, DeferredNodesReachTheFileAsWrittenAtOnce) {
  // Kept node records are written at Sync, runs close together joined into spans with the nodes
  // between read from the file, the others alone: the file must get the bytes that writing each
  // change at once gives. Keys of 11 bytes make 32-byte nodes, so that gaps of 4 096 bytes and
  // more (128 nodes) are on both sides of the join.
  const struct {
    const char* name;
    int renames;  // spread over 3 000 records
    int appends;
  } cases[] = {{"few, far apart", 6, 0},
               {"many, close together", 1500, 0},
               {"with nodes added past the end", 40, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(5);
    std::vector<std::string> keys;
    char text[16];
    for (int i = 0; i < 3000; ++i) {
      std::snprintf(text, sizeof text, "K%010u", static_cast<unsigned>(rng() % 100000));
      keys.push_back(text);
    }
    const std::string built = Build(keys);
    std::string files[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
      const std::string path = deferred ? "/idx/DEFER.IND" : "/idx/ATONCE.IND";
      std::unique_ptr<IndexTree> tree;
      ASSERT_TRUE(Load(built, 3000, &tree, path).ok());
      if (deferred) tree->set_deferring(+[] { return true; });
      std::mt19937 ops(9);
      for (int i = 0; i < c.renames; ++i) {
        const int32_t record = static_cast<int32_t>(1 + ops() % 3000);
        std::snprintf(text, sizeof text, "K%010u", static_cast<unsigned>(ops() % 100000));
        ASSERT_TRUE(tree->Remove(record).ok());
        ASSERT_TRUE(tree->Insert(record, text).ok());
      }
      for (int i = 0; i < c.appends; ++i) {
        std::snprintf(text, sizeof text, "K%010u", static_cast<unsigned>(ops() % 100000));
        ASSERT_TRUE(tree->Insert(3001 + i, text).ok());
        tree->set_covered(tree->covered() + 1);
      }
      ASSERT_TRUE(tree->WriteHeader().ok());
      ASSERT_TRUE(tree->Sync().ok());
      files[deferred] = fs_.Contents(path);
    }
    EXPECT_TRUE(files[0] == files[1]) << "the deferred file differs";
  }
}

TEST_F(IndexTreeTest, KeysAppendedInOrderStayCheapToFind) {
  // 20000 ascending keys under a one-node tree make a chain of 20000 nodes in the file; the
  // search must not walk it (this would take seconds if it did, 20000 times over).
  std::unique_ptr<IndexTree> tree = BuildAndLoad({"00000"});
  char key[12];  // room for any int; the keys written are five digits
  for (int i = 2; i <= 20000; ++i) {
    std::snprintf(key, sizeof key, "%05d", i);
    ASSERT_TRUE(tree->Insert(i, key).ok());
    tree->set_covered(tree->covered() + 1);
  }
  for (int i = 1; i <= 20000; i += 7) {
    std::snprintf(key, sizeof key, "%05d", i == 1 ? 0 : i);
    ASSERT_EQ(tree->LowerBound(key), i);
  }
  std::vector<std::string> keys;
  for (int i = 1; i <= 20000; ++i) {
    std::snprintf(key, sizeof key, "%05d", i == 1 ? 0 : i);
    keys.push_back(key);
  }
  EXPECT_EQ(CheckIndFile(Bytes(*tree), keys), "");
}

TEST_F(IndexTreeTest, WriteFailureIsReported) {
  FaultFileSystem faulty(&fs_);
  std::string bytes = Build({"AAA", "BBB"});
  std::unique_ptr<File> file;
  ASSERT_TRUE(faulty.Open(kPath, OpenMode::kReadWrite, &file).ok());
  IndexHeader header;
  ASSERT_TRUE(IndexTree::ReadHeader(file.get(), &header).ok());
  std::unique_ptr<IndexTree> tree;
  ASSERT_TRUE(IndexTree::Load(std::move(file), header, 2, &tree).ok());
  faulty.FailWrite(1, FaultFileSystem::Persistence::kPersistent);
  Status s = tree->Insert(3, "CCC");
  EXPECT_FALSE(s.ok());
  EXPECT_FALSE(s.IsCorruption());
}

}  // namespace
}  // namespace diduv
