// The DBF file format: the header and field descriptors of dBase III tables (and the older dBase II
// layout, read and kept up to date but never created), and the conversion of each field's stored
// text to and from the typed members of a record buffer. Pure codecs over bytes and the file seam;
// the work areas that use them are in engine.cpp.
//
// DBF file, dBase III layout. All numbers little-endian.
//
//   OFFSET   SIZE   DESCRIPTION
//   0        1      version: 0x03, or 0x83 when the table has a memo field
//   1        3      date of last update: year - 1900, month, day
//   4        4      record count (unsigned)
//   8        2      header length = 32 x field count + 33
//   10       2      record length = 1 + the sum of the field lengths
//   12       20     zero
//   32       32n    field descriptors (below)
//   32+32n   1      0x0D, end of the descriptors
//   HL       RL*c   records: deletion flag (" " live, "*" deleted), then each field's text at its
//                   full length in descriptor order, no separators
//   HL+RL*c  1      0x1A end-of-file mark
//
// Field descriptor (32 bytes):
//
//   OFFSET   SIZE   DESCRIPTION
//   0        11     field name, upper-case, padded with zero bytes
//   11       1      type letter: C, D, F, L, M or N
//   12       4      zero
//   16       1      length
//   17       1      decimal count
//   18       14     zero
//
// dBase II layout (version byte with low three bits 2). All numbers little-endian.
//
//   OFFSET   SIZE   DESCRIPTION
//   0        1      version 0x02
//   1        2      record count
//   3        3      date of last update: month, day, year (two digits)
//   6        2      record length
//   8        16n    field entries: name 0-10, type 11, length 12, data address 13-14, decimals 15
//   8+16n    1      0x0D after the last entry
//   521      RL*c   records, as in dBase III
//
// Stored field texts:
//
//   TYPE   LENGTH   STORED TEXT
//   C      1..255   the text, padded with blanks on the right
//   D      8        CCYYMMDD, or 8 blanks for an empty date
//   N, F   1..255   the number right-aligned with exactly the field's decimals; "*" over the whole
//                   length when it does not fit
//   L      1        "T" or "F"; "T", "t", "Y" and "y" read as true
//   M      10       the memo's starting block right-aligned; no memo is the number 0 (blanks read
//                   as 0 too)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_system.h"
#include "storage/record_buffer.h"
#include "storage/status.h"

namespace diduv {

inline constexpr size_t kDbfPrologSize = 32;
inline constexpr size_t kDbfDescriptorSize = 32;
inline constexpr char kDbfDescriptorEnd = 0x0D;
inline constexpr char kDbfEndOfFile = 0x1A;
inline constexpr uint8_t kDbfVersion = 0x03;
inline constexpr uint8_t kDbfVersionWithMemo = 0x83;
inline constexpr size_t kDbase2HeaderSize = 521;
inline constexpr size_t kDbase2EntrySize = 16;
inline constexpr size_t kDbase2MaxFields = 32;
inline constexpr uint32_t kDbase2MaxRecords = 0xFFFF;
inline constexpr size_t kMaxFieldNameLength = 10;

struct FieldDescriptor {
  std::string name;  // as stored, at most 11 characters
  char type;         // C, D, F, L, M or N
  uint8_t length;
  uint8_t decimals;
  uint16_t offset;  // in the raw record; 1 + the lengths of the fields before it
};

// The header values of a table file.
struct DbfHeader {
  uint8_t version = kDbfVersion;
  uint8_t update_year = 0;  // year - 1900
  uint8_t update_month = 0;
  uint8_t update_day = 0;
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<FieldDescriptor> fields;

