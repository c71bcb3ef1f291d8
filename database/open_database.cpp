// OpenDatabase and its helpers: creating, opening, indexing, seeding and upgrading the tables.
//
// HaltOnError is off only around the recipe table's USE (whose size mismatch, error 216, marks
// the earlier layout) and around each index open (a missing or stale index is rebuilt without a
// word). Everywhere else an engine failure goes to the reporter. After every step that can fail
// the code checks ErrorCode and stops, so a damaged table is never written over by the steps that
// follow (a placeholder record, seed rows).
#include "database/open_database.h"

#include <initializer_list>
#include <vector>

#include "database/records.h"
#include "database/screen_seams.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/error_state.h"
#include "storage/index.h"

namespace diduv {

namespace {

constexpr uint16_t kSizeMismatch = 216;

std::string InDataDirectory(std::string_view name) { return DataDirectory() + std::string(name); }

bool Failed() { return ErrorCode() != 0; }

// Reports the failure recorded while HaltOnError was off, now that it is on, so the user sees the
// engine's own message for it.
void ReportRecordedFailure() {
  const uint16_t code = ErrorCode();
  const std::string text = ErrorText();
  SetHaltOnError(true);
  RaiseError(code, text);
}

// Opens the index as its order; when that fails (missing, stale, damaged) builds it afresh and
// opens it again. Runs with HaltOnError off. A second failure is reported: the table cannot be
// used safely without its index.
bool OpenIndex(const IndexDefinition& index) {
  SET_INDEX_TO(InDataDirectory(index.opened_as), index.key_maker, index.order);
  if (!Failed()) return true;
  // The keys read a few fields of every record; only those are converted.
  ConvertOnlyFields(IndexKeyFields(index.area));
  Index_On(index.key_maker, InDataDirectory(index.built_as));
  ConvertAllFields();
  SET_INDEX_TO(InDataDirectory(index.opened_as), index.key_maker, index.order);
  if (!Failed()) return true;
  ReportRecordedFailure();
  return false;
}

bool OpenIndexes(std::initializer_list<IndexDefinition> indexes) {
  SetHaltOnError(false);
  for (const IndexDefinition& index : indexes) {
    if (!OpenIndex(index)) return false;
  }
  SetHaltOnError(true);
  return true;
}

// Steps shared by tables 2 to 6: create when missing, USE (HaltOnError on), indexes, SkipDeleted,
// first records when empty, GoTop.
bool OpenTable(int area, std::string_view table, void (*create)(), RecordBuffer* buffer,
               uint16_t size, std::initializer_list<IndexDefinition> indexes,
               void (*first_records)()) {
  Select(area);
  SetHaltOnError(true);
  if (!DataFileExists(std::string(table) + ".DBF")) {
    create();
    if (Failed()) return false;
  }
  USE(InDataDirectory(table), buffer, size);
  if (Failed()) return false;
  if (!OpenIndexes(indexes)) return false;
  SetDeleted(true);
  if (RecCount() == 0) {
    first_records();
    if (Failed()) return false;
    // The first records are on disk at once, header and all: a reader that opens the table
    // meanwhile sees them (the commit switches are off until the start ends).
    Commit();
    if (Failed()) return false;
  }
  GoTop();
  return !Failed();
}

bool FinishInterruptedUpgrade(std::string* message);

// The indexes of area in their order, as OpenDatabase opens them.
std::vector<IndexDefinition> IndexesOf(int area) {
  std::vector<IndexDefinition> indexes;
  for (const IndexDefinition& index : kAllIndexes) {
    if (index.area == area) indexes.push_back(index);
  }
  return indexes;
}

bool OpenRecipeTable(std::string* message) {
  Select(kRecipeArea);
  if (!FinishInterruptedUpgrade(message)) {
    SetHaltOnError(true);
    return false;
  }
  SetHaltOnError(true);
  if (!DataFileExists(std::string(kRecipeTable) + ".DBF")) {
    CreateRecipeTable();
    if (Failed()) return false;
  }
  SetHaltOnError(false);
  USE(InDataDirectory(kRecipeTable), &Recipe(), kRecipeRecordSize);
  if (ErrorCode() == kSizeMismatch) {
    USE("");
    if (!UpgradeRecipeFiles(message)) {
      SetHaltOnError(true);
      return false;
    }
    SetHaltOnError(false);
  } else if (Failed()) {
    ReportRecordedFailure();
    return false;
  }
  if (!OpenIndexes({kRecipeIdIndex, kRecipeNameIndex})) return false;
  SetDeleted(true);
  if (RecCount() == 0) {
    AddPlaceholderRecord(kRecipeArea);
    if (Failed()) return false;
    Commit();
    if (Failed()) return false;
  }
  GoTop();
  return !Failed();
}

void Seed(int area, FieldText& name, std::string_view seed_file) {
  Select(area);
  ClearRecord();
  name = " ";
  Append();
  if (Failed()) return;
  if (DataFileExists(seed_file)) AppendFromSDF(DataFilePath(seed_file));
}

// The names the converted tables have while an upgrade builds them, before they take the places
// of the tables of the earlier layout.
constexpr std::string_view kNewRecipeData = "ZYMNRCP.DBF";
constexpr std::string_view kNewRecipeMemo = "ZYMNRCP.DBT";
constexpr std::string_view kNewHopData = "ZYMNHOP.DBF";

// Which of the tables of the earlier layout are there, each with the name it moves to.
struct Move {
  std::string from;
  std::string to;
  bool hop_table;
};

std::vector<Move> UpgradeMoves() {
  struct Names {
    std::string_view from;
    std::string_view to;
    bool hop_table;
  };
  const Names names[] = {{"ZYMSRCP.DBF", kOldRecipeData, false},
                         {"ZYMSRCP.DBT", kOldRecipeMemo, false},
                         {"ZYMSHOP.DBF", kOldHopData, true}};
  std::vector<Move> moves;
  for (const Names& n : names) {
    if (DataFileExists(n.from)) {
      moves.push_back({DataFilePath(n.from), DataFilePath(n.to), n.hop_table});
    }
  }
  return moves;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += (i + 1 == names.size()) ? " and " : ", ";
    joined += names[i];
  }
  return joined;
}

std::string BareName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string WithoutExtension(std::string_view name) {
  return std::string(name.substr(0, name.rfind('.')));
}

// Fills the new table of the current area from the table of the earlier layout and sets the
// fields that layout did not have on every record.
template <typename SetNewFields>
bool ConvertFrom(std::string_view old_file, SetNewFields set_new_fields) {
  AppendFrom(InDataDirectory(old_file));
  if (Failed()) return false;
  GoTop();
  while (!Failed() && !dEOF()) {
    set_new_fields();
    Replace();
    if (Failed()) return false;
    SKIP(1);
  }
  return !Failed();
}

void DeleteNewTables() {
  for (std::string_view name : {kNewRecipeData, kNewRecipeMemo, kNewHopData}) {
    if (DataFileExists(name)) (void)EngineFileSystem()->Delete(DataFilePath(name));
  }
}

// Builds the converted tables under their temporary names from the tables of the earlier layout,
// which are only read, and closes them, which puts them on disk. Failures go to the reporter.
bool ConvertTables(bool has_hop_table) {
  SetHaltOnError(true);
  Select(kRecipeArea);
  CreateDbf(InDataDirectory(kNewRecipeData), RecipeFields());
  if (Failed()) return false;
  USE(InDataDirectory(WithoutExtension(kNewRecipeData)), &Recipe(), kRecipeRecordSize);
  if (Failed()) return false;
  if (!ConvertFrom(kRecipeTable, [] {
        Recipe().CDE_TYPE = "T";
        Recipe().UOM_RCP = "gallons";
      })) {
    return false;
  }
  USE("");
  if (Failed()) return false;
  if (has_hop_table) {
    Select(kHopArea);
    CreateDbf(InDataDirectory(kNewHopData), HopAdditionFields());
    if (Failed()) return false;
    USE(InDataDirectory(WithoutExtension(kNewHopData)), &HopAddition(), kHopAdditionRecordSize);
    if (Failed()) return false;
    if (!ConvertFrom(kHopTable, [] { HopAddition().UOM_HOP = "oz"; })) return false;
    USE("");
    if (Failed()) return false;
  }
  return true;
}

// The renames that put the converted tables in place, in the order they are made: the tables of
// the earlier layout become the backups, then the converted ones take their names, the recipe
// table last. So while the converted recipe table still has its temporary name beside the backup
// of the old one, the renames were begun with the conversion complete, and what is left of them
// can be made from what is on disk (FinishInterruptedUpgrade).
std::vector<Move> InstallMoves(const std::vector<Move>& backups, bool has_hop_table) {
  std::vector<Move> moves = backups;
  moves.push_back({DataFilePath(kNewRecipeMemo), DataFilePath("ZYMSRCP.DBT"), false});
  if (has_hop_table) {
    moves.push_back({DataFilePath(kNewHopData), DataFilePath("ZYMSHOP.DBF"), true});
  }
  moves.push_back({DataFilePath(kNewRecipeData), DataFilePath("ZYMSRCP.DBF"), false});
  return moves;
}

// An upgrade that stopped half-way (the program ended, the power failed) is finished or undone
// before the recipe table is opened: converted tables whose renames never began may be
// incomplete and are removed (the upgrade then runs again from the untouched old tables);
// renames that began are completed. False with a message for the user when a rename fails.
bool FinishInterruptedUpgrade(std::string* message) {
  if (!DataFileExists(kNewRecipeData)) return true;
  if (!DataFileExists(kOldRecipeData)) {
    DeleteNewTables();
    return true;
  }
  struct Step {
    std::string_view from;
    std::string_view to;
    std::string_view only_with;  // a converted file without which this step is not part of it
  };
  const Step steps[] = {{"ZYMSRCP.DBT", kOldRecipeMemo, kNewRecipeMemo},
                        {"ZYMSHOP.DBF", kOldHopData, kNewHopData},
                        {kNewRecipeMemo, "ZYMSRCP.DBT", ""},
                        {kNewHopData, "ZYMSHOP.DBF", ""},
                        {kNewRecipeData, "ZYMSRCP.DBF", ""}};
  SetHaltOnError(false);
  for (const Step& step : steps) {
    if (!DataFileExists(step.from) || DataFileExists(step.to)) continue;
    if (!step.only_with.empty() && !DataFileExists(step.only_with)) continue;
    RenameFile(DataFilePath(step.from), DataFilePath(step.to));
    if (Failed()) {
      *message = "The conversion of the recipe table in " + DataDirectory() +
                 " was interrupted, and " + std::string(step.from) + " could not be renamed to " +
                 std::string(step.to) + " (" + ErrorDescription(ErrorCode()) +
                 ") to finish it. Rename it yourself and start DiduV again.";
      return false;
    }
  }
  (void)EngineFileSystem()->SyncDir(DataDirectory());
  ClearError();
  return true;
}

}  // namespace

