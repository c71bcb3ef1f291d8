// The recipe details as the recipe details dialog shows them, and what the recipe window proposes
// for a recipe that was never saved: the name from the first line of the text that holds anything,
// the gravities from the "1.0..." figures the text mentions, the volume unit "gallons". Also the
// way the details go to and from a stored recipe. Pure code over code page 437 texts; the window
// calls it and shows the result.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "database/recipe_store.h"

namespace diduv {

// The capacities of the fields of the recipe details dialog (the most characters each control
// accepts).
inline constexpr int kDetailsNameCapacity = 66;
inline constexpr int kDetailsMethodCapacity = 15;
inline constexpr int kDetailsCategoryCapacity = 25;
inline constexpr int kDetailsGravityCapacity = 5;
inline constexpr int kDetailsVolumeCapacity = 4;
inline constexpr int kDetailsUnitCapacity = 7;
inline constexpr int kDetailsAgeCapacity = 2;

// The volume units of the unit list, in the order the list shows them.
const std::vector<std::string>& UnitList();

// The values of the recipe details dialog, as texts the way the controls show them.
struct RecipeDetails {
  std::string name;
  std::string method;
  std::string category;
  std::string sg;  // starting gravity
  std::string fg;  // ending gravity
  std::string volume;
  std::string unit;
  std::string age_weeks;

  bool operator==(const RecipeDetails&) const = default;
};

// The name proposed for the text's lines: the first line that still holds a character once its
// TABs and then its leading blanks are removed, without its trailing blanks and cut to the name's
// capacity. A line whose first eight characters are "Template" proposes no name (a recipe
// started from a template needs a name of its own). "" when every line is empty.
std::string ProposedName(const std::vector<std::string>& lines);

// The gravities proposed for the text's lines. Every occurrence of "1.0" with the characters
// after it, five at most, is a candidate when those characters are all digits ("1.048", "1.0" at
// the end of a line; "1.0a" is none). The candidates are compared as texts: the greatest is the
// starting gravity, the smallest the ending gravity. Both "" without a candidate.
void ProposedGravities(const std::vector<std::string>& lines, std::string* sg, std::string* fg);

// The details proposed for a recipe never saved: all empty but the proposed name, gravities and
// the unit "gallons".
RecipeDetails ProposedDetails(const std::vector<std::string>& lines);

// The details of a stored recipe as the dialog shows them: the texts as stored, the volume
// StrReal(volume, 4, 1), the age StrInt(age, 2), the gravities StrReal(gravity, 5, 3).
RecipeDetails DetailsOf(const RecipeData& recipe);

// Puts details into recipe: the texts cut to their fields (the name to 50 characters), the
// numbers read with ValReal and ValLong. The text, ID, type and efficiency are left as they are.
void ApplyDetails(const RecipeDetails& details, RecipeData* recipe);

// The question of the close check for a window with the given caption file name ("" when it has
// none).
std::string CloseCheckText(const std::string& file_name);
inline constexpr char kCloseCheckCaption[] = "File Changed";

}  // namespace diduv
