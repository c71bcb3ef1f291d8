// The DBF header and field codecs (layout tables in dbf_format.h).
#include "storage/dbf_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "storage/dates.h"
#include "storage/files.h"
#include "storage/text.h"

namespace diduv {
namespace {

// Little-endian, low byte first: 0x61 0x01 reads as 0x0161 = 353. Each byte goes through uint8_t
// because char may be signed, and a byte of 0x80 or more would then spread its sign over the upper
// bits.
uint16_t GetU16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}

uint32_t GetU32(const char* p) {
  // Each byte is widened to uint32_t before its shift; a plain uint8_t would promote to int, where
  // a top byte of 0x80 or more shifted by 24 does not fit.
  return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24);
}

void PutU16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

void PutU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The bytes of a name field up to its first zero byte.
std::string NameFrom(const char* p, size_t max) {
  // The bound matters: a name may fill its whole field with no zero byte. Whatever follows the
  // first zero is dropped.
  size_t n = 0;
  while (n < max && p[n] != '\0') ++n;
  return std::string(p, n);
}

bool KnownType(char type) {
  switch (type) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
    case 'M':
    case 'N':
      return true;
    default:
      return false;
  }
}

// Fixed-length types must have their length: the members they convert into assume it.
bool LengthFits(char type, uint8_t length) {
  switch (type) {
    case 'D':
      return length == 8;
    case 'L':
      return length == 1;
    case 'M':
      return length == 10;
    default:
      // C, N and F may have any length from 1 to 255, the most one length byte can hold.
      return length > 0;
  }
}

// The type letter as shown in a message; a byte that is not printable as its hexadecimal value.
std::string TypeText(char type) {
  const auto c = static_cast<unsigned char>(type);
  if (c >= 0x20 && c < 0x7F) return std::string(1, type);
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[c >> 4] + kHex[c & 0x0F];
}

std::string BaseAndExtension(const std::string& path) {
  FileNameParts parts = SplitFileName(path);
  return parts.name + parts.extension;
}

// Code 210 marks a header whose structure cannot be used; bad field types and lengths get 211 and
// a record count too large for the file gets 213.
Status NotDbase(const std::string& text) { return Status::Corruption(text, 210); }

// Reads exactly n bytes at offset; a file that ends early is code 100.
Status ReadExactly(File* file, uint64_t offset, size_t n, char* out, const std::string& name) {
  size_t got = 0;
  Status s = file->Read(offset, n, out, &got);
  // The code of the failed read is kept, so the caller still sees the cause behind the common
  // message.
  if (!s.ok()) return Status::IoError("Error reading " + name + " [Use/OpenDbf]", s.code());
  if (got < n) return Status::ShortRead("Error reading " + name + " [Use/OpenDbf]");
  return Status::OK();
}

// Checks a parsed descriptor list and lays out the offsets.
Status CheckFields(const std::string& name, DbfHeader* header) {
  // The type is checked before the length, because LengthFits accepts any nonzero length for a
  // letter it does not know. The first bad field ends the check.
  for (const FieldDescriptor& f : header->fields) {
    const std::string where = "Field: " + f.name + " [" + TypeText(f.type) + "] in " + name;
    if (!KnownType(f.type)) return Status::Corruption(where + " is not a valid field type", 211);
    if (!LengthFits(f.type, f.length)) {
      return Status::Corruption(where + " has an invalid length (" + std::to_string(f.length) + ")",
                                211);
    }
  }
  const uint32_t needed = LayOutFields(&header->fields);
  // Only a record too short for its fields is refused; a longer one passes, and its extra bytes
  // belong to no field. Passing also means that record_length is at least 2 here, the flag byte
  // and one byte of field, so CheckRecordsFit can divide by it.
  if (needed > header->record_length) {
    return NotDbase(name + " is not a dBASE database.(Record length " +
                    std::to_string(header->record_length) + " is shorter than its fields, " +
                    std::to_string(needed) + ") [Use/OpenDbf]");
  }
  return Status::OK();
}

Status CheckRecordsFit(File* file, const std::string& name, const DbfHeader& header) {
  uint64_t size = 0;
  Status s = file->Size(&size);
  if (!s.ok()) return Status::IoError("Error reading " + name + " [Use/OpenDbf]", s.code());
  if (size < header.header_length)
    return Status::ShortRead("Error reading " + name + " [Use/OpenDbf]");
  // Whole records only. A file of 1000 bytes with a 97-byte header and 100-byte records has room
  // for 903 / 100 = 9, so a count of 9 passes and 10 gives code 213. Bytes after the counted
  // records are no error.
  const uint64_t room = (size - header.header_length) / header.record_length;
  if (header.record_count > room) {
    return Status::Corruption("File:  " + name + " holds " + std::to_string(room) + " of the " +
                                  std::to_string(header.record_count) +
                                  " records its header counts [Use/OpenDbf]",
                              213);
  }
  return Status::OK();
}

