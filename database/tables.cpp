// The data directory, the field lists and table creation, and the nine key makers.
#include "database/tables.h"

#include <cassert>
#include <cctype>

#include "database/records.h"
#include "database/session.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// A text exactly n characters long: cut, or padded with blanks.
std::string Fixed(std::string_view text, int n) {
  std::string s = PadRight(text, n);
  s.resize(static_cast<size_t>(n), ' ');
  return s;
}

void CreateTable(std::string_view name, const std::vector<FieldDefinition>& fields) {
  CreateDbf(DataDirectory() + std::string(name) + ".DBF", fields);
}

}  // namespace

void SetDataDirectory(std::string_view dir) {
  std::string& value = CurrentSession().data_directory;
  value.assign(dir);
  if (!value.empty() && value.back() != '/') value.push_back('/');
}

const std::string& DataDirectory() { return CurrentSession().data_directory; }

std::string DataFilePath(std::string_view name) {
  return ResolveCase(EngineFileSystem(), DataDirectory() + std::string(name));
}

bool DataFileExists(std::string_view name) {
  return EngineFileSystem()->Exists(DataFilePath(name));
}

void AddFieldDefinition(std::vector<FieldDefinition>* fields, std::string_view name, char type,
                        int width, int decimals) {
  FieldDefinition def;
  def.name.assign(name.substr(0, 10));
  def.type = static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
  assert(std::string_view("CDFLMN").find(def.type) != std::string_view::npos);
  if (def.type == 'N' || def.type == 'F') {
    assert(width <= 19 && decimals <= 15);
    assert(decimals == 0 || width >= decimals + 2);
  }
  if (def.type == 'C') assert(width <= 254);
  assert(fields->size() < 255);
  def.length = static_cast<uint8_t>(width);
  def.decimals = static_cast<uint8_t>(decimals);
  fields->push_back(def);
}

std::vector<FieldDefinition> RecipeFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "ID_RCP", 'N', 5);
  AddFieldDefinition(&f, "CDE_TYPE", 'C', 1);
  AddFieldDefinition(&f, "NAM_RCP", 'C', 50);
  AddFieldDefinition(&f, "CAT_RCP", 'C', 25);
  AddFieldDefinition(&f, "QTY_RCP", 'N', 4, 1);
  AddFieldDefinition(&f, "UOM_RCP", 'C', 7);
  AddFieldDefinition(&f, "TME_AGE_WK", 'N', 2);
  AddFieldDefinition(&f, "TXT_METHOD", 'C', 15);
  AddFieldDefinition(&f, "AVG_SG", 'N', 5, 3);
  AddFieldDefinition(&f, "AVG_FG", 'N', 5, 3);
  AddFieldDefinition(&f, "QTY_EFF", 'N', 3);
  AddFieldDefinition(&f, "TXT_RCP", 'M', 10);
  return f;
}

std::vector<FieldDefinition> LogFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "ID_LOG", 'N', 5);
  AddFieldDefinition(&f, "ID_RCP", 'N', 5);
  AddFieldDefinition(&f, "DTE_ST", 'D', 8);
  AddFieldDefinition(&f, "ST_GRAV", 'N', 5, 3);
  AddFieldDefinition(&f, "DTE_END", 'D', 8);
  AddFieldDefinition(&f, "END_GRAV", 'N', 5, 3);
  AddFieldDefinition(&f, "QTY_HOP_IB", 'N', 5, 1);
  AddFieldDefinition(&f, "TXT_LOG", 'M', 10);
  return f;
}

std::vector<FieldDefinition> HopAdditionFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "ID_LOG", 'N', 5);
  AddFieldDefinition(&f, "NAM_HOP", 'C', 15);
  AddFieldDefinition(&f, "QTY_AAU", 'N', 4, 1);
  AddFieldDefinition(&f, "QTY_OZ", 'N', 6, 2);
  AddFieldDefinition(&f, "UOM_HOP", 'C', 2);
  AddFieldDefinition(&f, "TME_BOIL", 'N', 2);
  return f;
}

std::vector<FieldDefinition> TastingFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "ID_LOG", 'N', 5);
  AddFieldDefinition(&f, "NUM_TASTE", 'N', 2);
  AddFieldDefinition(&f, "NAM_JUDGE", 'C', 25);
  AddFieldDefinition(&f, "DTE_TASTE", 'D', 8);
  AddFieldDefinition(&f, "CDE_CLAR", 'N', 1);
  AddFieldDefinition(&f, "CDE_HEAD", 'N', 1);
  AddFieldDefinition(&f, "CDE_AROMA", 'N', 1);
  AddFieldDefinition(&f, "CDE_BAL", 'N', 2);
  AddFieldDefinition(&f, "CDE_AFTER", 'N', 1);
  AddFieldDefinition(&f, "CDE_BUBBLE", 'N', 1);
  AddFieldDefinition(&f, "CDE_BODY", 'N', 1);
  AddFieldDefinition(&f, "CDE_DRINK", 'N', 2);
  AddFieldDefinition(&f, "TXT_NOTES", 'M', 10);
  return f;
}

