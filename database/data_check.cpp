// The data check and its repair (see data_check.h). The tables are read straight from their files
// through the codecs of storage/ (the DBF header, the stored field texts, the index tree), never
// through USE, which would answer some damage on its own; only the repair's index builds go
// through the engine (Index_On), as every index of the program is built.
#include "database/data_check.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "database/backup.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/cp437.h"
#include "storage/dates.h"
#include "storage/dbf_format.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/index_format.h"
#include "storage/index_tree.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

using Kind = CheckFinding::Kind;

constexpr uint64_t kMemoBlockSize = 512;
constexpr size_t kChunkBytes = 1 << 20;
// The lines one file's records or one index's keys may add; the rest are counted in one more.
constexpr int kMaxLinesPerFile = 50;

FileSystem* Fs() { return EngineFileSystem(); }

// One of the six tables as the check reads it.
struct TableShape {
  int area;
  std::string_view name;  // "ZYMSRCP"
  std::vector<FieldDefinition> (*fields)();
  RecordBuffer& (*buffer)();
  uint16_t buffer_size;
};

const TableShape kTables[] = {
    {kRecipeArea, kRecipeTable, &RecipeFields, []() -> RecordBuffer& { return Recipe(); },
     kRecipeRecordSize},
    {kLogArea, kLogTable, &LogFields, []() -> RecordBuffer& { return LogEntry(); }, kLogRecordSize},
    {kHopArea, kHopTable, &HopAdditionFields, []() -> RecordBuffer& { return HopAddition(); },
     kHopAdditionRecordSize},
    {kTastingArea, kTastingTable, &TastingFields, []() -> RecordBuffer& { return Tasting(); },
     kTastingRecordSize},
    {kMaltArea, kMaltTable, &MaltFields, []() -> RecordBuffer& { return Malt(); }, kMaltRecordSize},
    {kStyleArea, kStyleTable, &StyleFields, []() -> RecordBuffer& { return Style(); },
     kStyleRecordSize},
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The file of names called name in any letter case; "" when there is none.
std::string Find(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (Upper(n) == Upper(name)) return n;
  }
  return "";
}

// A text of a table (code page 437) shown in a finding: in double quotes, without its trailing
// blanks, control characters as "?", in UTF-8.
std::string Shown(std::string_view bytes) {
  std::string text = TrimRight(bytes);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + Cp437ToUtf8(text) + "\"";
}

std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string StatusText(const Status& s) {
  // The engine's texts end in the operation's name ("[USE/OpenDBF]"), which tells a user nothing.
  std::string text = s.message();
  const size_t bracket = text.rfind(" [");
  if (bracket != std::string::npos && text.back() == ']') text.resize(bracket);
  return text;
}

// Field texts: whether each is something the field's type can hold.
bool ValidNumberText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.find_first_not_of('*') == std::string_view::npos) return true;  // did not fit
  size_t i = 0;
  if (text[0] == '-' || text[0] == '+') i = 1;
  bool digit = false;
  bool dot = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool ValidDateText(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return true;
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const int year = std::stoi(std::string(text.substr(0, 4)));
  const int month = std::stoi(std::string(text.substr(4, 2)));
  const int day = std::stoi(std::string(text.substr(6, 2)));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool ValidMemoText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ||
         text.substr(first).find_first_not_of("0123456789") == std::string_view::npos;
}

// What the field's text should be and is not ("" when it is valid).
std::string FieldProblem(const FieldDescriptor& f, std::string_view text) {
  switch (f.type) {
    case 'N':
    case 'F':
      return ValidNumberText(text) ? "" : "a number";
    case 'D':
      return ValidDateText(text) ? "" : "a date";
    case 'L':
      return text.size() == 1 &&
                     std::string_view("TtFfYyNn? ").find(text[0]) != std::string_view::npos
                 ? ""
                 : "a logical value";
    case 'M':
      return ValidMemoText(text) ? "" : "a memo block number";
    default:
      return "";
  }
}

