// The formulator's table work on real tables: the memo sections written and read back exactly,
// stray marker-like lines, a formulated recipe stored and reopened, the reference lookups on the
// seeded malt and style tables, and the alpha acid of a reference hop changed in place.
#include "database/formulation_store.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/records.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Runs the formulator's table functions on seeded tables and the memo conversion on plain values.
// The memo tests need no fixture; the others derive from FormulationStoreTest, which copies the
// seed files and opens the tables before each test. Table checks read through the same selected
// area and order as the code under test, so a check that looks at a row directly first selects its
// area, sets the order and finds the row again.
const std::string kPale = "  8.00\tlb.\tPale 2-Row               ";
const std::string kCrystal = "  0.50\tlb.\tCrystal 60               ";
const std::string kCascade = " 1.00\toz.\tCascade        \t 5.5%\t60 min";

TEST(FormulationMemoTest, WrittenSectionsReadBackExactly) {
  struct Case {
    const char* name;
    FormulationMemo memo;
    std::vector<std::string> want_lines;
  } const kCases[] = {
      {"lists without notes", {{kPale, kCrystal}, {kCascade}, std::nullopt},
       {"//MALT", kPale, kCrystal, "//HOPS", kCascade}},
      {"empty lists", {{}, {}, std::nullopt}, {"//MALT", "//HOPS"}},
      {"notes used but empty", {{kPale}, {}, ""}, {"//MALT", kPale, "//HOPS", "//NOTES"}},
      {"notes with an empty line", {{}, {kCascade}, "Mash at 152 F\r\n\r\nDry hop\r\n"},
       {"//MALT", "//HOPS", kCascade, "//NOTES", "Mash at 152 F", "", "Dry hop"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = FormulationMemoLines(c.memo);
    EXPECT_EQ(lines, c.want_lines);
    // The notes here end in a line break or are empty, which is what lets them compare equal after
    // the trip.
    EXPECT_EQ(ReadFormulationMemo(lines), c.memo);
  }
}

TEST(FormulationMemoTest, NotesLinesThatLookLikeMarkersComeBackAsText) {
  // Written as they stand, "//HOPS" would move the rest of the notes into the hop list and
  // "// boil" would be dropped.
  const FormulationMemo memo{{kPale}, {kCascade}, "//HOPS\r\n// boil 90 min\r\nend\r\n"};
  const std::vector<std::string> lines = FormulationMemoLines(memo);
  const FormulationMemo back = ReadFormulationMemo(lines);
  EXPECT_EQ(back.hop_lines, memo.hop_lines);
  // The added blanks stay in the text that comes back, so these notes differ from the ones
  // written; "end" needs none and is unchanged.
  EXPECT_EQ(back.notes, " //HOPS\r\n // boil 90 min\r\nend\r\n");
}

TEST(FormulationMemoTest, ReadingSwitchesOnlyAtTheThreeMarkers) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    FormulationMemo want;
  } const kCases[] = {
      {"lines before the first marker are malts", {kPale, "//HOPS", kCascade},
       {{kPale}, {kCascade}, std::nullopt}},
      {"markers with trailing blanks switch", {"//MALT  ", kPale, "//HOPS ", kCascade, "//NOTES   ", "n"},
       {{kPale}, {kCascade}, "n\r\n"}},
      {"other // lines are ignored", {"//MALT", "// comment", kPale, "//hops", "//HOPSX", kCrystal},
       {{kPale, kCrystal}, {}, std::nullopt}},
      {"a marker with a leading blank is a line", {"//HOPS", " //MALT"},
       {{}, {" //MALT"}, std::nullopt}},
      {"a section may come back", {"//HOPS", kCascade, "//MALT", kPale, "//HOPS", kCascade},
       {{kPale}, {kCascade, kCascade}, std::nullopt}},
      {"a last notes line gains its line break", {"//NOTES", "one", "two"},
       {{}, {}, "one\r\ntwo\r\n"}},
  };
  // The whole memo is compared, so a case that wants nullopt also shows that no notes section was
  // opened.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFormulationMemo(c.lines), c.want);
  }
}