// The dBASE II form: a header of fixed size with a 16-bit record count and the date stored as
// month, day, year. ReadDbfLayout comes here once it has seen the version byte and has already set
// header->version.
Status ReadDbase2Header(File* file, const std::string& name, DbfHeader* header) {
  char block[kDbase2HeaderSize];
  Status s = ReadExactly(file, 0, kDbase2HeaderSize, block, name);
  if (!s.ok()) return s;
  header->record_count = GetU16(block + 1);
  header->update_month = static_cast<uint8_t>(block[3]);
  header->update_day = static_cast<uint8_t>(block[4]);
  header->update_year = static_cast<uint8_t>(block[5]);
  header->record_length = GetU16(block + 6);
  // This format stores no header length, so the constant stands in and code that locates records
  // can treat both formats alike.
  header->header_length = static_cast<uint16_t>(kDbase2HeaderSize);
  header->fields.clear();
  for (size_t i = 0; i < kDbase2MaxFields; ++i) {
    const char* e = block + 8 + i * kDbase2EntrySize;
    // The list ends at the terminator or after the last possible entry, so a full table needs no
    // terminator.
    if (*e == kDbfDescriptorEnd) break;
    FieldDescriptor f;
    f.name = NameFrom(e, 11);
    f.type = e[11];
    f.length = static_cast<uint8_t>(e[12]);
    f.decimals = static_cast<uint8_t>(e[15]);
    f.offset = 0;
    header->fields.push_back(std::move(f));
  }
  if (header->fields.empty()) {
    return NotDbase(BaseAndExtension(name) +
                    " is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]");
  }
  return CheckFields(name, header);
}

}  // namespace

// The layout must come first: CheckRecordsFit divides by the record length and subtracts the
// header length, and both are usable only after the layout has passed its checks. ReadDbfLayout
// called alone leaves the record count unchecked against the file size.
Status ReadDbfHeader(File* file, const std::string& name, DbfHeader* header) {
  Status s = ReadDbfLayout(file, name, header);
  if (s.ok()) s = CheckRecordsFit(file, name, *header);
  return s;
}

// Reads the prolog, picks the format by the version byte, then reads the descriptors and hands
// them to CheckFields. On failure the header may be partly filled, so its content counts only when
// the status is ok.
Status ReadDbfLayout(File* file, const std::string& name, DbfHeader* header) {
  char prolog[kDbfPrologSize];
  size_t got = 0;
  Status s = file->Read(0, kDbfPrologSize, prolog, &got);
  if (!s.ok()) return Status::IoError("Error reading " + name + " [Use/OpenDbf]", s.code());
  if (got < kDbfPrologSize) {
    return NotDbase(name +
                    " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]");
  }
  header->version = static_cast<uint8_t>(prolog[0]);
  // The low three bits carry the format and the higher ones are flags: 0x03 and 0x83 both give 3
  // and are read below. 0x8B gives 3 as well, but has bit 0x08 set and is refused with code 229.
  const int low = header->version & 0x07;
  if (low != 2 && low != 3) {
    return NotDbase(name + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]");
  }
  if (low == 2) return ReadDbase2Header(file, name, header);
  if (header->version & 0x08) return Status::Corruption(name + " [Use/OpenDbf]", 229);

  // Here the date is stored as year, month, day, unlike the month, day, year of dBASE II.
  header->update_year = static_cast<uint8_t>(prolog[1]);
  header->update_month = static_cast<uint8_t>(prolog[2]);
  header->update_day = static_cast<uint8_t>(prolog[3]);
  header->record_count = GetU32(prolog + 4);
  header->header_length = GetU16(prolog + 8);
  header->record_length = GetU16(prolog + 10);

  // The division drops the odd terminator byte: a header of 97 bytes gives (97 - 32) / 32 = 2
  // slots. The comparison before it keeps the unsigned subtraction from wrapping for a header
  // length below the prolog size.
  const size_t slots = header->header_length > kDbfPrologSize
                           ? (header->header_length - kDbfPrologSize) / kDbfDescriptorSize
                           : 0;
  const std::string out_of_range =
      BaseAndExtension(name) +
      " is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]";
  // Leaving here also guarantees that the size of the descriptor area below is positive.
  if (slots == 0) return NotDbase(out_of_range);

  // The descriptors run until the 0x0D terminator or the header length, whichever comes first.
  std::string area(header->header_length - kDbfPrologSize, '\0');
  s = ReadExactly(file, kDbfPrologSize, area.size(), area.data(), name);
  if (!s.ok()) return s;
  header->fields.clear();
  for (size_t i = 0; i < slots; ++i) {
    const char* d = area.data() + i * kDbfDescriptorSize;
    if (*d == kDbfDescriptorEnd) break;
    FieldDescriptor f;
    f.name = NameFrom(d, 11);
    f.type = d[11];
    f.length = static_cast<uint8_t>(d[16]);
    f.decimals = static_cast<uint8_t>(d[17]);
    f.offset = 0;
    header->fields.push_back(std::move(f));
  }
  if (header->fields.empty()) return NotDbase(out_of_range);
  // The records start after the terminator.
  if (header->header_length < kDbfPrologSize + kDbfDescriptorSize * header->fields.size() + 1) {
    // Two fields need 32 + 2 * 32 + 1 = 97 bytes. A header length of 96 fills both slots but
    // leaves no byte for the terminator, and ends here.
    return NotDbase(name + " is not a dBASE database.(Header length " +
                    std::to_string(header->header_length) + " is out of range) [Use/OpenDbf]");
  }
  return CheckFields(name, header);
}