// The field list as CreateDbf writes it: names and letters upper-case, D 8, L 1 and M 10 wide,
// decimals only on N and F.
FieldDescriptor AsCreated(const FieldDefinition& d) {
  FieldDescriptor f{Upper(d.name), static_cast<char>(Upper(std::string(1, d.type))[0]), d.length,
                    d.decimals, 0};
  if (f.type == 'D') f.length = 8;
  if (f.type == 'L') f.length = 1;
  if (f.type == 'M') f.length = 10;
  if (f.type != 'N' && f.type != 'F') f.decimals = 0;
  return f;
}

std::string Describe(const FieldDescriptor& f) {
  std::string text = f.name + " " + std::string(1, f.type) + " " + std::to_string(f.length);
  if (f.decimals > 0) text += "." + std::to_string(f.decimals);
  return text;
}

// The fields of the file against the table's: "" when they agree, else what differs.
std::string LayoutProblem(const DbfHeader& header, const std::vector<FieldDefinition>& expected) {
  if (header.is_dbase2()) return "it is a dBase II table";
  const size_t n = std::max(header.fields.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string number = "field " + std::to_string(i + 1);
    if (i >= header.fields.size()) {
      return "it lacks " + number + ", " + Describe(AsCreated(expected[i]));
    }
    if (i >= expected.size())
      return "it has a " + number + " too many, " + Describe(header.fields[i]);
    const FieldDescriptor want = AsCreated(expected[i]);
    const FieldDescriptor& got = header.fields[i];
    if (Upper(got.name) != want.name || got.type != want.type || got.length != want.length ||
        got.decimals != want.decimals) {
      return number + " is " + Describe(got) + " where DiduV's is " + Describe(want);
    }
  }
  uint32_t length = 1;
  for (const FieldDescriptor& f : header.fields) length += f.length;
  if (header.record_length != length) {
    return "its records are " + std::to_string(header.record_length) + " bytes long, its fields " +
           std::to_string(length);
  }
  return "";
}

// The shared record buffers, put back as they were when the check ends: with the tables open (the
// window program), the windows' buffers hold what they last read.
class KeptBuffers {
 public:
  KeptBuffers()
      : recipe_(Recipe()),
        log_(LogEntry()),
        hop_(HopAddition()),
        tasting_(Tasting()),
        malt_(Malt()),
        style_(Style()) {}
  ~KeptBuffers() {
    Recipe() = recipe_;
    LogEntry() = log_;
    HopAddition() = hop_;
    Tasting() = tasting_;
    Malt() = malt_;
    Style() = style_;
  }
  KeptBuffers(const KeptBuffers&) = delete;
  KeptBuffers& operator=(const KeptBuffers&) = delete;

 private:
  RecipeRecord recipe_;
  LogRecord log_;
  HopAdditionRecord hop_;
  TastingRecord tasting_;
  MaltRecord malt_;
  StyleRecord style_;
};

// What the check learned of one table, for the links and the repair.
struct TableState {
  const TableShape* shape = nullptr;
  std::string dbf;        // the file's name as the directory spells it; "" when missing
  bool readable = false;  // the header could be read and the records are there
  bool ours = false;      // its layout is the table's: keys and links are checked
  bool earlier = false;   // the layout an earlier version left, converted at the next start
  DbfHeader header;
  std::vector<std::string> keys;  // per index of the table: the stored keys of records 1..n
  // Per record (1..n; [0] unused): a field of it cannot be read, so the keys and links made from
  // it mean nothing and are not held against the indexes and the other tables.
  std::vector<bool> unreadable;
};

class Checker {
 public:
  Checker(const std::string& dir, DataCheckResult* result) : dir_(dir), result_(result) {}

  void Run() {
    if (!Fs()->List(dir_.size() > 1 ? dir_.substr(0, dir_.size() - 1) : dir_, &names_).ok()) {
      names_.clear();
    }
    bool any = false;
    for (const TableShape& shape : kTables) {
      any = any || !Find(names_, std::string(shape.name) + ".DBF").empty();
    }
    if (!any) {
      result_->failure = "There are no DiduV tables in " + dir_ + ".";
      return;
    }
    result_->ran = true;
    for (const TableShape& shape : kTables) CheckTable(shape);
  }