std::vector<FieldDefinition> MaltFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "NAM_MALT", 'C', 25);
  AddFieldDefinition(&f, "QTY_OG", 'N', 5, 3);
  AddFieldDefinition(&f, "QTY_LOV", 'N', 5, 1);
  AddFieldDefinition(&f, "SWT_MASH", 'L', 1);
  return f;
}

std::vector<FieldDefinition> StyleFields() {
  std::vector<FieldDefinition> f;
  AddFieldDefinition(&f, "NAM_STYLE", 'C', 25);
  AddFieldDefinition(&f, "MIN_GRAV", 'N', 5, 3);
  AddFieldDefinition(&f, "MAX_GRAV", 'N', 5, 3);
  AddFieldDefinition(&f, "MIN_ALC", 'N', 4, 1);
  AddFieldDefinition(&f, "MAX_ALC", 'N', 4, 1);
  AddFieldDefinition(&f, "MIN_IBU", 'N', 3);
  AddFieldDefinition(&f, "MAX_IBU", 'N', 3);
  AddFieldDefinition(&f, "MIN_SRM", 'N', 5, 1);
  AddFieldDefinition(&f, "MAX_SRM", 'N', 5, 1);
  return f;
}

void CreateRecipeTable() { CreateTable(kRecipeTable, RecipeFields()); }
void CreateLogTable() { CreateTable(kLogTable, LogFields()); }
void CreateHopAdditionTable() { CreateTable(kHopTable, HopAdditionFields()); }
void CreateTastingTable() { CreateTable(kTastingTable, TastingFields()); }
void CreateMaltTable() { CreateTable(kMaltTable, MaltFields()); }
void CreateStyleTable() { CreateTable(kStyleTable, StyleFields()); }

// The C members are padded to their width here as well as by the engine: a buffer the program
// has just filled ("Cascade") holds the short text until the record is written and read back,
// and the key must have its full length either way.

std::string RecipeIdKey() { return StrInt(Recipe().ID_RCP, 5); }

std::string RecipeNameKey() { return Fixed(Recipe().NAM_RCP, 25); }

std::string LogIdKey() { return StrInt(LogEntry().ID_LOG, 5); }

// Within one recipe the RCPLID index runs newest brew day first (it is DESCENDING); an entry
// without a start date has the blank key and comes after all dated ones.
std::string LogRecipeDateKey() {
  const LogRecord& log = LogEntry();
  return StrInt(log.ID_RCP, 5) + Fixed(DateKey(log.DTE_ST), 8);
}

// Descending: the additions of one log entry run from the longest boil to the shortest.
std::string HopLogTimeKey() {
  const HopAdditionRecord& hop = HopAddition();
  return StrInt(hop.ID_LOG, 5) + StrInt(hop.TME_BOIL, 2);
}

std::string HopLogNameKey() {
  const HopAdditionRecord& hop = HopAddition();
  return StrInt(hop.ID_LOG, 5) + Fixed(hop.NAM_HOP, 15);
}

std::string TastingKey() {
  const TastingRecord& tasting = Tasting();
  return StrInt(tasting.ID_LOG, 5) + StrInt(tasting.NUM_TASTE, 2);
}

// Malt and style names are looked up whatever their letter case.
std::string MaltNameKey() { return Fixed(UpperText(Malt().NAM_MALT), 25); }

std::string StyleNameKey() { return Fixed(UpperText(Style().NAM_STYLE), 25); }

std::vector<std::string> IndexKeyFields(int area) {
  switch (area) {
    case kRecipeArea:
      return {"ID_RCP", "NAM_RCP"};
    case kLogArea:
      return {"ID_LOG", "ID_RCP", "DTE_ST"};
    case kHopArea:
      return {"ID_LOG", "TME_BOIL", "NAM_HOP"};
    case kTastingArea:
      return {"ID_LOG", "NUM_TASTE"};
    case kMaltArea:
      return {"NAM_MALT"};
    case kStyleArea:
      return {"NAM_STYLE"};
    default:
      return {};
  }
}

}  // namespace diduv
