// The record buffers of the six brewing tables and the one buffer of each that the program's
// windows share. Each type lists its members in the field order of its table, so the engine can
// convert raw DBF records into it and back and check its size against the table's layout when the
// table is opened (error 216 for a table of another layout). The sizes are fixed: recipes 138,
// log entries 53, hop additions 40, tastings 82, malts 40, styles 71.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/record_buffer.h"

namespace diduv {

// ZYMSRCP, work area 1: one beer recipe.
struct RecipeRecord : RecordBuffer {
  int32_t ID_RCP = 0;      // N 5: recipe ID, from 1; 0 only in the placeholder record
  Text<1> CDE_TYPE;        // C 1: "T" free-text recipe, "F" formulated recipe
  Text<50> NAM_RCP;        // C 50: recipe name
  Text<25> CAT_RCP;        // C 25: category (style) name
  double QTY_RCP = 0;      // N 4.1: batch volume
  Text<7> UOM_RCP;         // C 7: "gallons", "imp gal" or "liters"
  int32_t TME_AGE_WK = 0;  // N 2: aging time in weeks
  Text<15> TXT_METHOD;     // C 15: brewing method
  double AVG_SG = 0;       // N 5.3: starting gravity
  double AVG_FG = 0;       // N 5.3: ending gravity
  int32_t QTY_EFF = 0;     // N 3: extract efficiency in percent
  MemoBlock TXT_RCP = 0;   // M: the recipe text

  std::vector<MemberRef> Members() override;
};

// ZYMSLOG, work area 2: the brewing log of one batch.
struct LogRecord : RecordBuffer {
  int32_t ID_LOG = 0;     // N 5: log entry ID, from 1; 0 only in the placeholder record
  int32_t ID_RCP = 0;     // N 5: the recipe brewed
  DateText DTE_ST;        // D: brew day
  double ST_GRAV = 0;     // N 5.3: measured starting gravity
  DateText DTE_END;       // D: bottling day
  double END_GRAV = 0;    // N 5.3: measured finishing gravity
  double QTY_HOP_IB = 0;  // N 5.1: bitterness of the batch in IBU
  MemoBlock TXT_LOG = 0;  // M: log notes

  std::vector<MemberRef> Members() override;
};

// ZYMSHOP, work area 3: a hop addition of a log entry, or a reference hop (ID_LOG 0).
struct HopAdditionRecord : RecordBuffer {
  int32_t ID_LOG = 0;    // N 5: the log entry; 0 for a reference hop
  Text<15> NAM_HOP;      // C 15: hop variety
  double QTY_AAU = 0;    // N 4.1: alpha acid percentage
  double QTY_OZ = 0;     // N 6.2: amount, in UOM_HOP
  Text<2> UOM_HOP;       // C 2: "oz"
  int32_t TME_BOIL = 0;  // N 2: boil time in minutes

  std::vector<MemberRef> Members() override;
};

// ZYMSTST, work area 4: one tasting or judging of a log entry.
struct TastingRecord : RecordBuffer {
  int32_t ID_LOG = 0;       // N 5: the log entry tasted; 0 only in the placeholder record
  int32_t NUM_TASTE = 0;    // N 2: number of the tasting within its log entry
  Text<25> NAM_JUDGE;       // C 25: judged by
  DateText DTE_TASTE;       // D: judged on
  int32_t CDE_CLAR = 0;     // N 1: clarity
  int32_t CDE_HEAD = 0;     // N 1: head retention
  int32_t CDE_AROMA = 0;    // N 1: aroma and bouquet
  int32_t CDE_BAL = 0;      // N 2: balance
  int32_t CDE_AFTER = 0;    // N 1: aftertaste
  int32_t CDE_BUBBLE = 0;   // N 1: carbonation
  int32_t CDE_BODY = 0;     // N 1: body
  int32_t CDE_DRINK = 0;    // N 2: drinkability
  MemoBlock TXT_NOTES = 0;  // M: tasting notes

  std::vector<MemberRef> Members() override;
};

// ZYMSMALT, work area 5: a malt, extract or sugar of the reference list.
struct MaltRecord : RecordBuffer {
  Text<25> NAM_MALT;      // C 25: name
  double QTY_OG = 0;      // N 5.3: gravity of one pound in one US gallon
  double QTY_LOV = 0;     // N 5.1: colour in degrees Lovibond
  bool SWT_MASH = false;  // L: must be mashed

  std::vector<MemberRef> Members() override;
};

// ZYMSAHA, work area 6: a beer style with its ranges.
struct StyleRecord : RecordBuffer {
  Text<25> NAM_STYLE;   // C 25: style name
  double MIN_GRAV = 0;  // N 5.3: lowest original gravity
  double MAX_GRAV = 0;  // N 5.3: highest original gravity
  double MIN_ALC = 0;   // N 4.1: lowest alcohol by volume, percent
  double MAX_ALC = 0;   // N 4.1: highest alcohol by volume, percent
  int32_t MIN_IBU = 0;  // N 3: lowest bitterness
  int32_t MAX_IBU = 0;  // N 3: highest bitterness
  double MIN_SRM = 0;   // N 5.1: lowest colour in SRM
  double MAX_SRM = 0;   // N 5.1: highest colour in SRM

  std::vector<MemberRef> Members() override;
};

// The buffer sizes passed to USE.
inline constexpr uint16_t kRecipeRecordSize = 138;
inline constexpr uint16_t kLogRecordSize = 53;
inline constexpr uint16_t kHopAdditionRecordSize = 40;
inline constexpr uint16_t kTastingRecordSize = 82;
inline constexpr uint16_t kMaltRecordSize = 40;
inline constexpr uint16_t kStyleRecordSize = 71;

// The work areas the tables are fixed to.
inline constexpr int kRecipeArea = 1;
inline constexpr int kLogArea = 2;
inline constexpr int kHopArea = 3;
inline constexpr int kTastingArea = 4;
inline constexpr int kMaltArea = 5;
inline constexpr int kStyleArea = 6;

// The installed session's one buffer per table (database/session.h), bound to its work area by
// OpenDatabase. Every window reads and fills these after selecting the table's work area.
RecipeRecord& Recipe();
LogRecord& LogEntry();
HopAdditionRecord& HopAddition();
TastingRecord& Tasting();
MaltRecord& Malt();
StyleRecord& Style();

}  // namespace diduv