 private:
  void Add(Kind kind, const std::string& file, int32_t record, std::string text, int field = 0) {
    result_->findings.push_back(CheckFinding{kind, file, record, std::move(text), field});
  }

  // Adds a finding about a record unless the file has had its share of lines; the lines held
  // back are told in one line at the end of the file's check.
  void AddLimited(Kind kind, const std::string& file, int32_t record, std::string text,
                  int field = 0) {
    if (++lines_of_file_ <= kMaxLinesPerFile) {
      Add(kind, file, record, std::move(text), field);
    } else if (kind == Kind::kMemoOutside) {
      // The repair clears every reference it is told of, so none is held back.
      Add(kind, file, record, std::move(text), field);
    } else {
      ++held_back_;
    }
  }

  void EndOfFile(Kind kind, const std::string& file) {
    if (held_back_ > 0) {
      Add(kind, file, 0,
          "and " + Plural(held_back_, "more finding", "more findings") + " like these");
    }
    lines_of_file_ = 0;
    held_back_ = 0;
  }

  void CheckTable(const TableShape& shape) {
    TableState& table = tables_[shape.area];
    table.shape = &shape;
    const std::string wanted = std::string(shape.name) + ".DBF";
    table.dbf = Find(names_, wanted);
    if (table.dbf.empty()) {
      Add(Kind::kMissingTable, wanted, 0,
          "the table is missing (DiduV starts it afresh, empty, at its next start)");
      return;
    }
    ++result_->tables;
    std::unique_ptr<File> file;
    Status s = Fs()->Open(dir_ + table.dbf, OpenMode::kReadOnly, &file);
    if (s.ok()) s = ReadDbfLayout(file.get(), table.dbf, &table.header);
    uint64_t size = 0;
    if (s.ok()) s = file->Size(&size);
    if (!s.ok()) {
      Add(Kind::kBadHeader, table.dbf, 0, "the header cannot be read: " + StatusText(s));
      return;
    }
    const DbfHeader& h = table.header;
    const std::string layout = LayoutProblem(h, shape.fields());
    table.ours = layout.empty();
    // The recipe table of another layout (with its hop table) is what an earlier version left:
    // the program converts both at its next start, keeping the fields they share by name.
    const bool earlier = !table.ours && (shape.area == kRecipeArea ||
                                         (shape.area == kHopArea && tables_[kRecipeArea].earlier));
    table.earlier = earlier;
    if (earlier) {
      Add(Kind::kEarlierLayout, table.dbf, 0,
          "its fields are not those of DiduV's table (" + layout +
              "): DiduV converts it at its next start, keeping the fields they share");
    } else if (!table.ours) {
      Add(Kind::kBadHeader, table.dbf, 0, "the fields are not those of DiduV's table: " + layout);
    }
    bool has_memo_field = false;
    for (const FieldDescriptor& f : h.fields) has_memo_field = has_memo_field || f.type == 'M';
    if (has_memo_field && !h.has_memo()) {
      Add(Kind::kBadHeader, table.dbf, 0,
          "it has memo fields, but its version byte says it has no memo file");
    }

    // The size against the records the header counts.
    const uint64_t records_end =
        h.header_length + static_cast<uint64_t>(h.record_length) * h.record_count;
    const uint64_t room = size < h.header_length ? 0 : (size - h.header_length) / h.record_length;
    uint32_t whole = h.record_count;
    if (size < h.header_length || room < h.record_count) {
      whole = static_cast<uint32_t>(std::min<uint64_t>(room, h.record_count));
      Add(Kind::kShortFile, table.dbf, 0,
          "its header counts " + Plural(h.record_count, "record", "records") +
              ", but the file holds " + Plural(whole, "whole one", "whole ones"));
    } else if (const uint64_t past = BytesPastEndMark(size, records_end); past > 0) {
      // What opening the table cuts (engine.h, USE): the records of a run that never committed.
      Add(Kind::kBytesPastRecords, table.dbf, 0,
          Plural(static_cast<int64_t>(past), "byte", "bytes") + " past the end of its " +
              Plural(h.record_count, "record", "records"));
    }
    table.readable = true;

    // The memo file.
    std::string dbt;
    uint64_t dbt_size = 0;
    bool dbt_usable = false;
    std::string dbt_problem;  // why references into it are outside it, when it is not usable
    if (has_memo_field) {
      const std::string wanted_dbt = std::string(shape.name) + ".DBT";
      dbt = Find(names_, wanted_dbt);
      std::unique_ptr<File> memo;
      if (dbt.empty()) {
        dbt = wanted_dbt;
        dbt_problem = "is missing";
        Add(Kind::kMissingMemoFile, dbt, 0, "the memo file is missing");
      } else if (!Fs()->Open(dir_ + dbt, OpenMode::kReadOnly, &memo).ok() ||
                 !memo->Size(&dbt_size).ok()) {
        dbt_problem = "cannot be read";
        Add(Kind::kMissingMemoFile, dbt, 0, "the memo file cannot be read");
      } else if (dbt_size < kMemoBlockSize) {
        dbt_problem = "is shorter than its header block";
        Add(Kind::kMissingMemoFile, dbt, 0,
            "the memo file is shorter than its header block of 512 bytes");
      } else {
        dbt_usable = true;
      }
    }

    // The records.
    const std::vector<const IndexDefinition*> indexes = IndexesOf(shape.area);
    table.keys.assign(indexes.size(), std::string());
    RecordBuffer& buffer = shape.buffer();
    std::vector<MemberRef> members = buffer.Members();
    const uint32_t per_chunk = std::max<uint32_t>(1, kChunkBytes / h.record_length);
    std::string chunk;
    table.unreadable.assign(static_cast<size_t>(whole) + 1, false);
    for (uint32_t first = 1; first <= whole; first += per_chunk) {
      const uint32_t n = std::min(per_chunk, whole - first + 1);
      chunk.resize(static_cast<size_t>(n) * h.record_length);
      size_t got = 0;
      s = file->Read(h.header_length + static_cast<uint64_t>(first - 1) * h.record_length,
                     chunk.size(), chunk.data(), &got);
      if (!s.ok() || got != chunk.size()) {
        Add(Kind::kBadRecord, table.dbf, static_cast<int32_t>(first),
            "the record cannot be read" + (s.ok() ? std::string() : ": " + StatusText(s)));
        table.readable = false;
        break;
      }
      for (uint32_t i = 0; i < n; ++i) {
        const int32_t record = static_cast<int32_t>(first + i);
        const std::string_view raw(chunk.data() + static_cast<size_t>(i) * h.record_length,
                                   h.record_length);
        const bool fields_readable =
            CheckRecord(table, record, raw, dbt, dbt_usable ? "" : dbt_problem, dbt_size);
        table.unreadable[static_cast<size_t>(record)] = !fields_readable;
        if (table.ours) {
          buffer.deleted = raw[0] == '*';
          for (size_t f = 0; f < h.fields.size(); ++f) {
            FieldToMember(h.fields[f], raw.substr(h.fields[f].offset, h.fields[f].length),
                          members[f]);
          }
          for (size_t x = 0; x < indexes.size(); ++x) {
            table.keys[x] += StoredIndexKey(indexes[x]->key_maker(), indexes[x]->built_as);
          }
          if (fields_readable) NoteLinks(shape.area, table.dbf, record, raw[0] == '*');
        }
      }
    }
    EndOfFile(Kind::kBadRecord, table.dbf);

    if (table.ours && table.readable && whole == h.record_count) {
      for (size_t x = 0; x < indexes.size(); ++x) {
        CheckIndex(table, *indexes[x], table.keys[x]);
        std::string().swap(table.keys[x]);  // only one table's keys are held at a time
      }
    } else if (!table.earlier) {
      // Without its records as the header counts them an index cannot be held against its
      // table; a mended table has its indexes built again. (The conversion of a table of an
      // earlier layout builds them afresh.)
      for (const IndexDefinition* index : indexes) {
        const std::string ind = Find(names_, std::string(index->file) + ".IND");
        if (ind.empty()) {
          Add(Kind::kMissingIndex, std::string(index->file) + ".IND", 0, "the index is missing");
        }
      }
    }
  }

