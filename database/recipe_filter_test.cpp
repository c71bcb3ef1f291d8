// The recipe filter on real tables: each criterion and its boundaries, the search words in any
// letter case (accented letters too), a search line kept whole, two lines as "either", the
// filter kept for a rebuild of the list, and a cancelled run leaving no filter behind.
#include "database/recipe_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/country.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Splits search text into words, then runs recipe filters over tables holding a small set of
// stored recipes and compares what the recipe list holds afterwards. RunRecipeFilter fills the
// same list that BuildRecipeList fills and that the tests read through Listed. The list, the
// filter in force and the country code live outside the test bodies, so cases that share a test
// must reset the filter between runs. Upper-casing depends on the country code, which is why the
// sharp s checks set 49 first.
TEST(SearchWordsTest, LinesUpperCasedOnceEach) {
  const std::string long_line(300, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"empty", "", {}},
      {"crlf lines, empty ones skipped", "cascade\r\n\r\nHallertau\r\n", {"CASCADE", "HALLERTAU"}},
      {"lf lines as the edit control gives them", "saaz\nfuggles", {"SAAZ", "FUGGLES"}},
      {"duplicates in any case count once", "Cascade\ncascade\nCASCADE", {"CASCADE"}},
      {"blanks are part of a word", " ale ", {" ALE "}},
      {"accented letters of code page 437",
       "m\x81nchner",
       {"M\x9a"
        "NCHNER"}},
      {"a line over 255 characters is kept whole", long_line, {std::string(300, 'X')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchWords(c.text), c.words);
  }
  // A long line of sharp s becomes twice as many capitals in Germany, none of them cut.
  SetCountryCode(49);
  EXPECT_EQ(SearchWords(std::string(200, '\xe1')), std::vector<std::string>{std::string(400, 'S')});
  // The country code is not held by the test, so 1 is put back for whatever runs next in this
  // process.
  SetCountryCode(1);
}

class RecipeFilterTest : public testing::DatabaseTest {
 protected:
  RecipeFilterTest() {
    Open();
    // In name order a list line is the bare recipe name, so Listed can be compared with names;
    // sorting by category would put the category and a TAB in front.
    SetSortOrder('N');
  }

  // Leaves the id for StoreRecipe to give: it writes the new number back into r, and that is what
  // Add returns.
  int32_t Add(const std::string& name, const std::string& category, const std::string& method,
              double sg, double fg, std::vector<std::string> lines = {}) {
    RecipeData r;
    r.name = name;
    r.category = category;
    r.method = method;
    r.sg = sg;
    r.fg = fg;
    r.lines = std::move(lines);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    return r.id;
  }

  // Six recipes: 1.050/1.010 is 5.2 % alcohol, 1.040/1.010 is 3.9 %, 1.060/1.015 is 5.8 %.
  void AddCellar() {
    // The id is kept for the log entry at the end, which makes Amber the one recipe the
    // logged-only case lists.
    const int32_t amber = Add("Amber", "Ale", "All Grain", 1.050, 1.010,
                              {"8 lb pale malt", "1 oz Cascade at 60 min"});
    Add("Bitter", "Ale", "Extract", 1.040, 1.010, {"2 oz CASCADE pellets", "ale yeast"});
    Add("Helles", "Lager", "All Grain", 1.060, 1.015,
        {"Pilsner malt",
         "M\x9a"
         "NCHNER style decoction"});
    Add("Unmeasured", "Lager", "Extract", 0, 0, {"hallertau", "no gravity taken"});
    Add("Half done", "Stout", "Partial Mash", 1.052, 0, {"roast barley"});
    // A memo line of 255 characters, as the memo holds it (the recipe store keeps 254).
    RecipeData long_line;
    long_line.name = "Long line";
    long_line.category = "Stout";
    long_line.method = "Extract";
    // These gravities give an alcohol figure between the limits tried below: it passes a minimum
    // of 4.0 but not one of 5.2.
    long_line.sg = 1.045;
    long_line.fg = 1.011;
    // AppendRecipeRecord writes the lines as given, where StoreRecipe would break this one into
    // parts and no 255-character word could match. It also leaves RecipeList alone, so the recipe
    // shows up only once the list is built from the table.
    EXPECT_TRUE(AppendRecipeRecord(NextRecipeId(), long_line, {std::string(255, 'x')}));
    AddLog(1, amber, "03/14/1994");
  }

  static std::vector<std::string> Listed() { return RecipeList().items(); }
};