void AddPlaceholderRecord(int area) {
  Select(area);
  ClearRecord();
  switch (area) {
    case kRecipeArea:
      Recipe().ID_RCP = 0;
      break;
    case kLogArea:
      LogEntry().ID_LOG = 0;
      LogEntry().ID_RCP = 0;
      break;
    case kHopArea:
      HopAddition().ID_LOG = 0;
      break;
    case kTastingArea:
      Tasting().ID_LOG = 0;
      Tasting().NUM_TASTE = 0;
      break;
    default:
      break;
  }
  Append();
}

void SeedMaltTable() { Seed(kMaltArea, Malt().NAM_MALT, kMaltSeedFile); }

void SeedStyleTable() { Seed(kStyleArea, Style().NAM_STYLE, kStyleSeedFile); }

bool UpgradeRecipeFiles(std::string* message) {
  StatusSeam& status = UpgradeStatus();
  status.Open("Upgrade Recipe File", "Upgrading Recipes...");

  // Every backup name is checked before anything is written, whether or not this upgrade has a
  // table to put there: going on over the backup of an earlier upgrade would fill the new table
  // from that older backup and lose the unconverted recipes, and a backup of an earlier upgrade
  // left beside this one's would pass for one of its files.
  const std::vector<Move> backups = UpgradeMoves();
  std::vector<std::string> in_the_way;
  for (std::string_view name : {kOldRecipeData, kOldRecipeMemo, kOldHopData}) {
    if (DataFileExists(name)) in_the_way.push_back(BareName(DataFilePath(name)));
  }
  bool ok = in_the_way.empty();
  if (!ok) {
    *message = "The recipe table in " + DataDirectory() +
               " has an earlier layout and must be converted, but " + JoinNames(in_the_way) +
               (in_the_way.size() == 1 ? " is" : " are") +
               " already there from an earlier conversion. Move " +
               (in_the_way.size() == 1 ? "it" : "them") +
               " to another folder and start DiduV again. Nothing has been changed.";
  }
  bool has_hop_table = false;
  for (const Move& move : backups) has_hop_table = has_hop_table || move.hop_table;

  // The converted tables are built beside the old ones and put on disk before any file is
  // renamed, so that whenever the upgrade stops, either the old tables are still in place, whole,
  // or the converted ones are complete (see FinishInterruptedUpgrade).
  if (ok) {
    ClearError();
    ok = ConvertTables(has_hop_table);
    if (!ok) {
      message->clear();  // the engine has reported the failure
      SetHaltOnError(false);
      CloseDatabases();
      DeleteNewTables();
    }
  }
  if (ok) {
    SetHaltOnError(false);
    for (std::string_view index : {"RCPID.IND", "RCPNAM.IND", "HOPLID.IND", "HOPNAM.IND"}) {
      EraseFiles(InDataDirectory(index));
    }
    ClearError();
  }
  if (ok) {
    const std::vector<Move> moves = InstallMoves(backups, has_hop_table);
    std::vector<const Move*> done;
    for (size_t i = 0; ok && i < moves.size(); ++i) {
      SetHaltOnError(false);
      RenameFile(moves[i].from, moves[i].to);
      if (Failed()) {
        *message = "The recipe table in " + DataDirectory() +
                   " has an earlier layout and must be converted, but " + BareName(moves[i].from) +
                   " could not be renamed to " + BareName(moves[i].to) + " (" +
                   ErrorDescription(ErrorCode()) + ")";
        // The renames made so far are undone, last first. One that fails stops the undoing: the
        // files are then half way, and only the converted tables can finish the upgrade (the next
        // start does so from what is on disk, FinishInterruptedUpgrade), so they are kept.
        std::string undo_failure;
        for (auto it = done.rbegin(); it != done.rend() && undo_failure.empty(); ++it) {
          RenameFile((*it)->to, (*it)->from);
          if (Failed()) {
            undo_failure = BareName((*it)->to) + " could not be renamed back to " +
                           BareName((*it)->from) + " (" + ErrorDescription(ErrorCode()) + ")";
          }
        }
        if (undo_failure.empty()) {
          DeleteNewTables();
          *message += ". Nothing has been changed.";
        } else {
          std::vector<std::string> kept;
          for (std::string_view name : {kNewRecipeData, kNewRecipeMemo, kNewHopData}) {
            if (DataFileExists(name)) kept.push_back(BareName(DataFilePath(name)));
          }
          *message += ", and " + undo_failure + ". The converted tables are kept as " +
                      JoinNames(kept) + "; DiduV finishes the conversion from them when it is " +
                      "started again.";
        }
        ok = false;
      } else {
        done.push_back(&moves[i]);
      }
    }
    (void)EngineFileSystem()->SyncDir(DataDirectory());
  }
  if (ok) {
    SetHaltOnError(true);
    Select(kRecipeArea);
    USE(InDataDirectory(kRecipeTable), &Recipe(), kRecipeRecordSize);
    if (Failed()) {
      ok = false;
      message->clear();
    }
  }

  status.Close();
  Select(kRecipeArea);
  return ok;
}

