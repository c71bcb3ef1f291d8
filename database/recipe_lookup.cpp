// Finding stored recipes by list line, name key and template prefix (see recipe_lookup.h).
#include "database/recipe_lookup.h"

#include <algorithm>

#include "database/lists.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr std::string_view kTemplatePrefix = "Template";

constexpr size_t kNameKeyLength = 25;
// The width of NAM_RCP.
constexpr size_t kRecipeNameLength = 50;

// Positions area 1 on the first visible record whose name key is key (RCPNAM controlling); false
// at end of file when there is none.
bool FindNameKey(const std::string& key) {
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeNameIndex.order);
  FIND(key);
  return Found() && !dEOF();
}

// Whether the current recipe's RCPNAM key (RecipeNameKey) is key, without making the key.
// REQUIRES: key is kNameKeyLength long.
bool HasNameKey(std::string_view key) {
  const std::string_view name(Recipe().NAM_RCP);
  const size_t n = std::min(name.size(), kNameKeyLength);
  return name.substr(0, n) == key.substr(0, n) &&
         key.find_first_not_of(' ', n) == std::string_view::npos;
}

}  // namespace

std::string RecipeNameOfLine(std::string_view line) {
  line = line.substr(0, kRecipeLineLength);
  const size_t tab = line.rfind('\t');
  if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  return TrimRight(line);
}

bool FindRecipeByName(std::string_view name, FoundRecipe* found) {
  Select(kRecipeArea);
  GoTop();
  SET_ORDER_TO(kRecipeNameIndex.order);
  bool hit = false;
  if (!name.empty()) {
    // The whole key, padded as the key maker pads the name: a bare prefix would take "Amber" to
    // "Amber Ale" once "Amber" itself is gone.
    FIND(PadRight(name.substr(0, kRecipeNameIndex.key_length), kRecipeNameIndex.key_length));
    hit = Found() && Recipe().ID_RCP != 0;
  }
  if (hit) {
    found->id = Recipe().ID_RCP;
    found->formulated = std::string_view(Recipe().CDE_TYPE) == "F";
    found->line = RecipeLine();
  }
  SET_ORDER_TO(kRecipeIdIndex.order);
  return hit;
}

std::vector<std::string> TemplateLines() {
  SortedTextList templates;
  Select(kRecipeArea);
  GoTop();
  SET_ORDER_TO(kRecipeNameIndex.order);
  FIND(kTemplatePrefix);
  if (Found()) {
    Set_While_To([] {
      return std::string_view(Recipe().NAM_RCP).substr(0, kTemplatePrefix.size()) ==
             kTemplatePrefix;
    });
    while (!dEOF() && ErrorCode() == 0) {
      if (Recipe().ID_RCP != 0) templates.Add(RecipeLine());
      SKIP(1);
    }
    Set_While_To(nullptr);
  }
  SET_ORDER_TO(kRecipeIdIndex.order);
  GoTop();
  return templates.items();
}

std::string NameKeyOf(std::string_view name) {
  std::string key(name.substr(0, kNameKeyLength));
  key.resize(kNameKeyLength, ' ');
  return key;
}

bool RecipeNameKeyStored(std::string_view name) {
  const std::string key = NameKeyOf(name);
  // No record of that key at all (the usual answer when importing): nothing to read.
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeNameIndex.order);
  if (!IndexHoldsKey(key)) return false;
  // The placeholder record (ID 0, blank name) shares the key of a blank name; it is no recipe.
  for (bool on = FindNameKey(key); on && !dEOF() && ErrorCode() == 0 && RecipeNameKey() == key;
       SKIP(1)) {
    if (Recipe().ID_RCP != 0) return true;
  }
  return false;
}

std::vector<std::string> StoredNamesOfKey(std::string_view name) {
  const std::string key = NameKeyOf(name);
  std::vector<std::string> names;
  for (bool on = FindNameKey(key); on && !dEOF() && ErrorCode() == 0 && RecipeNameKey() == key;
       SKIP(1)) {
    if (Recipe().ID_RCP != 0) names.push_back(TrimRight(std::string_view(Recipe().NAM_RCP)));
  }
  return names;
}

std::string UniqueRecipeName(std::string_view name) {
  const std::string whole = TrimRight(name.substr(0, kRecipeNameLength));
  if (!RecipeNameKeyStored(whole)) return whole;
  for (int n = 2; n <= 99; ++n) {
    const std::string tag = " (" + std::to_string(n) + ")";
    // The tag ends within the key: in front of the last word that starts inside the room left.
    const size_t room = kNameKeyLength - tag.size();
    size_t at = whole.size() <= room ? whole.size() : whole.rfind(' ', room);
    if (at == std::string::npos || at == 0) at = std::min(room, whole.size());
    const std::string head = TrimRight(whole.substr(0, at));
    const std::string tail = TrimLeft(whole.substr(at));
    std::string candidate = head + tag + (tail.empty() ? "" : " " + tail);
    candidate = TrimRight(candidate.substr(0, kRecipeNameLength));
    if (!RecipeNameKeyStored(candidate)) return candidate;
  }
  return "";
}

const std::vector<RecipeData>& RecipeLineWalk::RecipesOf(std::string_view line) {
  // The name is what follows the line's last TAB (category, TAB, name when sorted by category).
  const size_t tab = line.rfind('\t');
  const std::string_view name = tab == std::string_view::npos ? line : line.substr(tab + 1);
  // The key made over the walk's own string: no allocation per line.
  std::string& key = key_;
  key.assign(name.substr(0, kNameKeyLength));
  key.resize(kNameKeyLength, ' ');
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeNameIndex.order);
  // The record the last walk stopped on is the first of its key in RCPNAM order: every record
  // of a smaller key came before it. When it has this line's key, no search is needed.
  bool on = stopped_at_ != 0 && !dEOF() && RecNo() == stopped_at_ && HasNameKey(key);
  if (!on) on = FindNameKey(key);
  size_t found = 0;
  for (; on && !dEOF() && ErrorCode() == 0 && HasNameKey(key); SKIP(1)) {
    if (Recipe().ID_RCP != 0 && RecipeLine() == line) {
      if (found == recipes_.size()) recipes_.emplace_back();
      if (text_bodies_) {
        if (found == texts_.size()) texts_.emplace_back();
        LoadCurrentRecipeWithTextBody(&recipes_[found], &texts_[found]);
      } else {
        LoadCurrentRecipe(&recipes_[found]);
      }
      ++found;
    }
  }
  recipes_.resize(found);
  if (text_bodies_) texts_.resize(found);
  stopped_at_ = (on && !dEOF() && ErrorCode() == 0) ? RecNo() : 0;
  return recipes_;
}

}  // namespace diduv