// records_end is the offset just after the last record, and the one byte there is allowed for the
// end mark. With records_end 990, a file of 990 or 991 bytes gives 0 and one of 1000 gives 9. The
// comparison comes first so that the subtraction cannot wrap.
uint64_t BytesPastEndMark(uint64_t file_size, uint64_t records_end) {
  return file_size > records_end + 1 ? file_size - records_end - 1 : 0;
}

Status CutPastEndMark(File* file, uint64_t records_end) {
  uint64_t size = 0;
  Status s = file->Size(&size);
  // Nothing is written when there is no surplus, so a file that ends right after its records stays
  // without an end mark.
  if (!s.ok() || BytesPastEndMark(size, records_end) == 0) return s;
  // The cut is at records_end itself, not one byte later, and the mark is then written anew; the
  // byte that stood there need not have been an end mark. A failed step skips the ones after it.
  s = file->Truncate(records_end);
  if (s.ok()) s = file->Write(records_end, std::string_view(&kDbfEndOfFile, 1));
  if (s.ok()) s = file->Sync();
  return s;
}

uint32_t LayOutFields(std::vector<FieldDescriptor>* fields) {
  // Byte 0 of a record is its deletion flag, so fields start at 1. Lengths 10 and 5 give offsets 1
  // and 11 and a returned record length of 16.
  uint32_t offset = 1;
  for (FieldDescriptor& f : *fields) {
    // Offsets are held in 16 bits and stop at 0xFFFF, while the returned sum goes on in 32 bits.
    // CheckFields compares that sum with the record length, so a header whose offsets were capped
    // is not accepted.
    f.offset = static_cast<uint16_t>(std::min<uint32_t>(offset, 0xFFFF));
    offset += f.length;
  }
  return offset;
}

std::string EncodeDbfHeader(const DbfHeader& header) {
  const size_t n = header.fields.size();
  std::string out(kDbfPrologSize + n * kDbfDescriptorSize + 1, '\0');
  std::string prefix = EncodeHeaderPrefix(header);
  std::memcpy(out.data(), prefix.data(), prefix.size());
  // The header and record lengths are computed from the fields; the values in header.header_length
  // and header.record_length are not used. Two fields of 10 and 5 bytes give 97 and 16.
  uint32_t record_length = 1;
  for (const FieldDescriptor& f : header.fields) record_length += f.length;
  PutU16(out.data() + 8, static_cast<uint16_t>(out.size()));
  PutU16(out.data() + 10, static_cast<uint16_t>(record_length));
  for (size_t i = 0; i < n; ++i) {
    char* d = out.data() + kDbfPrologSize + i * kDbfDescriptorSize;
    const FieldDescriptor& f = header.fields[i];
    // The buffer starts zero-filled, so a name shorter than its field is followed by a zero byte,
    // where NameFrom stops.
    std::memcpy(d, f.name.data(), std::min(f.name.size(), kMaxFieldNameLength));
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
  }
  out.back() = kDbfDescriptorEnd;
  return out;
}