  static std::vector<const IndexDefinition*> IndexesOf(int area) {
    std::vector<const IndexDefinition*> indexes;
    for (const IndexDefinition& index : kAllIndexes) {
      if (index.area == area) indexes.push_back(&index);
    }
    return indexes;
  }

  // dbt_problem: why the memo file cannot be read ("is missing"), "" when it can. Returns
  // whether every field's text can be read (a memo reference outside the memo file can).
  bool CheckRecord(const TableState& table, int32_t record, std::string_view raw,
                   const std::string& dbt, const std::string& dbt_problem, uint64_t dbt_size) {
    if (raw[0] != ' ' && raw[0] != '*') {
      char text[64];
      std::snprintf(text, sizeof(text), "its deletion flag is the byte 0x%02X, neither blank nor *",
                    static_cast<unsigned char>(raw[0]));
      AddLimited(Kind::kBadRecord, table.dbf, record, text);
    }
    bool readable = true;
    const std::vector<FieldDescriptor>& fields = table.header.fields;
    for (size_t f = 0; f < fields.size(); ++f) {
      const std::string_view text = raw.substr(fields[f].offset, fields[f].length);
      const std::string problem = FieldProblem(fields[f], text);
      if (!problem.empty()) {
        AddLimited(Kind::kBadRecord, table.dbf, record,
                   "field " + fields[f].name + " holds " + Shown(text) + ", not " + problem);
        readable = false;
        continue;
      }
      if (fields[f].type != 'M') continue;
      const double stored = ParseStoredNumber(text);
      if (stored == 0) continue;
      const std::string block = StrReal(stored, 0, 0);
      if (dbt_problem.empty() && stored * kMemoBlockSize < static_cast<double>(dbt_size)) continue;
      const std::string where = dbt_problem.empty() ? "is past the end of " + dbt
                                                    : "is in " + dbt + ", which " + dbt_problem;
      AddLimited(Kind::kMemoOutside, table.dbf, record, "memo block " + block + " " + where,
                 static_cast<int>(f + 1));
    }
    return readable;
  }

