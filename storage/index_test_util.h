// Test helpers for IND files: a decoder and a checker that read the bytes of an index file on
// their own, without the index layer's code, and say what is wrong with it; and a naive model of
// the insertion descent, to prove that the file comes out as the descent from the root makes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/index_format.h"

namespace diduv::testing {

struct IndImage {
  IndexHeader header;
  size_t record_length = 0;
  std::vector<IndexNode> nodes;   // index = node number; [0] unused
  std::vector<std::string> keys;  // the key bytes of each node
};

// Decodes every record of an IND file; false with *why when the file is too short.
inline bool DecodeInd(const std::string& bytes, IndImage* image, std::string* why) {
  if (bytes.size() < static_cast<size_t>(kIndexHeaderPrologue)) {
    *why = "file shorter than the header";
    return false;
  }
  image->header = DecodeIndexHeader(bytes.data());
  const size_t r = IndexRecordLength(image->header.key_length);
  image->record_length = r;
  const size_t count = bytes.size() / r;
  image->nodes.assign(count == 0 ? 1 : count, IndexNode{});
  image->keys.assign(count == 0 ? 1 : count, std::string());
  for (size_t n = 1; n < count; ++n) {
    image->nodes[n] = DecodeIndexNode(bytes.data() + n * r);
    image->keys[n] = bytes.substr(n * r + kIndexFixedPart, image->header.key_length);
  }
  return true;
}

// Checks an IND file against the keys the table's records must have (expected[r - 1] is the
// stored key of record r): signature, key length, covered count, own numbers, key length bytes,
// parent links, no cycle, every left subtree strictly below and every right subtree not below
// its ancestor, every record exactly once under its own key, header first and last. Returns ""
// when everything is right, else the first fault found; *in_order gets the records in tree
// order.
inline std::string CheckIndFile(const std::string& bytes, const std::vector<std::string>& expected,
                                std::vector<int32_t>* in_order = nullptr) {
  IndImage im;
  std::string why;
  if (!DecodeInd(bytes, &im, &why)) return why;
  const IndexHeader& h = im.header;
  if (h.signature != kIndexSignature) return "bad signature";
  if (h.key_length == 0 || h.key_length > kMaxKeyLength) return "bad key length";
  if (bytes.size() % im.record_length != 0) return "file size is not a whole number of records";
  if (h.covered != expected.size()) {
    return "covered " + std::to_string(h.covered) + ", table " + std::to_string(expected.size());
  }
  const size_t nodes = im.nodes.size() - 1;
  if (nodes < 1) return "no root";
  const uint8_t k = h.key_length;
  if (expected.empty()) {
    const IndexNode& root = im.nodes[1];
    if (root.record != 0 || root.left != 0 || root.right != 0 || root.parent != 0 ||
        root.own != 1 || im.keys[1] != std::string(k, '\0')) {
      return "empty table without the placeholder root";
    }
    if (h.first != 0 || h.last != 0) return "first/last of an empty index";
    if (in_order != nullptr) in_order->clear();
    return "";
  }
  // Depth-first with bounds: (node, lower bound inclusive, upper bound exclusive).
  struct Item {
    uint32_t node;
    const std::string* lo;
    const std::string* hi;
  };
  std::vector<uint8_t> seen(nodes + 1, 0);
  std::vector<Item> stack{{1, nullptr, nullptr}};
  if (im.nodes[1].parent != 0) return "root has a parent";
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    const uint32_t n = it.node;
    if (n == 0 || n > nodes) return "link outside the file: " + std::to_string(n);
    if (seen[n]) return "node reached twice: " + std::to_string(n);
    seen[n] = 1;
    const IndexNode& node = im.nodes[n];
    const std::string& key = im.keys[n];
    if (node.own != n) return "own number of node " + std::to_string(n);
    if (node.key_length != k) return "key length byte of node " + std::to_string(n);
    if (node.record < 1 || node.record > expected.size()) {
      return "record number " + std::to_string(node.record) + " in node " + std::to_string(n);
    }
    if (key != expected[node.record - 1]) {
      return "record " + std::to_string(node.record) + " has a stale key";
    }
    if (it.lo != nullptr && key < *it.lo) return "key below its bound in node " + std::to_string(n);
    if (it.hi != nullptr && !(key < *it.hi)) {
      return "left subtree not strictly below in node " + std::to_string(n);
    }
    for (uint32_t c : {node.left, node.right}) {
      if (c == 0) continue;
      if (c > nodes) return "link outside the file from node " + std::to_string(n);
      if (im.nodes[c].parent != n) return "parent link of node " + std::to_string(c);
    }
    if (node.right != 0) stack.push_back({node.right, &key, it.hi});
    if (node.left != 0) stack.push_back({node.left, it.lo, &key});
  }
  // In-order walk.
  std::vector<int32_t> order;
  std::vector<uint32_t> path;
  uint32_t n = 1;
  while (n != 0 || !path.empty()) {
    while (n != 0) {
      path.push_back(n);
      n = im.nodes[n].left;
    }
    n = path.back();
    path.pop_back();
    order.push_back(static_cast<int32_t>(im.nodes[n].record));
    n = im.nodes[n].right;
  }
  if (order.size() != expected.size()) {
    return "tree holds " + std::to_string(order.size()) + " keys, table has " +
           std::to_string(expected.size());
  }
  std::vector<uint8_t> carried(expected.size() + 1, 0);
  for (int32_t r : order) {
    if (carried[r]) return "record carried twice: " + std::to_string(r);
    carried[r] = 1;
  }
  if (h.first != static_cast<uint32_t>(order.front())) return "header first is wrong";
  if (h.last != static_cast<uint32_t>(order.back())) return "header last is wrong";
  if (in_order != nullptr) *in_order = order;
  return "";
}

// Where the described descent puts a new key: from the root, left when the key is less than the
// node's key, else right, until the child to follow is 0. Returns the last node and the side.
struct DescentEnd {
  uint32_t parent = 0;
  bool right = false;
};
inline DescentEnd Descend(const IndImage& im, const std::string& key) {
  DescentEnd end;
  uint32_t n = 1;
  size_t steps = 0;
  while (n != 0 && steps++ < im.nodes.size()) {
    end.parent = n;
    end.right = !(key < im.keys[n]);
    n = end.right ? im.nodes[n].right : im.nodes[n].left;
  }
  return end;
}

}  // namespace diduv::testing
