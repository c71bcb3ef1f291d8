// Loading and storing one recipe: the record of ZYMSRCP with its text in the TXT_RCP memo, and the
// lists that follow the recipe table (RecipeList, CategoryList, MethodList). The recipe window, the
// formulator and the exchange import store recipes through StoreRecipe; nothing else writes
// recipes.
//
// A recipe's text is a sequence of memo lines. A recipe keeps text lines of at most 254
// characters (a memo line could hold 255, but an exchange file writes each text line behind an "M"
// and its readers keep 255 characters of a line) and a memo at most 1024 lines: a longer line is
// stored as several lines broken at its last blank before the limit (at the limit when it has
// none), and a text that would need more than 1024 lines is refused before anything is written,
// so a text never loses characters silently. A number is stored only when its field holds it: the
// table would otherwise keep "*" in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/record_buffer.h"

namespace diduv {

// A recipe as the windows and the exchange files see it: texts without their trailing blanks.
struct RecipeData {
  int32_t id = 0;                  // ID_RCP; 0 for a recipe never stored
  std::string type = "T";          // CDE_TYPE: "T" a free-text recipe, "F" a formulated one
  std::string name;                // at most 50 characters are stored
  std::string category;            // 25
  double volume = 0;               // QTY_RCP, 0 to 99.9
  std::string unit;                // 7: "gallons", "imp gal", "liters"
  int32_t age_weeks = 0;           // 0 to 99
  std::string method;              // 15
  double sg = 0;                   // AVG_SG
  double fg = 0;                   // AVG_FG
  int32_t efficiency = 0;          // QTY_EFF, percent
  std::vector<std::string> lines;  // the text, one entry per line, without line ends

  bool operator==(const RecipeData&) const = default;
};

// Loads the recipe with ID id into *recipe (its text included). False, with *recipe unchanged,
// when no recipe has that ID (or id is 0, the placeholder). Selects work area 1 with RCPID
// controlling.
bool LoadRecipe(int32_t id, RecipeData* recipe);

// Every line of the memo field of the current record's buffer, in order (none for an empty
// memo); the memo file of the current work area is read.
std::vector<std::string> ReadMemoLines(MemoBlock& field);

// Loads the recipe the buffer of work area 1 holds (the current record) into *recipe, its text
// included, without moving the record pointer: for a walk that has found its recipes already.
// REQUIRES: work area 1 is current and positioned on a recipe.
void LoadCurrentRecipe(RecipeData* recipe);
// LoadCurrentRecipe for a writer that copies the text on as it is: recipe->lines are left empty
// and *text receives the text's lines each followed by CR LF (ReadMemoLinesBody). The error is
// set when the text could not be read.
void LoadCurrentRecipeWithTextBody(RecipeData* recipe, std::string* text);

// Whether a recipe with ID id is in the table (not the placeholder, not marked deleted).
bool RecipeExists(int32_t id);

// The longest line of a recipe's text.
inline constexpr size_t kRecipeTextLineLength = 254;

// The memo lines text is stored as: each line broken at the last blank within width characters
// (at width when it has none), the blank ending the first part.
std::vector<std::string> MemoLinesOf(const std::vector<std::string>& text,
                                     size_t width = kRecipeTextLineLength);

// The first number of recipe that its field of the recipe table cannot hold (one the table would
// keep as "*": the aging time 2147483647 in a field of two digits, a gravity of 12.5 in one of
// 5 characters with 3 decimals), in plain words that name the field:
//   "the aging time in weeks 2147483647 does not fit the recipe table (2 characters)";
// "" when every number fits.
std::string NumberThatDoesNotFit(const RecipeData& recipe);

struct StoreOptions {
  // Write the text (a new recipe always gets it): false keeps the stored memo as it is.
  bool write_text = true;
  // Keep RecipeList, CategoryList and MethodList in step. A bulk run (an import of thousands of
  // recipes) turns it off and rebuilds the lists once at its end.
  bool keep_lists_in_step = true;
  // The ID a new recipe gets, for a bulk run that appends recipe after recipe: NewRecipeId's
  // before the first, one more than the last stored after it (the table then gives no other).
  // 0, or an ID beyond the five digits, asks the table.
  int32_t next_id = 0;
};

struct StoreOutcome {
  enum class Status {
    kStored,        // written; id is the recipe's ID
    kTooManyLines,  // the text needs more than 1024 memo lines; nothing written
    kDoesNotFit,    // a number does not fit its field (NumberThatDoesNotFit); nothing written
    kNoIds,         // the table has used up its five-digit IDs; nothing written
    kFailed,        // the engine refused a write (it has reported the error)
  };
  Status status = Status::kFailed;
  int32_t id = 0;
  // The recipe's ID named a recipe that is no longer in the table: it was stored as a new recipe
  // with a new ID instead (never over another record).
  bool stored_as_new = false;
  // For the user when not stored: what is wrong, in plain words.
  std::string message;
};

// Stores recipe: a new recipe (id 0, or an ID no longer in the table) is appended with the next
// free ID from a blank record, so every field not set here is blank; a stored one is replaced in
// place, its recipe line in RecipeList replaced by the new one. RecipeList is built first when it
// is empty, so that it stays in step. A category or method not yet in CategoryList or MethodList
// is added. Texts longer than their fields are cut (the name to 50 characters). On kStored,
// recipe->id is the stored ID. On kTooManyLines, kDoesNotFit and kNoIds nothing has been written
// (the message says why); on kFailed the engine has reported the error and the table holds the
// recipe as it was or as it was to be. The lists change only on kStored.
StoreOutcome StoreRecipe(RecipeData* recipe, const StoreOptions& options = {});

// Appends recipe as a new record with ID id from a blank record (every field not set here is
// blank), lines written as its memo through a memo stream: the write StoreRecipe makes for a new
// recipe once its ID is chosen, without the ID check and the lists, for bulk loaders that number
// their recipes themselves. False when the engine refused a write (it has reported why).
// REQUIRES: the recipe table is open in work area 1; lines are memo lines (MemoLinesOf), at most
// 1024 of them.
bool AppendRecipeRecord(int32_t id, const RecipeData& recipe,
                        const std::vector<std::string>& lines);

// Deletes the recipe with ID id, with its log entries and their hop additions and tastings, and
// removes its line from RecipeList. False when no such recipe is in the table.
bool DeleteStoredRecipe(int32_t id);

}  // namespace diduv