  // Collects the IDs of live recipes and log entries and names the records that point at one
  // that does not exist (the tables come in work-area order, so those pointed at come first).
  void NoteLinks(int area, const std::string& dbf, int32_t record, bool deleted) {
    if (deleted) return;
    switch (area) {
      case kRecipeArea:
        recipes_.insert(Recipe().ID_RCP);
        break;
      case kLogArea:
        logs_.insert(LogEntry().ID_LOG);
        if (LogEntry().ID_LOG != 0 && tables_[kRecipeArea].ours && tables_[kRecipeArea].readable &&
            (LogEntry().ID_RCP == 0 || !recipes_.count(LogEntry().ID_RCP))) {
          AddLimited(Kind::kOrphan, dbf, record,
                     "log entry " + std::to_string(LogEntry().ID_LOG) + " belongs to recipe " +
                         std::to_string(LogEntry().ID_RCP) + ", which does not exist");
        }
        break;
      case kHopArea:
        if (HopAddition().ID_LOG != 0 && LinkedLogsKnown() && !logs_.count(HopAddition().ID_LOG)) {
          AddLimited(Kind::kOrphan, dbf, record,
                     "hop addition " + Shown(HopAddition().NAM_HOP) + " belongs to log entry " +
                         std::to_string(HopAddition().ID_LOG) + ", which does not exist");
        }
        break;
      case kTastingArea:
        if (Tasting().ID_LOG != 0 && LinkedLogsKnown() && !logs_.count(Tasting().ID_LOG)) {
          AddLimited(Kind::kOrphan, dbf, record,
                     "tasting " + std::to_string(Tasting().NUM_TASTE) + " belongs to log entry " +
                         std::to_string(Tasting().ID_LOG) + ", which does not exist");
        }
        break;
      default:
        break;
    }
  }

  bool LinkedLogsKnown() { return tables_[kLogArea].ours && tables_[kLogArea].readable; }