bool ReopenTable(int area) {
  const bool halt = HaltOnError();
  Select(area);
  const std::string table = DbfName();
  RecordBuffer* buffer = CurrentBuffer();
  if (table.empty() || buffer == nullptr) return false;
  DropArea();
  SetHaltOnError(true);
  USE(table, buffer, buffer->size());
  if (Failed()) return false;
  SetHaltOnError(false);
  for (const IndexDefinition& index : IndexesOf(area)) {
    if (!OpenIndex(index)) return false;
  }
  SetDeleted(true);
  SetHaltOnError(true);
  GoTop();
  if (Failed()) return false;
  SetHaltOnError(halt);
  return true;
}

OpenResult OpenDatabase() {
  OpenResult result;
  result.ok =
      OpenRecipeTable(&result.message) &&
      OpenTable(kLogArea, kLogTable, &CreateLogTable, &LogEntry(), kLogRecordSize,
                {kLogIdIndex, kLogRecipeIndex}, [] { AddPlaceholderRecord(kLogArea); }) &&
      OpenTable(kHopArea, kHopTable, &CreateHopAdditionTable, &HopAddition(),
                kHopAdditionRecordSize, {kHopTimeIndex, kHopNameIndex},
                [] { AddPlaceholderRecord(kHopArea); }) &&
      OpenTable(kTastingArea, kTastingTable, &CreateTastingTable, &Tasting(), kTastingRecordSize,
                {kTastingIndex}, [] { AddPlaceholderRecord(kTastingArea); }) &&
      OpenTable(kMaltArea, kMaltTable, &CreateMaltTable, &Malt(), kMaltRecordSize, {kMaltIndex},
                &SeedMaltTable) &&
      OpenTable(kStyleArea, kStyleTable, &CreateStyleTable, &Style(), kStyleRecordSize,
                {kStyleIndex}, &SeedStyleTable);
  SetHaltOnError(true);
  if (result.ok) {
    SetCentury(true);
    SetCommitOnWrite(true);
    SetIndexCommit(true);
  }
  return result;
}

}  // namespace diduv
