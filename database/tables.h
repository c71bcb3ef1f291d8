// The catalogue of the brewing database: the data directory, the six tables with their files and
// field lists, the nine index files with their key makers, the IDs of new recipes and log
// entries, and the cascade deletes that keep the links between the tables consistent.
//
//   area  table     memo  record buffer       indexes (order)
//   1     ZYMSRCP   yes   RecipeRecord        RCPID (1), RCPNAM (2)
//   2     ZYMSLOG   yes   LogRecord           LOGID (1), RCPLID (2)
//   3     ZYMSHOP   no    HopAdditionRecord   HOPLID (1), HOPNAM (2)
//   4     ZYMSTST   yes   TastingRecord       TSTID (1)
//   5     ZYMSMALT  no    MaltRecord          MALTID (1)
//   6     ZYMSAHA   no    StyleRecord         AHAID (1)
//
// Links (none enforced by the engine): ZYMSLOG.ID_RCP -> ZYMSRCP.ID_RCP; ZYMSHOP.ID_LOG and
// ZYMSTST.ID_LOG -> ZYMSLOG.ID_LOG, where hop rows with ID_LOG 0 are the reference hops. The
// recipe, log, hop and tasting tables always hold a placeholder record with ID 0 that every list
// and lookup skips.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine.h"