// Encodes just the leading bytes with version, update date and record count, in the order the
// readers above expect. It holds no lengths or descriptors: 6 bytes for dBASE II, 8 otherwise.
std::string EncodeHeaderPrefix(const DbfHeader& header) {
  if (header.is_dbase2()) {
    std::string out(6, '\0');
    out[0] = static_cast<char>(header.version);
    // The count has only 16 bits here, so it is capped before the cast; a plain cast would wrap a
    // large count to a small one.
    PutU16(out.data() + 1, static_cast<uint16_t>(std::min(header.record_count, kDbase2MaxRecords)));
    out[3] = static_cast<char>(header.update_month);
    out[4] = static_cast<char>(header.update_day);
    // Only the last two digits of the year are kept: 124 is stored as 24, while the 8-byte form
    // below stores 124 unchanged.
    out[5] = static_cast<char>(header.update_year % 100);
    return out;
  }
  std::string out(8, '\0');
  out[0] = static_cast<char>(header.version);
  out[1] = static_cast<char>(header.update_year);
  out[2] = static_cast<char>(header.update_month);
  out[3] = static_cast<char>(header.update_day);
  PutU32(out.data() + 4, header.record_count);
  return out;
}

// Adds up the packed sizes of the members, not the stored field widths. A C field of 10, a D, an N
// with 2 decimals and an L give 1 + 11 + 11 + 6 + 1 = 30.
uint32_t BufferSizeFor(const std::vector<FieldDescriptor>& fields) {
  uint32_t size = 1;
  for (const FieldDescriptor& f : fields) {
    switch (f.type) {
      case 'C':
        size += f.length + 1u;
        break;
      case 'D':
        size += 11;
        break;
      case 'N':
      case 'F':
        size += f.decimals > 0 ? 6 : 4;
        break;
      case 'L':
        size += 1;
        break;
      case 'M':
        size += 4;
        break;
      default:
        break;
    }
  }
  return size;
}

// FieldToMember and MemberToField choose the accessor from the field type alone, so this match has
// to hold before they are used. A text member needs exactly the field's length as capacity; a
// larger one does not fit either.
bool MemberFits(const FieldDescriptor& field, const MemberRef& member) {
  if (member.ptr == nullptr) return false;
  switch (field.type) {
    case 'C':
      return member.kind == MemberKind::kText && member.text().capacity() == field.length;
    case 'D':
      return member.kind == MemberKind::kDate;
    case 'N':
    case 'F':
      return member.kind == (field.decimals > 0 ? MemberKind::kReal : MemberKind::kInteger);
    case 'L':
      return member.kind == MemberKind::kLogical;
    case 'M':
      return member.kind == MemberKind::kMemo;
    default:
      return false;
  }
}

