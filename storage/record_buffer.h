// Record buffers: the program's typed view of one table record. Each table of the program has a
// named buffer type (RecipeRecord, LogRecord, ...) whose members are named after the fields and
// listed in field order by Members(). The engine converts raw DBF records into a buffer and back
// through that list, and computes from it the buffer size that USE checks against the table's
// layout:
//
//   member                         size counted
//   leading deleted flag           1
//   C field of width n (Text<n>)   n + 1   length-prefixed text of at most n characters
//   D field (DateText)             11      date text of at most 10 characters
//   N/F field with decimals        6       real (double here)
//   N/F field without decimals     4       signed 32-bit integer
//   L field                        1       boolean
//   M field (MemoBlock)            4       starting block number, 0 for no memo
//
// Texts are bytes of code page 437, as the tables store them.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

using MemoBlock = int32_t;

// A text member: at most capacity() characters; assigning a longer text keeps its first
// capacity() characters.
class FieldText {
 public:
  explicit FieldText(uint8_t capacity) : capacity_(capacity) {}
  FieldText(const FieldText&) = default;
  FieldText& operator=(const FieldText& other) {
    value_.assign(other.value_, 0, capacity_);
    return *this;
  }
  FieldText& operator=(std::string_view s) {
    s = s.substr(0, capacity_);
    if (s.size() == value_.size()) {
      // A field read into the member of the record before: the same length, no allocation.
      if (!s.empty()) std::memmove(value_.data(), s.data(), s.size());
    } else {
      value_.assign(s);
    }
    return *this;
  }
  FieldText& operator=(const std::string& s) { return *this = std::string_view(s); }
  FieldText& operator=(const char* s) { return *this = std::string_view(s); }

  const std::string& str() const { return value_; }
  operator std::string_view() const { return value_; }
  size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }
  uint8_t capacity() const { return capacity_; }

  friend bool operator==(const FieldText& a, std::string_view b) { return a.value_ == b; }

 private:
  std::string value_;
  uint8_t capacity_;
};

// The member of a C field of width N.
template <uint8_t N>
class Text : public FieldText {
 public:
  Text() : FieldText(N) {}
  Text(const Text&) = default;
  Text& operator=(const Text& other) = default;
  using FieldText::operator=;
};

// The member of a D field: "MM/DD/CCYY" in the default country setting.
class DateText : public FieldText {
 public:
  DateText() : FieldText(10) {}
  DateText(const DateText&) = default;
  DateText& operator=(const DateText& other) = default;
  using FieldText::operator=;
};

enum class MemberKind : uint8_t { kText, kDate, kReal, kInteger, kLogical, kMemo };

// Typed access to one member of a buffer (what FieldAddress returns).
struct MemberRef {
  MemberKind kind;
  void* ptr;

  FieldText& text() const {
    assert(kind == MemberKind::kText || kind == MemberKind::kDate);
    return *static_cast<FieldText*>(ptr);
  }
  double& real() const {
    assert(kind == MemberKind::kReal);
    return *static_cast<double*>(ptr);
  }
  int32_t& integer() const {
    assert(kind == MemberKind::kInteger);
    return *static_cast<int32_t*>(ptr);
  }
  bool& logical() const {
    assert(kind == MemberKind::kLogical);
    return *static_cast<bool*>(ptr);
  }
  MemoBlock& memo() const {
    assert(kind == MemberKind::kMemo);
    return *static_cast<MemoBlock*>(ptr);
  }
  // The bytes this member counts for in the buffer size (table above).
  uint16_t size() const;
};

inline MemberRef Member(FieldText& t) { return {MemberKind::kText, &t}; }
inline MemberRef Member(DateText& d) { return {MemberKind::kDate, &d}; }
inline MemberRef Member(double& x) { return {MemberKind::kReal, &x}; }
inline MemberRef Member(int32_t& n) { return {MemberKind::kInteger, &n}; }
inline MemberRef Member(bool& b) { return {MemberKind::kLogical, &b}; }
inline MemberRef MemoMember(MemoBlock& m) { return {MemberKind::kMemo, &m}; }

// The base of every record buffer.
class RecordBuffer {
 public:
  RecordBuffer() = default;
  RecordBuffer(const RecordBuffer&) = default;
  RecordBuffer& operator=(const RecordBuffer&) = default;
  virtual ~RecordBuffer() = default;

  // The members in field order, pointing into this object.
  virtual std::vector<MemberRef> Members() = 0;

  // 1 + the sizes of the members: the size the program passes to USE.
  uint16_t size();

  // True when the record is marked deleted ("*").
  bool deleted = false;
};

inline uint16_t MemberRef::size() const {
  switch (kind) {
    case MemberKind::kText:
      return static_cast<uint16_t>(text().capacity() + 1);
    case MemberKind::kDate:
      return 11;
    case MemberKind::kReal:
      return 6;
    case MemberKind::kInteger:
      return 4;
    case MemberKind::kLogical:
      return 1;
    case MemberKind::kMemo:
      return 4;
  }
  return 0;
}

inline uint16_t RecordBuffer::size() {
  uint32_t total = 1;
  for (const MemberRef& m : Members()) total += m.size();
  return static_cast<uint16_t>(total);
}

}  // namespace diduv