namespace diduv {

// --- The data directory ---

// Sets the directory every table, index, seed and settings file lives in. A "/" is added when
// dir does not end with one. The program body calls it once before OpenDatabase.
void SetDataDirectory(std::string_view dir);
// The data directory with its trailing "/"; "" until SetDataDirectory.
const std::string& DataDirectory();

// The full path of the file called name (e.g. "ZYMSHST.DAT") in the data directory: the existing
// file whose name equals name in any letter case (the exact spelling first), else the data
// directory followed by name as given (ResolveCase through the engine's file system).
std::string DataFilePath(std::string_view name);
// True when a file called name exists in the data directory, in any letter case.
bool DataFileExists(std::string_view name);

// --- Files ---

inline constexpr std::string_view kRecipeTable = "ZYMSRCP";
inline constexpr std::string_view kLogTable = "ZYMSLOG";
inline constexpr std::string_view kHopTable = "ZYMSHOP";
inline constexpr std::string_view kTastingTable = "ZYMSTST";
inline constexpr std::string_view kMaltTable = "ZYMSMALT";
inline constexpr std::string_view kStyleTable = "ZYMSAHA";

// --- Schemas ---

// Appends one field definition. The name is cut to 10 characters and the type upper-cased.
// REQUIRES: the type is one of C, D, F, L, M, N; an N or F field is at most 19 wide with at most
// 15 decimals and, with decimals, at least decimals + 2 wide; a C field is at most 254 wide; the
// list holds fewer than 255 fields.
void AddFieldDefinition(std::vector<FieldDefinition>* fields, std::string_view name, char type,
                        int width, int decimals = 0);

// The field lists of the six tables, in field order.
std::vector<FieldDefinition> RecipeFields();
std::vector<FieldDefinition> LogFields();
std::vector<FieldDefinition> HopAdditionFields();
std::vector<FieldDefinition> TastingFields();
std::vector<FieldDefinition> MaltFields();
std::vector<FieldDefinition> StyleFields();

// Create (or overwrite) the table's DBF in the data directory, with its DBT when it has a memo
// field. The table is not left open. Failures are the engine's (ErrorCode, the reporter).
void CreateRecipeTable();
void CreateLogTable();
void CreateHopAdditionTable();
void CreateTastingTable();
void CreateMaltTable();
void CreateStyleTable();

// --- Key makers ---
// Each reads the shared buffer of its table (records.h) and returns a key of fixed length, as
// long as IDs stay within 5 digits and boil times and tasting numbers within 2.

std::string RecipeIdKey();       // StrInt(ID_RCP, 5)                              5
std::string RecipeNameKey();     // NAM_RCP padded or cut to 25                    25
std::string LogIdKey();          // StrInt(ID_LOG, 5)                              5
std::string LogRecipeDateKey();  // StrInt(ID_RCP, 5) + DateKey(DTE_ST)            13
std::string HopLogTimeKey();     // StrInt(ID_LOG, 5) + StrInt(TME_BOIL, 2)        7
std::string HopLogNameKey();     // StrInt(ID_LOG, 5) + NAM_HOP at 15 characters   20
std::string TastingKey();        // StrInt(ID_LOG, 5) + StrInt(NUM_TASTE, 2)       7
std::string MaltNameKey();       // UpperText(NAM_MALT) at 25 characters           25
std::string StyleNameKey();      // UpperText(NAM_STYLE) at 25 characters          25

// The fields the key makers of the indexes of a work area (1..6) read, as ConvertOnlyFields takes
// them: building those indexes (Index_On, and the REINDEX of a Pack) needs no other field of a
// record converted. Empty for any other area.
std::vector<std::string> IndexKeyFields(int area);

// --- Index files ---

// One index of a table: the name string it is opened under (SET_INDEX_TO), the one it is built
// under when it cannot be opened (Index_On), its order in its work area and its key maker.
struct IndexDefinition {
  int area;
  int order;
  std::string_view file;       // the bare file name, "RCPID"
  std::string_view opened_as;  // "RCPID NOCACHE"
  std::string_view built_as;   // "RCPID"
  std::string (*key_maker)();
  int key_length;
};

inline constexpr IndexDefinition kRecipeIdIndex{
    1, 1, "RCPID", "RCPID NOCACHE", "RCPID", &RecipeIdKey, 5};
inline constexpr IndexDefinition kRecipeNameIndex{
    1, 2, "RCPNAM", "RCPNAM", "RCPNAM", &RecipeNameKey, 25};
inline constexpr IndexDefinition kLogIdIndex{2, 1, "LOGID", "LOGID NOCACHE", "LOGID", &LogIdKey, 5};
inline constexpr IndexDefinition kLogRecipeIndex{
    2, 2, "RCPLID", "RCPLID DESCENDING NOCACHE", "RCPLID DESCENDING", &LogRecipeDateKey, 13};
inline constexpr IndexDefinition kHopTimeIndex{
    3, 1, "HOPLID", "HOPLID DESCENDING NOCACHE", "HOPLID DESCENDING", &HopLogTimeKey, 7};
inline constexpr IndexDefinition kHopNameIndex{
    3, 2, "HOPNAM", "HOPNAM DESCENDING", "HOPNAM DESCENDING", &HopLogNameKey, 20};
inline constexpr IndexDefinition kTastingIndex{4,       1,           "TSTID", "TSTID NOCACHE",
                                               "TSTID", &TastingKey, 7};
inline constexpr IndexDefinition kMaltIndex{
    5, 1, "MALTID", "MALTID NOCACHE", "MALTID", &MaltNameKey, 25};
inline constexpr IndexDefinition kStyleIndex{6, 1, "AHAID", "AHAID NOCACHE", "AHAID", &StyleNameKey,
                                             25};

// All nine, in work-area and order sequence.
inline constexpr IndexDefinition kAllIndexes[] = {kRecipeIdIndex,  kRecipeNameIndex, kLogIdIndex,
                                                  kLogRecipeIndex, kHopTimeIndex,    kHopNameIndex,
                                                  kTastingIndex,   kMaltIndex,       kStyleIndex};

// --- IDs ---

// IDs have five digits in their fields and keys.
inline constexpr int32_t kMaxRecordId = 99999;

// The ID for a new recipe (log entry): one above the highest ID_RCP (ID_LOG) in the table,
// records marked deleted included, so an ID is never given twice and a FIND by ID can never meet
// an older deleted record; 1 when the table holds only its placeholder or nothing. Selects work
// area 1 (2), makes RCPID (LOGID) controlling and moves the record pointer. The result may exceed
// kMaxRecordId; NewRecipeId and NewLogId check that.
int32_t NextRecipeId();
int32_t NextLogId();

// NextRecipeId (NextLogId) checked against the five-digit limit: the ID, or 0 with a message for
// the user in *refusal when the table has used up its IDs. Nothing is written either way.
int32_t NewRecipeId(std::string* refusal);
int32_t NewLogId(std::string* refusal);

// --- Cascade deletes ---
// Each marks records deleted (Pack removes them later) and returns 0 when the first record it
// searched for was found, -1 otherwise. They leave the work area they selected last current and
// change the controlling index of the tables they touch. An ID of 0 or below names the
// placeholder records and the reference hops, which are never deleted, and an ID above
// kMaxRecordId names no record: the result is -1 and nothing is touched.

// The tasting n (0..99; -1 and nothing touched otherwise) of a log entry (TSTID).
int16_t DeleteTasting(int32_t log, int32_t n);
// Every tasting of a log entry.
int16_t DeleteTastingsOfLog(int32_t log);
// Every hop addition of a log entry (HOPLID).
int16_t DeleteHopAdditionsOfLog(int32_t log);
// The log entry with its tastings and hop additions; those go even when the entry itself is
// missing (result -1 then).
int16_t DeleteLog(int32_t log);
// Every log entry of a recipe, each with its tastings and hop additions (RCPLID).
int16_t DeleteLogsOfRecipe(int32_t rcp);
// The recipe and everything brewed from it.
int16_t DeleteRecipe(int32_t rcp);

}  // namespace diduv