  void CheckIndex(const TableState& table, const IndexDefinition& index, const std::string& keys) {
    const std::string wanted = std::string(index.file) + ".IND";
    const std::string ind = Find(names_, wanted);
    if (ind.empty()) {
      Add(Kind::kMissingIndex, wanted, 0, "the index is missing");
      return;
    }
    ++result_->indexes;
    const uint32_t count = table.header.record_count;
    std::unique_ptr<File> file;
    IndexHeader header;
    Status s = Fs()->Open(dir_ + ind, OpenMode::kReadOnly, &file);
    if (s.ok()) s = IndexTree::ReadHeader(file.get(), &header);
    if (!s.ok()) {
      Add(Kind::kBadIndex, ind, 0, "its header cannot be read: " + StatusText(s));
      return;
    }
    if (header.signature != kIndexSignature) {
      Add(Kind::kBadIndex, ind, 0, "it is not an index file (its signature is wrong)");
      return;
    }
    if (header.key_length != index.key_length) {
      Add(Kind::kBadIndex, ind, 0,
          "its keys are " + std::to_string(header.key_length) + " bytes long, where " +
              std::to_string(index.key_length) + " are made");
      return;
    }
    if (header.covered != count) {
      Add(Kind::kBadIndex, ind, 0,
          "it covers " + Plural(header.covered, "record", "records") + ", but " + table.dbf +
              " holds " + std::to_string(count));
      return;
    }
    std::unique_ptr<IndexTree> tree;
    s = IndexTree::Load(std::move(file), header, count, &tree);
    if (!s.ok()) {
      Add(Kind::kBadIndex, ind, 0, "its tree is broken: " + StatusText(s));
      return;
    }
    const size_t k = index.key_length;
    for (uint32_t r = 1; r <= count; ++r) {
      if (table.unreadable[r]) continue;
      const std::string_view want(keys.data() + (r - 1) * k, k);
      const std::string_view held = tree->KeyOf(static_cast<int32_t>(r));
      if (held == want) continue;
      // A descending index holds its keys complemented; complemented again they read as made.
      AddLimited(Kind::kBadIndex, ind, static_cast<int32_t>(r),
                 "its key is " + Shown(StoredIndexKey(held, index.built_as)) +
                     " where the record gives " + Shown(StoredIndexKey(want, index.built_as)));
    }
    EndOfFile(Kind::kBadIndex, ind);
  }

  std::string dir_;
  DataCheckResult* result_;
  std::vector<std::string> names_;
  TableState tables_[kStyleArea + 1];
  std::set<int32_t> recipes_;
  std::set<int32_t> logs_;
  int lines_of_file_ = 0;
  int held_back_ = 0;
};

}  // namespace

bool CheckFinding::warning() const { return kind == Kind::kOrphan || kind == Kind::kEarlierLayout; }

bool CheckFinding::mendable() const {
  switch (kind) {
    case Kind::kShortFile:
    case Kind::kBytesPastRecords:
    case Kind::kMissingMemoFile:
    case Kind::kMemoOutside:
    case Kind::kMissingIndex:
    case Kind::kBadIndex:
      return true;
    default:
      return false;
  }
}

std::string CheckFinding::Line() const {
  std::string line = file + ": ";
  if (record > 0) line += "record " + std::to_string(record) + ": ";
  if (warning()) line += "warning: ";
  return line + text;
}

int DataCheckResult::damage() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const CheckFinding& f) { return !f.warning(); }));
}

int DataCheckResult::warnings() const { return static_cast<int>(findings.size()) - damage(); }

int DataCheckResult::mendable() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const CheckFinding& f) { return f.mendable(); }));
}

std::string DataCheckResult::Summary() const {
  if (!ran) return failure;
  const std::string checked =
      Plural(tables, "table", "tables") + " and " + Plural(indexes, "index", "indexes");
  std::string summary;
  if (damage() == 0) {
    summary = "No damage found in " + checked;
  } else {
    summary = Plural(damage(), "problem", "problems") + " found in " + checked;
    const int mend = mendable();
    if (mend > 0) summary += " (" + std::to_string(mend) + " can be mended by a repair)";
  }
  if (warnings() > 0) summary += "; " + Plural(warnings(), "warning", "warnings");
  return summary + ".";
}

std::vector<std::string> DataCheckResult::Lines() const {
  std::vector<std::string> lines;
  for (const CheckFinding& f : findings) lines.push_back(f.Line());
  lines.push_back(Summary());
  return lines;
}