  bool is_dbase2() const { return (version & 0x07) == 2; }
  // The version byte marks a memo file beside the table (dBase III only).
  bool has_memo() const { return !is_dbase2() && (version & 0x80) != 0; }
};

// Reads and checks the header of an open table file. `name` is the expanded file name shown in
// the messages. Every length and count is checked against the file before it is trusted: a
// failure returns a status carrying the engine's code (210, 211, 213, 229, 100 or the system's)
// and the whole error text, and leaves *header unspecified. The file is only read.
Status ReadDbfHeader(File* file, const std::string& name, DbfHeader* header);
// ReadDbfHeader without its last check, that the file is long enough for the records its header
// counts: for the data check, which tells how many whole records a file cut short still holds.
// On success every header value and field is read and checked as ReadDbfHeader checks them.
Status ReadDbfLayout(File* file, const std::string& name, DbfHeader* header);

// What a table file holds past the end mark after the records its header counts (records_end:
// header length + count x record length), which only a run that ended without a commit leaves: 0
// for a file of at most records_end + 1 bytes (the byte after the records is the end mark's).
uint64_t BytesPastEndMark(uint64_t file_size, uint64_t records_end);
// Cuts those bytes away and writes the end mark after the records, synced; writes nothing when
// there are none.
Status CutPastEndMark(File* file, uint64_t records_end);

// The whole dBase III header of a new table (prolog, descriptors, 0x0D); header_length,
// record_length and the offsets are computed from the fields.
std::string EncodeDbfHeader(const DbfHeader& header);

// The leading header bytes rewritten on every commit: version, date and record count (8 bytes for
// dBase III, 6 for dBase II with its own date order and 16-bit count).
std::string EncodeHeaderPrefix(const DbfHeader& header);

// Fills offsets and returns the record length 1 + sum of lengths (which may exceed 65535).
uint32_t LayOutFields(std::vector<FieldDescriptor>* fields);

// The record-buffer size the descriptors call for: 1 + (C n+1, D 11, N/F with decimals 6,
// without 4, L 1, M 4).
uint32_t BufferSizeFor(const std::vector<FieldDescriptor>& fields);

// True when the member can hold the field without mis-conversion: a text of the field's width for
// C, a date text for D, a real for N/F with decimals, an integer without, a boolean for L, a memo
// block for M.
bool MemberFits(const FieldDescriptor& field, const MemberRef& member);

// Stored text -> member. `text` is the field's bytes (field.length of them). A number or memo
// reference is read by ParseStoredNumber, a whole number with its fraction cut toward zero and
// clamped to 32 bits; no text is refused.
void FieldToMember(const FieldDescriptor& field, std::string_view text, const MemberRef& member);

// Member -> stored text: writes exactly field.length bytes at out.
void MemberToField(const FieldDescriptor& field, const MemberRef& member, char* out);

// The member's value after ClearRecord: blanks at full width for C, the blank date text for D,
// 0 for numbers and memos, false for logicals.
void ClearMember(const MemberRef& member);

// Reads a stored number: blanks (and zero bytes) on both sides are ignored, then an optional
// sign and the longest run of digits with at most one "." that follows it. Blank, all "*", or a
// text that begins with no digit gives 0; a text that is more than a number ("1E2", "1,5")
// gives the number it begins with.
double ParseStoredNumber(std::string_view text);

// A record buffer made from a table's descriptors, for tables opened without one of the
// program's buffer types: one member per field, of the kind the field calls for.
class DynamicRecord : public RecordBuffer {
 public:
  explicit DynamicRecord(const std::vector<FieldDescriptor>& fields);
  DynamicRecord(const DynamicRecord&) = default;
  DynamicRecord& operator=(const DynamicRecord&) = default;

  std::vector<MemberRef> Members() override;

 private:
  struct Logical {
    bool value = false;
  };
  struct Slot {
    MemberKind kind;
    size_t index;
  };
  std::vector<Slot> slots_;
  std::vector<FieldText> texts_;  // C and D members
  std::vector<double> reals_;
  std::vector<int32_t> integers_;
  std::vector<Logical> logicals_;
  std::vector<MemoBlock> memos_;
};

}  // namespace diduv
