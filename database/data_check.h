// The data check: the files of a data directory read as they are on disk (not through the
// program's lists or open tables) and every kind of damage named, file by file and record by
// record; and the repair of what is mechanical.
//
// For each of the six tables the check reads:
//   - the header against the file's size and the table's layout (its fields as DiduV makes
//     them): a file shorter than the records its header counts, or bytes past them;
//   - every record: its deletion flag, and the text of each date, number, logical and memo field;
//   - every memo reference (the recipe, log and tasting tables): the block must lie inside the
//     memo file;
//   - every index of the table: its header (signature, key length, the records it covers), its
//     tree, and the key it holds for each record against the key the record gives;
//   - the links between the tables: log entries of recipes that do not exist, hop additions and
//     tastings of log entries that do not exist. These are warnings: they are named, never
//     deleted, and do not count as damage.
// A recipe table of another layout, and the hop table beside it, are what an earlier version
// left: the program converts them at its next start (open_database.h), so they are a warning too,
// and their indexes are not read (the conversion builds them afresh).
// Records marked deleted are read like the others; only the links skip them (a deleted recipe
// does not exist for its log entries).
//
// The repair mends what is mechanical, after a backup of the data as it is: indexes are built
// again (those found wrong, and every index of a table that was mended); a table that ends in
// bytes past the records its header counts is cut after them, and one cut short gets the count
// of the whole records it holds; memo references outside the memo file are cleared, each record
// named (a missing memo file is made afresh, empty, first). What the repair cannot mend (a
// damaged header, an unreadable field, a missing table) is left for a backup to put right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace diduv {

struct CheckFinding {
  enum class Kind : uint8_t {
    kMissingTable,      // the table's file is not there
    kBadHeader,         // the header cannot be read, or the fields are not the table's
    kShortFile,         // the file holds fewer records than its header counts
    kBytesPastRecords,  // bytes after the records the header counts (past the end mark)
    kBadRecord,         // a deletion flag or a field's text is not valid
    kMissingMemoFile,   // the memo file is not there, or shorter than its header block
    kMemoOutside,       // a memo reference outside the memo file
    kMissingIndex,      // the index file is not there (the program builds it at start)
    kBadIndex,          // the index does not agree with its table
    kOrphan,            // a warning: a link to a record that does not exist
    kEarlierLayout,     // a warning: the recipe table (and with it the hop table) of an earlier
                        // version, which the program converts at its next start
  };
  Kind kind;
  std::string file;    // the file's name as the data directory spells it ("ZYMSRCP.DBF")
  int32_t record = 0;  // the record named (1 for the first), 0 for the file as a whole
  std::string text;    // what is wrong ("memo block 9001 is past the end of ZYMSRCP.DBT")
  // For kMemoOutside: the field (1 for the first) whose reference is cleared.
  int field = 0;

  // Orphans and tables of an earlier layout: named, but no damage.
  bool warning() const;
  // Whether the repair mends it.
  bool mendable() const;
  // "ZYMSRCP.DBF: record 17: memo block 9001 is past the end of ZYMSRCP.DBT"; a warning reads
  // "ZYMSLOG.DBF: record 4: warning: ...". Texts from the tables are shown in UTF-8.
  std::string Line() const;
};

struct DataCheckResult {
  // False when the check could not run at all (no tables in the directory): failure says why.
  bool ran = false;
  std::string failure;
  std::vector<CheckFinding> findings;
  int tables = 0;   // tables read
  int indexes = 0;  // indexes read

  int damage() const;  // findings that are not warnings
  int warnings() const;
  int mendable() const;  // damage the repair mends
  // The line after the findings: "No damage found in 6 tables and 9 indexes." or "3 problems
  // found in 6 tables and 9 indexes (2 can be mended with --repair); 1 warning."
  std::string Summary() const;
  // Every finding's line, then the summary.
  std::vector<std::string> Lines() const;
};

// Checks the data directory dir (with its trailing "/") as above. Only reads.
// REQUIRES: every table of dir is closed or committed; the country and century settings are the
// program's (the index keys of dates follow them). The tables' shared record buffers are left as
// they were.
DataCheckResult CheckData(const std::string& dir);

struct RepairResult {
  DataCheckResult before;         // the check the repair started from
  std::string backup;             // the backup made first; "" when nothing needed mending
  std::vector<std::string> done;  // one line per mend: "ZYMSRCP.DBF: record 17: memo reference
                                  // cleared", "RCPNAM.IND: built again"
  DataCheckResult after;          // the check after mending (before, when nothing was mended)
  std::string failure;            // why the repair stopped (a backup that failed: then nothing
                                  // was changed)

  // The check's lines, then what the repair did: the backup, one line per mend, the failure if
  // any, and the check made again afterwards (its findings, then its summary).
  std::vector<std::string> Lines() const;
};

// Checks dir, and when something can be mended, backs it up into its backups folder (keeping the
// newest keep backups) and mends it as above, then checks again.
// REQUIRES: the tables of dir are closed; CheckData's other requirements.
RepairResult RepairData(const std::string& dir, int keep);

}  // namespace diduv
