// The recipe details and the proposals for a new recipe (see recipe_proposal.h).
#include "recipes/recipe_proposal.h"

#include <algorithm>

#include "storage/text.h"

namespace diduv {

namespace {

// Turns the free text of a recipe into proposed details, and details into the fields of a stored
// recipe and back. ProposedDetails joins the name and gravity searches with the first unit of the
// list. DetailsOf and ApplyDetails are the two directions between numbers and texts, and they are
// not exact inverses, since texts are cut and numbers formatted. Nothing is kept between calls
// except the constant unit list.
constexpr std::string_view kTemplatePrefix = "Template";
constexpr std::string_view kGravityMark = "1.0";
constexpr size_t kGravityLength = 5;

// True for an empty text, which is what lets a bare "1.0" at the end of a line count as a gravity.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<std::string>& UnitList() {
  static const std::vector<std::string> units = {"gallons", "imp gal", "liters"};
  return units;
}

std::string ProposedName(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string text;
    text.reserve(line.size());
    // TABs inside the line go too, without a blank in their place: "Pale\tAle" becomes "PaleAle".
    for (char c : line) {
      if (c != '\t') text.push_back(c);
    }
    text = TrimLeft(text);
    if (text.empty()) continue;
    // Ends the search instead of trying the next line, so the text below a template heading is not
    // proposed.
    if (std::string_view(text).substr(0, kTemplatePrefix.size()) == kTemplatePrefix) return "";
    text = TrimRight(text);
    if (text.size() > static_cast<size_t>(kDetailsNameCapacity)) {
      text.resize(kDetailsNameCapacity);
    }
    return text;
  }
  return "";
}

void ProposedGravities(const std::vector<std::string>& lines, std::string* sg, std::string* fg) {
  sg->clear();
  fg->clear();
  bool any = false;
  for (const std::string& line : lines) {
    for (size_t at = line.find(kGravityMark); at != std::string::npos;
         at = line.find(kGravityMark, at + 1)) {
      // Near the end of the line substr returns fewer than five characters. A longer figure is
      // cut: "1.0456" gives "1.045".
      const std::string candidate = line.substr(at, kGravityLength);
      if (!AllDigits(std::string_view(candidate).substr(kGravityMark.size()))) continue;
      // All candidates begin with "1.0", so comparing texts orders them as numbers. From "1.012
      // 1.060 1.040" the first sets both, 1.060 then raises sg, and 1.040 changes neither.
      if (!any || candidate > *sg) *sg = candidate;
      // The flag is needed here: fg starts empty, and no candidate is less than an empty text.
      if (!any || candidate < *fg) *fg = candidate;
      any = true;
    }
  }
}

RecipeDetails ProposedDetails(const std::vector<std::string>& lines) {
  RecipeDetails details;
  details.name = ProposedName(lines);
  ProposedGravities(lines, &details.sg, &details.fg);
  details.unit = UnitList().front();
  return details;
}

RecipeDetails DetailsOf(const RecipeData& recipe) {
  RecipeDetails details;
  details.name = recipe.name;
  details.method = recipe.method;
  details.category = recipe.category;
  details.sg = StrReal(recipe.sg, 5, 3);
  details.fg = StrReal(recipe.fg, 5, 3);
  details.volume = StrReal(recipe.volume, 4, 1);
  details.unit = recipe.unit;
  details.age_weeks = StrInt(recipe.age_weeks, 2);
  return details;
}

void ApplyDetails(const RecipeDetails& details, RecipeData* recipe) {
  auto cut = [](const std::string& text, size_t n) { return text.substr(0, n); };
  // Shorter than the 66 characters the dialog accepts: a name of 60 is stored as its first 50.
  // Cutting comes before trimming, so a blank left at the cut goes as well.
  recipe->name = TrimRight(cut(details.name, 50));
  recipe->method = TrimRight(cut(details.method, kDetailsMethodCapacity));
  recipe->category = TrimRight(cut(details.category, kDetailsCategoryCapacity));
  recipe->unit = TrimRight(cut(details.unit, kDetailsUnitCapacity));
  // An empty text reads as 0, so a gravity left blank is shown as "0.000" the next time.
  recipe->sg = ValReal(details.sg);
  recipe->fg = ValReal(details.fg);
  recipe->volume = ValReal(details.volume);
  recipe->age_weeks = ValLong(details.age_weeks);
}

std::string CloseCheckText(const std::string& file_name) {
  if (file_name.empty()) return "Untitled file has changed. Save?";
  return "File \"" + file_name + "\" has changed.  Save?";
}

}  // namespace diduv
