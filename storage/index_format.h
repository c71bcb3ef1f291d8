// The IND file format: the header record and the tree nodes of an index file, and their codec.
// An IND file is a sequence of fixed-size records of R = K + 21 bytes, where K (1 to 100) is the
// key length of the index; record n starts at byte n * R. Record 0 is the header, records 1 and
// up are the nodes of a binary search tree whose root is always node 1. All numbers are
// little-endian; record and node numbers are 32-bit.
//
// Header (record 0):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       2     signature, the bytes 0x31 0x54 (the 16-bit value 0x5431)
//   2       4     table record number of the first key in index order; 0 when empty
//   6       4     table record number of the last key in index order; 0 when empty
//   10      1     key length K
//   11      2     unused, zero
//   13      4     number of table records the index covers (the table's record count)
//   17      4     unused, zero
//   21      K     unused, written as zero bytes, never read
//
// Node (record n >= 1):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       4     table record number; 0 marks a placeholder node carrying no record
//   4       4     this node's own number n
//   8       4     right child: the subtree of keys greater than or equal to this key; 0 = none
//   12      4     left child: the subtree of keys strictly less than this key; 0 = none
//   16      4     parent node number; 0 for the root
//   20      1     key length byte, always K
//   21      K     key bytes, compared byte by byte as unsigned values
//
// The index of an empty table is the header and a placeholder root (record 0, own number 1, no
// links, K zero bytes of key).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace diduv {

inline constexpr uint16_t kIndexSignature = 0x5431;
inline constexpr int kIndexFixedPart = 21;  // R = K + kIndexFixedPart
inline constexpr int kMaxKeyLength = 100;
inline constexpr int kIndexHeaderPrologue = 21;  // the bytes of the header that are read

struct IndexHeader {
  uint16_t signature = kIndexSignature;
  uint32_t first = 0;
  uint32_t last = 0;
  uint8_t key_length = 0;
  uint32_t covered = 0;
};

struct IndexNode {
  uint32_t record = 0;
  uint32_t own = 0;
  uint32_t right = 0;
  uint32_t left = 0;
  uint32_t parent = 0;
  uint8_t key_length = 0;
};

namespace index_format {

inline void Put16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
inline void Put32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline uint16_t Get16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
inline uint32_t Get32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

}  // namespace index_format

inline size_t IndexRecordLength(uint8_t key_length) {
  return static_cast<size_t>(key_length) + kIndexFixedPart;
}

// Writes the header into out[0, R); the unused key part is zero.
inline void EncodeIndexHeader(const IndexHeader& h, char* out) {
  using namespace index_format;
  std::memset(out, 0, IndexRecordLength(h.key_length));
  Put16(out + 0, h.signature);
  Put32(out + 2, h.first);
  Put32(out + 6, h.last);
  out[10] = static_cast<char>(h.key_length);
  Put32(out + 13, h.covered);
}

// Reads the header from the first kIndexHeaderPrologue bytes of in. The values are not checked.
inline IndexHeader DecodeIndexHeader(const char* in) {
  using namespace index_format;
  IndexHeader h;
  h.signature = Get16(in + 0);
  h.first = Get32(in + 2);
  h.last = Get32(in + 6);
  h.key_length = static_cast<uint8_t>(in[10]);
  h.covered = Get32(in + 13);
  return h;
}

// Writes a node with its key (key_length bytes at key) into out[0, R).
inline void EncodeIndexNode(const IndexNode& n, const char* key, char* out) {
  using namespace index_format;
  Put32(out + 0, n.record);
  Put32(out + 4, n.own);
  Put32(out + 8, n.right);
  Put32(out + 12, n.left);
  Put32(out + 16, n.parent);
  out[20] = static_cast<char>(n.key_length);
  std::memcpy(out + kIndexFixedPart, key, n.key_length);
}

// Reads the fixed part of a node; its key is the key length bytes at in + kIndexFixedPart.
inline IndexNode DecodeIndexNode(const char* in) {
  using namespace index_format;
  IndexNode n;
  n.record = Get32(in + 0);
  n.own = Get32(in + 4);
  n.right = Get32(in + 8);
  n.left = Get32(in + 12);
  n.parent = Get32(in + 16);
  n.key_length = static_cast<uint8_t>(in[20]);
  return n;
}

}  // namespace diduv