std::vector<std::string> RepairResult::Lines() const {
  std::vector<std::string> lines = before.Lines();
  if (backup.empty()) {
    if (!failure.empty()) {
      lines.push_back(failure);
    } else if (before.damage() > 0) {
      lines.push_back("None of it can be mended by a repair.");
    }
    return lines;
  }
  lines.push_back("Backed up to " + backup + " before repairing.");
  lines.insert(lines.end(), done.begin(), done.end());
  if (!failure.empty()) lines.push_back(failure);
  lines.push_back("Checked again after the repair:");
  const std::vector<std::string> again = after.Lines();
  lines.insert(lines.end(), again.begin(), again.end());
  return lines;
}

DataCheckResult CheckData(const std::string& dir) {
  KeptBuffers kept;
  DataCheckResult result;
  std::string d = dir;
  if (d.empty() || d.back() != '/') d += '/';
  Checker(d, &result).Run();
  return result;
}

namespace {

// The mends of one table, gathered from the findings.
struct TableMends {
  const TableShape* shape = nullptr;
  std::string dbf;
  bool size = false;
  bool new_memo_file = false;
  std::string dbt;
  std::vector<const CheckFinding*> memo_references;
  std::set<std::string> indexes;  // the bare names of the indexes to build ("RCPNAM")
};

const TableShape* ShapeOfFile(const std::string& file) {
  const std::string upper = Upper(file);
  for (const TableShape& shape : kTables) {
    const std::string name(shape.name);
    if (upper == name + ".DBF" || upper == name + ".DBT") return &shape;
    for (const IndexDefinition& index : kAllIndexes) {
      if (index.area == shape.area && upper == std::string(index.file) + ".IND") return &shape;
    }
  }
  return nullptr;
}

// Sets the record count of the table to the whole records its file holds (a file cut short) or
// cuts what follows its records (bytes past them); either way one end mark follows the records.
Status MendSize(const std::string& path, std::string* done) {
  std::unique_ptr<File> file;
  DbfHeader h;
  uint64_t size = 0;
  Status s = Fs()->Open(path, OpenMode::kReadWrite, &file);
  if (s.ok()) s = ReadDbfLayout(file.get(), path, &h);
  if (s.ok()) s = file->Size(&size);
  if (!s.ok()) return s;
  const uint64_t room = size < h.header_length ? 0 : (size - h.header_length) / h.record_length;
  if (room < h.record_count) {
    const uint32_t before = h.record_count;
    h.record_count = static_cast<uint32_t>(room);
    s = file->Write(0, EncodeHeaderPrefix(h));
    *done = "its header counts the " + Plural(h.record_count, "whole record", "whole records") +
            " the file holds, no longer " + std::to_string(before);
    const uint64_t end = h.header_length + static_cast<uint64_t>(h.record_length) * h.record_count;
    if (s.ok()) s = file->Truncate(end);
    if (s.ok()) s = file->Write(end, std::string(1, kDbfEndOfFile));
    if (s.ok()) s = file->Sync();
    return s;
  }
  *done = "cut after its " + Plural(h.record_count, "record", "records");
  return CutPastEndMark(file.get(),
                        h.header_length + static_cast<uint64_t>(h.record_length) * h.record_count);
}

Status ClearMemoReference(const std::string& path, const CheckFinding& finding) {
  std::unique_ptr<File> file;
  DbfHeader h;
  Status s = Fs()->Open(path, OpenMode::kReadWrite, &file);
  if (s.ok()) s = ReadDbfLayout(file.get(), path, &h);
  if (!s.ok()) return s;
  const FieldDescriptor& f = h.fields[static_cast<size_t>(finding.field - 1)];
  const uint64_t at =
      h.header_length + static_cast<uint64_t>(h.record_length) * (finding.record - 1) + f.offset;
  // "No memo" as the engine stores it: the number 0 right-aligned.
  s = file->Write(at, std::string(f.length - 1, ' ') + "0");
  if (s.ok()) s = file->Sync();
  return s;
}

// Builds the named indexes of the table through the engine, as the program builds them when it
// cannot open one.
Status BuildIndexes(const std::string& dir, const TableMends& mends,
                    std::vector<std::string>* done) {
  const TableShape& shape = *mends.shape;
  const int area_before = CurrentArea();
  Select(shape.area);
  USE(dir + std::string(shape.name), &shape.buffer(), shape.buffer_size);
  Status s;
  if (ErrorCode() != 0) {
    s = Status::IoError(ErrorText(), ErrorCode());
  } else {
    for (const IndexDefinition& index : kAllIndexes) {
      if (index.area != shape.area || !mends.indexes.count(std::string(index.file))) continue;
      Index_On(index.key_maker, dir + std::string(index.built_as));
      if (ErrorCode() != 0) {
        s = Status::IoError(ErrorText(), ErrorCode());
        break;
      }
      done->push_back(std::string(index.file) + ".IND: built again from " + mends.dbf);
    }
  }
  USE("");
  ClearError();
  Select(area_before);
  return s;
}

}  // namespace