double ParseStoredNumber(std::string_view text) {
  // Zero bytes count as blanks, so a field that was never filled in reads as 0.
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  // Leading blanks go; the run below stops at the first blank after the number, so trailing
  // ones need no trimming.
  size_t at = 0;
  while (at < text.size() && blank(text[at])) ++at;
  text.remove_prefix(at);
  // One sign is accepted and digits or a point must follow it directly: "-5" gives -5, but "- 5"
  // has no digits at the start of the rest and gives 0.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The longest run of digits with at most one point, read in the same pass; a text of "*" (a
  // number that did not fit its field) has none.
  size_t n = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  uint64_t whole = 0;  // exact while digits <= 19; used only up to 15
  for (; n < text.size(); ++n) {
    // The unsigned subtraction wraps for characters below "0", so the single test d < 10 covers
    // both ends of the digit range.
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(text[n])) - '0';
    if (d < 10) {
      whole = whole * 10 + d;
      ++digits;
      decimals += point ? 1 : 0;
    } else if (text[n] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  const std::string_view number = text.substr(0, n);
  if (digits <= 15) {
    // Up to 15 digits are a whole number below 2^53 and a power of ten up to 10^15 is exact, so
    // one division gives the correctly rounded value, which is what from_chars gives too.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For "-12.50" whole is 1250 and decimals is 2, so 1250 / 100 gives 12.5 and the sign is put
    // back last.
    const double x = static_cast<double>(whole) / kPowersOfTen[decimals];
    return negative ? -x : x;
  }
  // from_chars reads neither a leading point nor a trailing one after nothing; give it digits.
  char buf[300];
  // Room is kept for an added leading zero; a run of digits too long for the buffer gives 0.
  if (number.size() + 2 > sizeof buf) return 0;
  size_t used = 0;
  if (number.front() == '.') buf[used++] = '0';
  std::memcpy(buf + used, number.data(), number.size());
  used += number.size();
  if (buf[used - 1] == '.') --used;
  double x = 0;
  auto [end, ec] = std::from_chars(buf, buf + used, x);
  // A number outside the range of double also gives 0, so the function never returns infinity or
  // NaN and StoredInt32 can clamp its result.
  if (ec != std::errc() || end != buf + used || !std::isfinite(x)) return 0;
  return negative ? -x : x;
}

namespace {

// A whole number for an integer or memo member: the stored number with its fraction cut toward
// zero, clamped to 32 bits.
int32_t StoredInt32(std::string_view text) {
  // The usual stored form, blanks and at most nine digits (an ID, a count, a memo block), is read
  // at once; anything else (a sign, a point, more digits) as ParseStoredNumber reads it.
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\0')) ++at;
  int32_t value = 0;
  size_t end = at;
  // Nine digits reach at most 999999999, which fits 32 bits, so the sum needs no overflow test.
  for (; end < text.size() && end - at < 9; ++end) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(text[end])) - '0';
    if (d >= 10) break;
    value = value * 10 + static_cast<int32_t>(d);
  }
  // The value stands when the digits ran to the end of the text or to a byte that cannot continue
  // the number: "  123 " gives 123 and "***" gives 0. "12.7", "-5" and "1234567890" go on to the
  // slower path, which gives 12, -5 and 1234567890.
  if (end == text.size() ||
      (static_cast<unsigned>(static_cast<unsigned char>(text[end])) - '0' >= 10 &&
       text[end] != '.' && (end > at || (text[end] != '-' && text[end] != '+')))) {
    return value;
  }
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  // The clamp must come before the cast, since converting a double outside the int32_t range is
  // undefined. A stored 9999999999 becomes 2147483647.
  return static_cast<int32_t>(std::clamp(std::trunc(ParseStoredNumber(text)), kLowest, kHighest));
}

const std::string& Blanks() {
  // 255 is the greatest length a field can have, so ClearMember can take a view of the front part
  // for any C field without building a string.
  static const std::string blanks(255, ' ');
  return blanks;
}

// Right-aligns text in width bytes at out; "*" over the whole width when it does not fit.
void RightAlign(std::string_view text, size_t width, char* out) {
  // 42 in width 5 gives three blanks and "42"; 12345 in width 3 gives "***", which the number
  // readers above take as 0. No terminating zero is written.
  if (text.size() > width) {
    std::memset(out, '*', width);
    return;
  }
  const size_t pad = width - text.size();
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, text.data(), text.size());
}

void IntegerToField(int64_t v, size_t width, char* out) {
  // The longest int64_t text is 20 characters with its sign, so to_chars cannot run out of room
  // and its error code needs no test.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  RightAlign(std::string_view(buf, static_cast<size_t>(end - buf)), width, out);
}

}  // namespace

void FieldToMember(const FieldDescriptor& field, std::string_view text, const MemberRef& member) {
  switch (field.type) {
    case 'C':
      member.text() = text;
      return;
    case 'D':
      member.text() = StoredDateToText(text);
      return;
    case 'N':
    case 'F':
      // The decimals decide between real and integer member. MemberFits, BufferSizeFor and
      // DynamicRecord make the same choice, so a change here has to be made in all of them.
      if (field.decimals > 0) {
        member.real() = ParseStoredNumber(text);
      } else {
        member.integer() = StoredInt32(text);
      }
      return;
    case 'L': {
      const char c = text.empty() ? ' ' : text[0];
      // Everything but T and Y in either case is false, including a blank and "?". MemberToField
      // writes only T or F, so a stored "Y" comes back as "T".
      member.logical() = c == 'T' || c == 't' || c == 'Y' || c == 'y';
      return;
    }
    case 'M':
      member.memo() = StoredInt32(text);
      return;
    default:
      return;
  }
}