TEST_F(RecipeFilterTest, EachCriterionNarrowsTheList) {
  AddCellar();
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    RecipeFilter filter;
    Names listed;
  };
  // Starts from a default filter, so a case sets just the criteria it is about. The parameter is
  // auto because every lambda passed in has a type of its own.
  auto with = [](auto set) {
    RecipeFilter f;
    set(f);
    return f;
  };
  // Names stand in list order, not in the order stored. A gravity of 0 counts as a number for the
  // gravity limits, so a maximum of 1.010 keeps Half done and Unmeasured, while either alcohol
  // limit drops them.
  const Case cases[] = {
      {"no criterion lists every recipe",
       {},
       Names{"Amber", "Bitter", "Half done", "Helles", "Long line", "Unmeasured"}},
      {"category equal, letter case counts", with([](RecipeFilter& f) { f.category = "Ale"; }),
       Names{"Amber", "Bitter"}},
      {"category in other letter case matches none",
       with([](RecipeFilter& f) { f.category = "ale"; }), Names{}},
      {"method", with([](RecipeFilter& f) { f.method = "All Grain"; }), Names{"Amber", "Helles"}},
      {"logged recipes only", with([](RecipeFilter& f) { f.logged_only = true; }), Names{"Amber"}},
      {"starting gravity min on its boundary, max empty",
       with([](RecipeFilter& f) { f.sg_min = "1.050"; }), Names{"Amber", "Half done", "Helles"}},
      {"starting gravity range", with([](RecipeFilter& f) {
         // Both ends belong to the range: Bitter at 1.040 and Amber at 1.050 pass, Half done at
         // 1.052 does not.
         f.sg_min = "1.040";
         f.sg_max = "1.050";
       }),
       Names{"Amber", "Bitter", "Long line"}},
      {"ending gravity max only", with([](RecipeFilter& f) { f.fg_max = "1.010"; }),
       Names{"Amber", "Bitter", "Half done", "Unmeasured"}},
      {"alcohol min rejects every recipe without both gravities",
       with([](RecipeFilter& f) { f.alcohol_min = "4.0"; }), Names{"Amber", "Helles", "Long line"}},
      {"alcohol min on the rounded figure", with([](RecipeFilter& f) { f.alcohol_min = "5.2"; }),
       Names{"Amber", "Helles"}},
      {"alcohol just above it", with([](RecipeFilter& f) { f.alcohol_min = "5.3"; }),
       Names{"Helles"}},
      {"alcohol max only still needs both gravities",
       with([](RecipeFilter& f) { f.alcohol_max = "5.2"; }), Names{"Amber", "Bitter", "Long line"}},
      {"lower-case word finds Cascade and CASCADE",
       with([](RecipeFilter& f) { f.search_text = "cascade"; }), Names{"Amber", "Bitter"}},
      {"two lines pass a recipe holding either",
       with([](RecipeFilter& f) { f.search_text = "roast\r\nHALLERTAU"; }),
       Names{"Half done", "Unmeasured"}},
      {"accented letters match their capitals",
       with([](RecipeFilter& f) { f.search_text = "m\x81nchner"; }), Names{"Helles"}},
      {"a word longer than any memo line is used whole and finds nothing",
       with([](RecipeFilter& f) { f.search_text = std::string(300, 'x'); }), Names{}},
      {"a word of 255 characters finds the line it fills",
       with([](RecipeFilter& f) { f.search_text = std::string(255, 'X'); }), Names{"Long line"}},
      {"criteria combine", with([](RecipeFilter& f) {
         // Different criteria must all hold, unlike the lines of the search text: Amber is an Ale
         // too, but only Bitter has a line with "yeast".
         f.category = "Ale";
         f.search_text = "yeast";
       }),
       Names{"Bitter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // True means the run went to its end, not that something matched: the cases expecting an empty
    // list need it as well.
    ASSERT_TRUE(RunRecipeFilter(c.filter, nullptr));
    EXPECT_EQ(Listed(), c.listed);
    // Holds for the first case too: a filter without criteria still counts as in force.
    EXPECT_TRUE(FilterActive());
    EXPECT_EQ(CurrentArea(), kRecipeArea);
    ResetRecipeFilter();
  }
  EXPECT_TRUE(reports().empty()) << ReportTexts();
}

TEST_F(RecipeFilterTest, SharpSMatchesDoubleSInGermany) {
  SetCountryCode(49);
  // The literal is split after \xe1 because a hex escape takes every hex digit that follows, and
  // the b of "bier" is one.
  Add("Weizen", "Wheat", "All Grain", 1.050, 1.012,
      {"Wei\xe1"
       "bier yeast"});
  RecipeFilter f;
  f.search_text = "weiss";
  ASSERT_TRUE(RunRecipeFilter(f, nullptr));
  EXPECT_EQ(Listed(), std::vector<std::string>{"Weizen"});
}

TEST_F(RecipeFilterTest, FilterStaysInForceUntilReset) {
  AddCellar();
  RecipeFilter f;
  f.category = "Lager";
  ASSERT_TRUE(RunRecipeFilter(f, nullptr));
  // ASSERT, since the next line dereferences the pointer.
  ASSERT_NE(ActiveRecipeFilter(), nullptr);
  EXPECT_EQ(*ActiveRecipeFilter(), f);

  // A rebuild while the filter is in force (a save that found the list empty) stays narrowed.
  RecipeList().Clear();
  BuildRecipeList();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Helles", "Unmeasured"}));

  ResetRecipeFilter();
  EXPECT_FALSE(FilterActive());
  EXPECT_EQ(ActiveRecipeFilter(), nullptr);
  // The reset empties the list and does not refill it; the full list comes back only with the next
  // BuildRecipeList.
  EXPECT_TRUE(RecipeList().empty());
  BuildRecipeList();
  EXPECT_EQ(Listed().size(), 6u);
}

TEST_F(RecipeFilterTest, CancelStopsTheRunAndResetsTheFilter) {
  AddCellar();
  std::vector<std::string> seen;
  RecipeFilter f;
  f.search_text = "malt";
  // The callback gets the name of each recipe as the run reaches it, matching or not: Bitter has
  // no "malt" and is still shown. Returning true goes on; here the first call leaves one name (1 <
  // 2, go on), the second leaves two (stop).
  const bool listed = RunRecipeFilter(f, [&seen](const std::string& name) {
    seen.push_back(name);
    return seen.size() < 2;  // Cancel pressed while the second recipe shows
  });
  EXPECT_FALSE(listed);
  EXPECT_EQ(seen, (std::vector<std::string>{"Amber", "Bitter"}));  // RCPID order, then stopped
  // Amber had already matched through "8 lb pale malt", so an empty list shows that a cancelled
  // run drops its partial result.
  EXPECT_TRUE(RecipeList().empty());
  EXPECT_FALSE(FilterActive());
  EXPECT_EQ(ActiveRecipeFilter(), nullptr);
  BuildRecipeList();
  EXPECT_EQ(Listed().size(), 6u);
}

}  // namespace
}  // namespace diduv
