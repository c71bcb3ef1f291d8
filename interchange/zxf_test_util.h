// The fixture of the exchange tests: real tables in a fresh data directory, recipes stored
// through the recipe store, exchange files written and read as bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "storage/engine.h"
#include "testing/database_fixture.h"
#include "testing/temp_files.h"

namespace diduv {

// The text of recipe i of ManyRecipes.
inline std::vector<std::string> ManyRecipesText(int i) {
  return {"Recipe " + std::to_string(i), "//MALT", "6 lb pale malt extract"};
}

// A ZXF file of count recipes: recipe i is named "Recipe i", with the category "Cat i", the
// method "M i" and the text ManyRecipesText(i).
inline std::string ManyRecipes(int count) {
  std::string file;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    file += "DRecipe " + n + ",Cat " + n + ",5.0,4,M " + n + ",1.050,1.012,T,gallons,75\r\n";
    for (const std::string& line : ManyRecipesText(i)) file += "M" + line + "\r\n";
  }
  return file;
}

// A recipe in a failure message.
inline void PrintTo(const RecipeData& r, std::ostream* os) {
  *os << "{" << r.id << " " << r.type << " '" << r.name << "' '" << r.category << "' " << r.volume
      << " '" << r.unit << "' " << r.age_weeks << " '" << r.method << "' " << r.sg << " " << r.fg
      << " " << r.efficiency << " lines:";
  for (const std::string& l : r.lines) *os << " '" << l << "'";
  *os << "}";
}

class ExchangeTest : public testing::DatabaseTest {
 protected:
  ExchangeTest() { Open(); }

  static RecipeData Sample(const std::string& name, std::vector<std::string> lines = {}) {
    RecipeData r;
    r.name = name;
    r.category = "Pale Ale";
    r.method = "Extract";
    r.unit = "gallons";
    r.volume = 5;
    r.age_weeks = 4;
    r.sg = 1.050;
    r.fg = 1.012;
    r.efficiency = 75;
    r.lines = std::move(lines);
    return r;
  }

  int32_t Store(RecipeData r) {
    const StoreOutcome outcome = StoreRecipe(&r);
    EXPECT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;
    return outcome.id;
  }

  // Every stored recipe, by ID.
  std::vector<RecipeData> Stored() {
    std::vector<RecipeData> all;
    for (int32_t id = 1; id <= 200; ++id) {
      RecipeData r;
      if (LoadRecipe(id, &r)) all.push_back(r);
    }
    return all;
  }

  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const RecipeData& r : Stored()) names.push_back(r.name);
    return names;
  }

  void Write(const std::string& name, const std::string& bytes) {
    testing::WriteBytes(File(name), bytes);
  }
  std::string Read(const std::string& name) { return testing::ReadBytes(File(name)); }
};

}  // namespace diduv
