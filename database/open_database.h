// Opening the brewing database at start: every table created when missing and opened in its
// fixed work area with its indexes, an index that cannot be opened rebuilt, empty tables given
// their placeholder record or the seed rows of the malt and style lists, and a recipe table of an
// earlier layout converted, with its hop table, to the current one. The engine's CloseDatabases
// closes them at the end.
#pragma once

#include <string>
#include <string_view>

#include "storage/engine.h"

namespace diduv {

// The seed files of the reference lists, looked for in the data directory.
inline constexpr std::string_view kMaltSeedFile = "ZYMSMALT.SDF";
inline constexpr std::string_view kStyleSeedFile = "ZYMSAHA.SDF";

// The names an upgrade gives the tables of the earlier layout; they stay as a backup.
inline constexpr std::string_view kOldRecipeData = "ZYMORCP.DBF";
inline constexpr std::string_view kOldRecipeMemo = "ZYMORCP.DBT";
inline constexpr std::string_view kOldHopData = "ZYMOHOP.DBF";

struct [[nodiscard]] OpenResult {
  bool ok = true;
  // For the user when the database could not be opened and the engine has reported nothing
  // itself (an upgrade that found the files of an earlier one in its way). Empty otherwise: an
  // engine failure has already gone to the engine's reporter.
  std::string message;
};

// Opens the six tables in work areas 1 to 6 of the data directory (tables.h), creating what is
// missing. On success work area 6 is current and SkipDeleted, four-digit years, CommitOnWrite,
// IndexCommit and HaltOnError are on. On failure it stops at the table that failed, leaves
// HaltOnError on and writes nothing more; the tables opened so far stay open.
// REQUIRES: InitEngine done, SetDataDirectory called.
OpenResult OpenDatabase();

// Puts the table of area (1 to 6) back as it was last committed, after writes that failed
// half-way (a full disk, a commit that did not reach the disk): the area is closed without
// writing anything, as a crash would leave it (DropArea), and opened again as OpenDatabase opens
// it. Opening cuts the records and memo texts no commit covers, and an index that no longer fits
// the table is rebuilt, so the table, its memo file and its indexes on disk and in memory hold
// exactly the committed records. The lists are not touched. Leaves area current on its first
// record and HaltOnError as it was. False when the table or an index cannot be opened again; the
// engine has then reported why (HaltOnError is on).
// REQUIRES: OpenDatabase succeeded; area is open.
bool ReopenTable(int area);

// The first record of an empty recipe (1), log (2), hop (3) or tasting (4) table: every field
// blank, the ID fields 0. Selects area n.
void AddPlaceholderRecord(int area);

// The first records of an empty malt (style) table: one record named " ", then the rows of
// ZYMSMALT.SDF (ZYMSAHA.SDF) when the file is in the data directory. Selects area 5 (6).
void SeedMaltTable();
void SeedStyleTable();

// Converts a recipe table of an earlier layout and its hop table: new tables are filled from the
// old ones (fields shared by name, memos included) with CDE_TYPE "T", UOM_RCP "gallons" and
// UOM_HOP "oz", under the temporary names ZYMNRCP.DBF, .DBT and ZYMNHOP.DBF, and put on disk;
// the four recipe and hop indexes are erased; then ZYMSRCP.DBF, .DBT and ZYMSHOP.DBF are renamed
// to ZYMORCP.DBF, .DBT and ZYMOHOP.DBF and the new tables take their names. An upgrade that stops
// half-way (the power fails) is undone or finished by the next OpenDatabase, so the old tables
// or the converted ones are always whole. The new recipe table is left open in area 1 without
// indexes, area 3 empty, area 1 current.
// When any of the three backup names is already taken (an earlier upgrade left it), or a rename
// fails, nothing is changed: the result is false with a message for the user in *message. An
// engine failure while converting goes to the engine's reporter (false, *message empty).
// REQUIRES: area 1 closed; HaltOnError off.
bool UpgradeRecipeFiles(std::string* message);

}  // namespace diduv