TEST(FormulationMemoTest, NotesSplitAtEachLineBreak) {
  EXPECT_EQ(NotesLines(""), std::vector<std::string>{});
  EXPECT_EQ(NotesLines("one"), std::vector<std::string>{"one"});
  EXPECT_EQ(NotesLines("one\r\n"), std::vector<std::string>{"one"});
  EXPECT_EQ(NotesLines("one\r\n\r\ntwo"), (std::vector<std::string>{"one", "", "two"}));
  // The break at position 0 closes an empty first line, and nothing is left after it to form a
  // second.
  EXPECT_EQ(NotesLines("\r\n"), std::vector<std::string>{""});
}

class FormulationStoreTest : public testing::DatabaseTest {
 protected:
  FormulationStoreTest() {
    // The files must be in place before Open, so that the tests see the seeded malts and styles.
    CopySeedFiles();
    Open();
  }

  // A complete formulation for the store tests. Its category and method are not in the pick lists
  // at the start, which the first store test relies on.
  static RecipeData Amber() {
    RecipeData r;
    r.type = "F";
    r.name = "Amber Dream";
    r.category = "American Amber Ale";
    r.method = "All Grain";
    r.volume = 5;
    r.unit = "gallons";
    r.age_weeks = 2;
    r.sg = 1.050;
    // Four decimals on purpose: the stored field keeps three, so the value reads back as 1.013.
    r.fg = 1.0125;
    r.efficiency = 75;
    r.lines = FormulationMemoLines({{kPale, kCrystal}, {kCascade}, "Mash at 152 F\r\n"});
    return r;
  }

  // Looks the hop up by log number 0 and the name padded to 15, so "Cascade" cannot land on
  // "Cascade Gold". Returns -1 when there is no such reference hop, a value no alpha in these
  // tests has.
  static double ReferenceAlpha(const std::string& name) {
    Select(kHopArea);
    SET_ORDER_TO(2);
    FIND(StrInt(0, 5) + PadRight(name, 15));
    return Found() ? HopAddition().QTY_AAU : -1;
  }
};

TEST_F(FormulationStoreTest, AStoredFormulationReopensWithItsListsAndNotes) {
  RecipeData r = Amber();
  const StoreOutcome outcome = StoreFormulation(&r);
  ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;

  RecipeData back;
  // Loading into a fresh RecipeData makes the checks below depend on what the tables hold, not on
  // what is left in r.
  ASSERT_TRUE(LoadRecipe(outcome.id, &back));
  EXPECT_EQ(back.type, "F");
  EXPECT_EQ(back.age_weeks, 2);
  EXPECT_NEAR(back.fg, 1.013, 1e-9);  // N 5.3 keeps three decimals
  EXPECT_EQ(back.efficiency, 75);
  EXPECT_EQ(ReadFormulationMemo(back.lines),
            (FormulationMemo{{kPale, kCrystal}, {kCascade}, "Mash at 152 F\r\n"}));

  // The recipe list follows; the category and method lists are the recipe window's.
  EXPECT_TRUE(RecipeList().Contains("Amber Dream"));
  EXPECT_FALSE(CategoryList().Contains("American Amber Ale"));
  EXPECT_FALSE(MethodList().Contains("All Grain"));

  // A second save replaces the same record.
  back.name = "Amber Dream II";
  // The loaded recipe carries its id, which makes this store a replacement. The old name must then
  // leave the recipe list as the new one enters it.
  ASSERT_EQ(StoreFormulation(&back).status, StoreOutcome::Status::kStored);
  EXPECT_EQ(back.id, outcome.id);
  EXPECT_FALSE(RecipeList().Contains("Amber Dream"));
  EXPECT_TRUE(RecipeList().Contains("Amber Dream II"));
}

// The counterpart of the test above: names that were in the lists before the store must survive
// the clean-up after it.
TEST_F(FormulationStoreTest, KnownCategoriesAndMethodsStayInTheirLists) {
  CategoryList().Add("American Amber Ale");
  MethodList().Add("All Grain");
  RecipeData r = Amber();
  ASSERT_EQ(StoreFormulation(&r).status, StoreOutcome::Status::kStored);
  EXPECT_TRUE(CategoryList().Contains("American Amber Ale"));
  EXPECT_TRUE(MethodList().Contains("All Grain"));
}

