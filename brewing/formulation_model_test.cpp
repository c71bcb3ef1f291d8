/*
 * Checks the rules by which the formulator's lists change and the text it saves, all on plain
 * data. The helpers build the padded lines that the pick dialogs hand over and the lists hold, so
 * expected and actual lines compare as whole strings. Picking, unpicking, stepping and the details
 * conversions are tried on small lists first. A fixture with a one-malt table then follows a new
 * formulation through picks, recalculations and removals, and the last tests print a finished
 * formulation and search stored lines by prefix. Tests that switch the country must switch it
 * back, because the setting outlives them.
 */
#include "brewing/formulation_model.h"

#include <gtest/gtest.h>

#include <map>

#include "storage/country.h"
#include "storage/text.h"

namespace diduv {
namespace {

// The selection lines the pick dialogs hand back.
std::string MaltPick(const std::string& name) { return PadRight(name, 25) + "\t1.036\t  2.0\tY"; }
// The alpha text goes in unchanged, so a test can write it with the decimal sign of the country it
// has set.
std::string HopPick(const std::string& name, const std::string& alpha) {
  return PadRight(name, 15) + "\t" + alpha;
}
std::string MaltLine(const std::string& quantity, const std::string& unit,
                     const std::string& name) {
  return quantity + "\t" + unit + "\t" + PadRight(name, 25);
}

// Takes the fifth column whole, with its leading blank and " min", so the tests see the width of
// the number as well as its value.
std::vector<std::string> Minutes(const LineList& hops) {
  std::vector<std::string> out;
  for (const std::string& line : hops.lines) out.push_back(TabField(line, 5));
  return out;
}

// The duplicate check looks for the trimmed name anywhere in a line, with letter case. The "pale"
// case passes it and is appended, since the one selected line is also the last. With two lines and
// the first selected, Munich and Wheat go above it in the order picked.
TEST(FormulationModelTest, PickMaltsRefusesDuplicatesAndInsertsAboveTheSelection) {
  const std::string pale = MaltLine("  2.00", "lb.", "Pale Malt");
  const std::string crystal = MaltLine("  1.00", "lb.", "Crystal 60");
  struct Case {
    const char* name;
    LineList before;
    std::vector<std::string> picked;
    std::vector<std::string> want;
  } const kCases[] = {
      {"into an empty list", {}, {MaltPick("Pale Malt")}, {MaltLine("  1.00", "lb.", "Pale Malt")}},
      {"the same malt again is refused", {{pale}, 0}, {MaltPick("Pale Malt")}, {pale}},
      // "Pale" occurs inside the line of "Pale Malt": refused as well.
      {"a name contained in a line is refused", {{pale}, 0}, {MaltPick("Pale")}, {pale}},
      {"letter case counts",
       {{pale}, 0},
       {MaltPick("pale")},
       {pale, MaltLine("  1.00", "lb.", "pale")}},
      {"above the selected line, in pick order",
       {{pale, crystal}, 0},
       {MaltPick("Munich"), MaltPick("Wheat")},
       {MaltLine("  1.00", "lb.", "Munich"), MaltLine("  1.00", "lb.", "Wheat"), pale, crystal}},
      {"after the last line when it is selected",
       {{pale, crystal}, 1},
       {MaltPick("Munich")},
       {pale, crystal, MaltLine("  1.00", "lb.", "Munich")}},
      {"appended when nothing is selected",
       {{pale, crystal}, -1},
       {MaltPick("Munich")},
       {pale, crystal, MaltLine("  1.00", "lb.", "Munich")}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LineList list = c.before;
    PickMalts(c.picked, &list);
    EXPECT_EQ(list.lines, c.want);
    // The selection returns to the first line even when the pick was refused or the last line had
    // been selected.
    EXPECT_EQ(list.selected, list.lines.empty() ? -1 : 0);
  }
}

// Follows a new quantity through writing, reading and stepping under a decimal comma: it is
// written as 1,00, read as 1 and stepped by 0.25 to 1,25.
TEST(FormulationModelTest, NewLinesReadBackAsOneInACommaCountry) {
  SetCountryCode(49);
  LineList malts;
  PickMalts({MaltPick("Pale Malt")}, &malts);
  LineList hops;
  PickHops({HopPick("Cascade", " 5,5")}, &hops);
  // A "1.00" would read as 100 where "." separates thousands.
  EXPECT_EQ(ValReal(TabField(malts.lines[0], 1)), 1.0);
  EXPECT_EQ(ValReal(TabField(hops.lines[0], 1)), 1.0);
  StepQuantity(Ingredient::kMalt, kQuantityStep, &malts);
  EXPECT_EQ(TabField(malts.lines[0], 1), "  1,25");
  SetCountryCode(1);
}

TEST(FormulationModelTest, PickTakesAtMostTwentyLines) {
  std::vector<std::string> picked;
  // "Malt A" to "Malt Y" are 25 names of equal length, none found inside another, so the limit
  // alone and not the duplicate check brings the list down to 20.
  for (int i = 0; i < 25; ++i) picked.push_back(MaltPick("Malt " + std::string(1, 'A' + i)));
  LineList malts;
  PickMalts(picked, &malts);
  EXPECT_EQ(malts.lines.size(), 20u);
  LineList hops;
  // The malt lines serve as hop picks here because only the number of lines added is checked.
  PickHops(picked, &hops);
  EXPECT_EQ(hops.lines.size(), 20u);
}

// The second time depends on how many hops were picked: 10 minutes of two, 30 of three or more.
// From the fourth on it is 0, written with a leading blank to keep two characters.
TEST(FormulationModelTest, PickedHopsGetTheDefaultBoilTimes) {
  struct Case {
    const char* name;
    size_t count;
    std::vector<std::string> want;
  } const kCases[] = {
      {"one", 1, {"60 min"}},
      {"two: bittering and flavour", 2, {"60 min", "10 min"}},
      {"three", 3, {"60 min", "30 min", "10 min"}},
      {"four", 4, {"60 min", "30 min", "10 min", " 0 min"}},
      {"five", 5, {"60 min", "30 min", "10 min", " 0 min", " 0 min"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The same hop several times: hops are never duplicates.
    LineList hops;
    PickHops(std::vector<std::string>(c.count, HopPick("Cascade", " 5.5")), &hops);
    EXPECT_EQ(Minutes(hops), c.want);
  }
  LineList hops;
  PickHops({HopPick("Cascade", " 5.5")}, &hops);
  // Checks a whole line once, since the cases above look at its minutes only: quantity 5 wide,
  // name padded to 15, alpha 4 wide before the "%".
  EXPECT_EQ(hops.lines[0], " 1.00\toz.\tCascade        \t 5.5%\t60 min");
}

// 0.25 - 0.25 is exactly 0 and 0.10 - 0.25 is below it, so both lines stay as they were. 99.90 +
// 0.25 = 100.15 needs six characters in a field of five; the line grows by one and no digit is
// lost.
TEST(FormulationModelTest, StepsNeverTakeAQuantityToZero) {
  struct Case {
    const char* name;
    Ingredient kind;
    std::string line;
    double step;
    std::string want;
  } const kCases[] = {
      {"malt up", Ingredient::kMalt, "  1.00\tlb.\tPale", kQuantityStep, "  1.25\tlb.\tPale"},
      {"malt 0.25 down stays", Ingredient::kMalt, "  0.25\tlb.\tPale", -kQuantityStep,
       "  0.25\tlb.\tPale"},
      {"malt 0.10 down stays", Ingredient::kMalt, "  0.10\tkg.\tPale", -kQuantityStep,
       "  0.10\tkg.\tPale"},
      {"hop down", Ingredient::kHop, " 1.00\toz.\tCascade\t 5.5%\t60 min", -kQuantityStep,
       " 0.75\toz.\tCascade\t 5.5%\t60 min"},
      {"hop to three digits", Ingredient::kHop, "99.90\tg.\tCascade\t 5.5%\t60 min", kQuantityStep,
       "100.15\tg.\tCascade\t 5.5%\t60 min"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The stepped line is the second one, so a step that ignored the selection would change
    // "first" and be noticed.
    LineList list{{"first", c.line}, 1};
    StepQuantity(c.kind, c.step, &list);
    EXPECT_EQ(list.lines[1], c.want);
    EXPECT_EQ(list.lines[0], "first");
    EXPECT_EQ(list.selected, 1);
  }
  // Without a selection the step must leave even a valid line alone.
  LineList none{{"  1.00\tlb.\tPale"}, -1};
  StepQuantity(Ingredient::kMalt, kQuantityStep, &none);
  EXPECT_EQ(none.lines[0], "  1.00\tlb.\tPale");
}

// One list is emptied step by step. Removing "b" at index 1 leaves the index on "c"; removing "c",
// then the last line, moves it to 0; removing "a" gives -1.
TEST(FormulationModelTest, UnpickSelectsTheLineThatTookItsPlace) {
  LineList list{{"a", "b", "c"}, 1};
  UnpickLine(&list);
  EXPECT_EQ(list, (LineList{{"a", "c"}, 1}));
  UnpickLine(&list);
  EXPECT_EQ(list, (LineList{{"a"}, 0}));
  UnpickLine(&list);
  EXPECT_EQ(list, (LineList{{}, -1}));
  UnpickLine(&list);  // nothing selected: nothing happens
  EXPECT_EQ(list, (LineList{{}, -1}));
}

// Reading trims the alpha and the minutes but keeps the blanks of the amount and the name. Writing
// restores the widths, so "28.4" becomes "28.40" and "12" becomes "12.0%"; an empty alpha is
// written as 0.0%.
TEST(FormulationModelTest, DetailsDialogsReadAndRewriteTheLines) {
  const HopDetails hop = HopDetailsOf(" 1.00\toz.\tCascade        \t 5.5%\t 0 min");
  EXPECT_EQ(hop.amount, " 1.00");
  EXPECT_EQ(hop.unit, "oz.");
  EXPECT_EQ(hop.name, "Cascade        ");
  EXPECT_EQ(hop.alpha, "5.5");
  EXPECT_EQ(hop.minutes, "0");
  EXPECT_EQ(HopLineOf({"28.4", "g.", hop.name, "12", "45"}),
            "28.40\tg.\tCascade        \t12.0%\t45 min");
  EXPECT_EQ(HopLineOf({"1", "oz.", hop.name, "", "5"}),
            " 1.00\toz.\tCascade        \t 0.0%\t 5 min");

  const MaltDetails malt = MaltDetailsOf("  1.00\tlb.\tPale Malt                ");
  EXPECT_EQ(malt.quantity, "  1.00");
  EXPECT_EQ(malt.unit, "lb.");
  EXPECT_EQ(MaltLineOf({"2.5", "kg.", malt.name}), "  2.50\tkg.\tPale Malt                ");
}

// Recalculation of a model in the state the window keeps, with a one-malt table.
class FormulationFiguresTest : public ::testing::Test {
 protected:
  // One call refreshes the bitterness as well as the malt figures, which is why the test below
  // never recalculates the hops by themselves.
  void Recalculate(Formulation* f) {
    RecalculateMalts(InputsOf(*f), lookup_, IbuPreferences{}, FigureMethods{}, &f->figures);
  }
  // The key must be the upper-case name padded to 25 characters; any other key is answered as a
  // malt the table does not have.
  MaltLookup lookup_ = [](const std::string& key) -> std::optional<MaltInfo> {
    if (key == UpperText(PadRight("Pale Malt", 25))) return MaltInfo{1.036, 2.0, true};
    return std::nullopt;
  };
};

TEST_F(FormulationFiguresTest, ANewFormulationMovesWithItsLists) {
  Formulation f;
  EXPECT_EQ(f.volume, "5");
  EXPECT_EQ(f.efficiency, "75");
  EXPECT_EQ(f.unit, "gallons");
  Recalculate(&f);
  // An empty list still sets gravity and weight, to 1.000 and 0.00.
  EXPECT_EQ(f.figures.orig_grav, "1.000");
  EXPECT_EQ(f.figures.total_malt, " 0.00 lbs.");

  PickMalts({MaltPick("Pale Malt")}, &f.malts);
  Recalculate(&f);
  EXPECT_EQ(f.figures.orig_grav, "1.005");  // 1 + 0.036 x 1 / 5 x 0.75
  EXPECT_EQ(f.figures.color, "  0.4");      // 2.0 x 1 / 5

  PickHops({HopPick("Cascade", " 5.5")}, &f.hops);
  Recalculate(&f);
  // Kept as text so that the later check compares with what was shown, whatever its value.
  const std::string bitterness = f.figures.hop_ibus;
  EXPECT_FALSE(bitterness.empty());
  // Removing every hop leaves the last bitterness shown, every malt the last color.
  UnpickLine(&f.hops);
  UnpickLine(&f.malts);
  Recalculate(&f);
  EXPECT_EQ(f.figures.hop_ibus, bitterness);
  EXPECT_EQ(f.figures.color, "  0.4");
  // Unlike color and bitterness, the gravity goes back to its start when the last malt is removed.
  EXPECT_EQ(f.figures.orig_grav, "1.000");
}

// A finished formulation with its figures filled in by hand as weight, color, gravity and
// bitterness, so the file tests do not depend on the arithmetic.
Formulation Designed() {
  Formulation f;
  f.recipe_id = 7;
  f.name = "Amber Dream";
  f.style_line = "American Amber Ale       \t1.044-1.056\t 4.5- 5.7\t 20-40\t 11.0- 18.0";
  f.method = "All Grain";
  f.volume = "5";
  f.unit = "gallons";
  f.efficiency = "75";
  f.malts.lines = {MaltLine("  8.00", "lb.", "Pale Malt")};
  f.hops.lines = {" 1.00\toz.\tCascade        \t 5.5%\t60 min"};
  f.figures = {" 8.00 lbs.", "  3.2", "1.050", "17.3"};
  f.notes = "Mash at 152 F\r\n";
  return f;
}

TEST(FormulationModelTest, TheTextFileNamesTheMethods) {
  Formulation f = Designed();
  f.methods = {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kSrm};
  const std::vector<std::string> lines = FormulationFileLines(f);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[6], "Color (Morey SRM):  3.2");
  EXPECT_EQ(lines[9], "Hop IBUs (Tinseth): 17.3");
}

// The centred name has (80 - 11) / 2 = 34 blanks before it, the half dropped. The style keeps the
// padding of its column, and the break at the end of the notes adds no empty line.
TEST(FormulationModelTest, TheTextFileOfSaveToFile) {
  const std::vector<std::string> want = {
      std::string(34, ' ') + "Amber Dream",
      "",
      "Style      : American Amber Ale       ",
      "Method     : All Grain",
      "Recipe makes 5 gallons",
      "Total Grain:  8.00 lbs.",
      "Color (srm):  3.2",
      "Orig Grav  :  1.050",
      "Efficiency :75%",
      "Hop IBUs   : 17.3",
      "",
      "Malts/Sugars:",
      MaltLine("  8.00", "lb.", "Pale Malt"),
      "",
      "Hops:",
      " 1.00\toz.\tCascade        \t 5.5%\t60 min",
      "",
      "Notes:",
      "Mash at 152 F",
  };
  EXPECT_EQ(FormulationFileLines(Designed()), want);
}

// "brown" begins two of the lines and the earlier one wins; one more letter, "BROWN P", reaches
// the second. An empty text begins every line and so selects the first.
TEST(FormulationModelTest, StoredTextsSelectTheFirstEntryBeginningWithThem) {
  const std::vector<std::string> lines = {"Bock\t1.064", "Brown Ale\t1.040", "Brown Porter"};
  EXPECT_EQ(FirstLineBeginningWith(lines, "brown"), 1);
  EXPECT_EQ(FirstLineBeginningWith(lines, "BROWN P"), 2);
  EXPECT_EQ(FirstLineBeginningWith(lines, "Stout"), -1);
  EXPECT_EQ(FirstLineBeginningWith(lines, ""), 0);
}

}  // namespace
}  // namespace diduv