// Fills exactly field.length bytes at out, padding included and without a terminating zero, so a
// field written over an old record leaves none of its former bytes behind.
void MemberToField(const FieldDescriptor& field, const MemberRef& member, char* out) {
  const size_t width = field.length;
  switch (field.type) {
    case 'C': {
      const std::string& s = member.text().str();
      const size_t n = std::min(s.size(), width);
      std::memcpy(out, s.data(), n);
      std::memset(out + n, ' ', width - n);
      return;
    }
    case 'D': {
      const std::string& s = member.text().str();
      if (IsBlankDateText(s)) {
        std::memset(out, ' ', width);
        return;
      }
      const std::string stored = DateTextToStored(s);
      const size_t n = std::min(stored.size(), width);
      std::memcpy(out, stored.data(), n);
      std::memset(out + n, ' ', width - n);
      return;
    }
    case 'N':
    case 'F':
      if (field.decimals > 0) {
        const double x = member.real();
        // Infinity and NaN have no decimal digits to write, so they get the same stars as a number
        // too wide for its field.
        if (!std::isfinite(x)) {
          std::memset(out, '*', width);
          return;
        }
        char text[kFixedPointMax];
        RightAlign(std::string_view(text, FixedPointInto(x, field.decimals, text)), width, out);
      } else {
        IntegerToField(member.integer(), width, out);
      }
      return;
    case 'L':
      *out = member.logical() ? 'T' : 'F';
      // Relies on a width of at least 1, since width - 1 is unsigned; LengthFits requires exactly
      // 1 for L fields in headers that are read.
      std::memset(out + 1, ' ', width - 1);
      return;
    case 'M':
      IntegerToField(member.memo(), width, out);
      return;
    default:
      std::memset(out, ' ', width);
      return;
  }
}

// Goes by the member's kind and needs no field descriptor. The empty state is blanks for texts and
// dates, zero for numbers and memo, and false for logicals.
void ClearMember(const MemberRef& member) {
  switch (member.kind) {
    case MemberKind::kText: {
      FieldText& t = member.text();
      // A text is filled to its full capacity rather than emptied, the same form as a field of
      // blanks read from a record.
      t = std::string_view(Blanks()).substr(0, t.capacity());
      return;
    }
    case MemberKind::kDate:
      member.text() = BlankDateText();
      return;
    case MemberKind::kReal:
      member.real() = 0;
      return;
    case MemberKind::kInteger:
      member.integer() = 0;
      return;
    case MemberKind::kLogical:
      member.logical() = false;
      return;
    case MemberKind::kMemo:
      member.memo() = 0;
      return;
  }
}

// Values are kept in one vector per kind, and slots_ records for each field, in field order, its
// kind and its index there. Indexes are stored instead of pointers because the vectors may move
// their elements while they grow here.
DynamicRecord::DynamicRecord(const std::vector<FieldDescriptor>& fields) {
  slots_.reserve(fields.size());
  for (const FieldDescriptor& f : fields) {
    switch (f.type) {
      case 'C':
        slots_.push_back({MemberKind::kText, texts_.size()});
        texts_.emplace_back(f.length);
        break;
      case 'D':
        slots_.push_back({MemberKind::kDate, texts_.size()});
        // Ten characters hold the longest date text: eight digits and two separators.
        texts_.emplace_back(10);
        break;
      case 'N':
      case 'F':
        if (f.decimals > 0) {
          slots_.push_back({MemberKind::kReal, reals_.size()});
          reals_.push_back(0);
        } else {
          slots_.push_back({MemberKind::kInteger, integers_.size()});
          integers_.push_back(0);
        }
        break;
      case 'L':
        slots_.push_back({MemberKind::kLogical, logicals_.size()});
        // Each logical sits in a small struct with a value member, because Members needs its
        // address and a std::vector<bool> has no addressable elements.
        logicals_.push_back({});
        break;
      default:  // M; the header reader lets no other letter through
        slots_.push_back({MemberKind::kMemo, memos_.size()});
        memos_.push_back(0);
        break;
    }
  }
}

// Gives one reference per field, in the order of the descriptors. The pointers lead into this
// object's own vectors, so they hold only while the record exists and those vectors do not grow; a
// copy of the record needs its own call.
std::vector<MemberRef> DynamicRecord::Members() {
  std::vector<MemberRef> members;
  members.reserve(slots_.size());
  for (const Slot& s : slots_) {
    void* p = nullptr;
    switch (s.kind) {
      case MemberKind::kText:
      case MemberKind::kDate:
        p = &texts_[s.index];
        break;
      case MemberKind::kReal:
        p = &reals_[s.index];
        break;
      case MemberKind::kInteger:
        p = &integers_[s.index];
        break;
      case MemberKind::kLogical:
        p = &logicals_[s.index].value;
        break;
      case MemberKind::kMemo:
        p = &memos_[s.index];
        break;
    }
    members.push_back({s.kind, p});
  }
  return members;
}

}  // namespace diduv