RepairResult RepairData(const std::string& dir, int keep) {
  RepairResult result;
  std::string d = dir;
  if (d.empty() || d.back() != '/') d += '/';
  result.before = CheckData(d);
  result.after = result.before;
  if (!result.before.ran || result.before.mendable() == 0) return result;

  const std::string folder = BackupFolderOf(d);
  Status s = MakeBackup(d, folder, &result.backup);
  if (!s.ok()) {
    result.failure = "No backup could be made first (" + s.message() + "), so nothing was mended.";
    return result;
  }
  RemoveOldBackups(folder, keep, result.backup);

  std::vector<std::string> names;
  static_cast<void>(Fs()->List(d.substr(0, d.size() - 1), &names));
  TableMends mends[kStyleArea + 1];
  for (const CheckFinding& f : result.before.findings) {
    if (!f.mendable()) continue;
    const TableShape* shape = ShapeOfFile(f.file);
    if (shape == nullptr) continue;
    TableMends& m = mends[shape->area];
    m.shape = shape;
    m.dbf = Find(names, std::string(shape->name) + ".DBF");
    switch (f.kind) {
      case Kind::kShortFile:
      case Kind::kBytesPastRecords:
        m.size = true;
        break;
      case Kind::kMissingMemoFile:
        m.new_memo_file = true;
        m.dbt = f.file;
        break;
      case Kind::kMemoOutside:
        m.memo_references.push_back(&f);
        break;
      case Kind::kMissingIndex:
      case Kind::kBadIndex:
        m.indexes.insert(f.file.substr(0, f.file.rfind('.')));
        break;
      default:
        break;
    }
  }

  const bool halt = HaltOnError();
  SetHaltOnError(false);
  for (TableMends& m : mends) {
    if (m.shape == nullptr || !s.ok()) continue;
    if (m.size) {
      std::string done;
      s = MendSize(d + m.dbf, &done);
      if (s.ok()) result.done.push_back(m.dbf + ": " + done);
      // The indexes hold keys of the records as they were counted.
      for (const IndexDefinition& index : kAllIndexes) {
        if (index.area == m.shape->area) m.indexes.insert(std::string(index.file));
      }
    }
    if (s.ok() && m.new_memo_file) {
      CreateMemoFile(d + std::string(m.shape->name));
      if (ErrorCode() != 0) s = Status::IoError(ErrorText(), ErrorCode());
      ClearError();
      if (s.ok()) result.done.push_back(m.dbt + ": made afresh, empty");
    }
    for (const CheckFinding* f : m.memo_references) {
      if (!s.ok()) break;
      s = ClearMemoReference(d + m.dbf, *f);
      if (s.ok()) {
        result.done.push_back(m.dbf + ": record " + std::to_string(f->record) +
                              ": memo reference cleared (" + f->text + ")");
      }
    }
    if (s.ok() && !m.indexes.empty()) s = BuildIndexes(d, m, &result.done);
  }
  SetHaltOnError(halt);
  if (!s.ok()) {
    result.failure = "The repair stopped: " + StatusText(s) + ". The data as it was is in " +
                     result.backup + ".";
  }
  result.after = CheckData(d);
  return result;
}

}  // namespace diduv