TEST_F(FormulationStoreTest, ReferenceListsComeFromTheSeededTables) {
  const std::vector<MaltRecord> malts = ReferenceMalts();
  ASSERT_FALSE(malts.empty());
  for (size_t i = 1; i < malts.size(); ++i) {
    // Compared in upper case because the name index is built on upper-cased names; equal
    // neighbours are allowed.
    EXPECT_LE(UpperText(malts[i - 1].NAM_MALT.str()), UpperText(malts[i].NAM_MALT.str()));
  }
  const std::vector<StyleRecord> styles = ReferenceStyles();
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(CurrentArea(), kRecipeArea);

  // The key is given as the index holds it, in upper case and padded to 25 characters, which rules
  // out a longer name with the same beginning.
  const std::optional<MaltRecord> pale = FindReferenceMalt(UpperText(PadRight("Pale 2-Row", 25)));
  ASSERT_TRUE(pale.has_value());
  EXPECT_DOUBLE_EQ(pale->QTY_OG, 1.037);
  EXPECT_TRUE(pale->SWT_MASH);
  EXPECT_FALSE(FindReferenceMalt(UpperText(PadRight("No Such Malt", 25))).has_value());
}

TEST_F(FormulationStoreTest, AStyleIsFoundByItsWholeNameOnly) {
  struct Case {
    const char* name;
    std::string sought;
    bool found;
  } const kCases[] = {
      {"as written", "English Pale Ale", true},
      {"padded and in other case", "ENGLISH PALE ALE         ", true},
      {"only the beginning of a name", "English Pale", false},
      {"unknown", "Kvass", false},
      {"empty", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<StyleRecord> style = FindStyle(c.sought);
    // ASSERT ends the test on a mismatch, so the style is never dereferenced when it is absent.
    ASSERT_EQ(style.has_value(), c.found);
    if (c.found) {
      // The minimum gravity shows that the row found is the right one, not just that some row was
      // found.
      EXPECT_DOUBLE_EQ(style->MIN_GRAV, 1.044);
    }
  }
}

// Three hops with overlapping names: a reference hop, a longer reference name that sorts before it
// in the descending index, and a hop of the same name that belongs to a log entry. Only the first
// may change.
TEST_F(FormulationStoreTest, EditingAHopsAlphaChangesTheReferenceHopOnly) {
  AddHop(0, "Cascade", 0, 5.5);
  AddHop(0, "Cascade Gold", 0, 4.0);
  AddHop(3, "Cascade", 60, 5.5);  // a hop addition of log entry 3

  EXPECT_TRUE(SetReferenceHopAlpha("Cascade        ", 6.2));
  EXPECT_DOUBLE_EQ(ReferenceAlpha("Cascade"), 6.2);
  EXPECT_DOUBLE_EQ(ReferenceAlpha("Cascade Gold"), 4.0);
  Select(kHopArea);
  SET_ORDER_TO(2);
  // The unpadded name is enough here, since log entry 3 has just this one hop.
  FIND(StrInt(3, 5) + "Cascade");
  ASSERT_TRUE(Found());
  EXPECT_DOUBLE_EQ(HopAddition().QTY_AAU, 5.5);

  // Neither the beginning of a name nor a hop that is not a reference hop is changed.
  EXPECT_FALSE(SetReferenceHopAlpha("Casc", 1.0));
  EXPECT_FALSE(SetReferenceHopAlpha("Saaz", 1.0));
  EXPECT_DOUBLE_EQ(ReferenceAlpha("Cascade"), 6.2);

  // The order of the HOPNAM index, which runs from the highest key down.
  const std::vector<std::string> lines = ReferenceHopLines();
  // Full equality also shows that the hop of log entry 3 is left out and that the seeded tables
  // bring no named reference hops of their own.
  EXPECT_EQ(lines, (std::vector<std::string>{"Cascade Gold   \t 4.0", "Cascade        \t 6.2"}));
}

TEST_F(FormulationStoreTest, AFailedWriteOfTheAlphaLeavesTheHopAsItWasOrAsItIsAfter) {
  AddHop(0, "Cascade", 0, 5.5);
  // The result of the call is ignored, because a failed write may make it false; what counts is
  // that the table holds the old alpha or the new one. The check after it requires the change to
  // be in place once the helper is done.
  ExpectBeforeOrAfterAtEveryFailedWrite([] { SetReferenceHopAlpha("Cascade", 7.0); });
  EXPECT_DOUBLE_EQ(ReferenceAlpha("Cascade"), 7.0);
}

}  // namespace
}  // namespace diduv
