/*
 * Checks the arithmetic behind the formulator's weight, color, gravity and bitterness, from the
 * texts of its fields and lists to the texts it shows. A small malt table stands behind a lookup
 * function that also records the keys it is asked for. Figures start out with marker texts, so a
 * test can tell a figure that was left alone from one that was written. Recalculating the malts
 * sets the gravity first and then the bitterness from it, while recalculating the hops reads the
 * gravity already shown. The expected values are worked by hand or built from the same utilization
 * functions.
 */
#include "brewing/formulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "storage/country.h"
#include "storage/text.h"

namespace diduv {
namespace {

// A malt table of three entries, keyed as the table's index is: upper case, 25 characters.
class FormulationTest : public ::testing::Test {
 protected:
  // Each entry holds gravity, color and whether the malt is mashed. Corn Sugar is not, so the
  // efficiency does not reduce its gravity, and its color of 0 adds nothing to the color sum.
  FormulationTest() {
    malts_[Key("Pale Malt")] = {1.036, 2.0, true};
    malts_[Key("Corn Sugar")] = {1.046, 0.0, false};
    malts_[Key("Crystal 60")] = {1.034, 60.0, true};
    // The function refers to this fixture's table and key list, so it must not be used after the
    // fixture is gone.
    lookup_ = [this](const std::string& key) -> std::optional<MaltInfo> {
      keys_asked_.push_back(key);
      auto it = malts_.find(key);
      if (it == malts_.end()) return std::nullopt;
      return it->second;
    };
  }
  // Runs after each test, also one that failed an ASSERT and returned early, so a country set
  // inside a test does not reach the next one.
  ~FormulationTest() override { SetCountryCode(1); }

  static std::string Key(const std::string& name) { return UpperText(PadRight(name, 25)); }
  // A malt line as the formulator writes it: the name padded to the table's 25 characters.
  static std::string Malt(const std::string& quantity, const std::string& unit,
                          const std::string& name) {
    return quantity + "\t" + unit + "\t" + PadRight(name, 25);
  }
  static std::string Hop(const std::string& quantity, const std::string& unit,
                         const std::string& alpha, const std::string& minutes) {
    return quantity + "\t" + unit + "\t" + PadRight("Cascade", 15) + "\t" + alpha + "\t" + minutes;
  }

  // Figures that show whether a recalculation touched them.
  static FormulatorFigures Untouched() { return {"old weight", "old color", "", "old ibus"}; }

  std::map<std::string, MaltInfo> malts_;
  std::vector<std::string> keys_asked_;
  MaltLookup lookup_;
};

TEST_F(FormulationTest, MaltFigures) {
  struct Case {
    const char* name;
    std::string volume, unit, efficiency;
    std::vector<std::string> malts;
    std::string want_total, want_color, want_grav;
  } const kCases[] = {
      {"empty list", "5", "gallons", "75", {}, " 0.00 lbs.", "old color", "1.000"},
      // 1 + 0.036 x 1 / 5 x 0.75 = 1.0054; color 2.0 x 1 / 5 = 0.4.
      {"one mashed malt",
       "5",
       "gallons",
       "75",
       {Malt("  1.00", "lb.", "Pale Malt")},
       " 1.00 lbs.",
       "  0.4",
       "1.005"},
      // 1 + 0.046 x 1 / 5 = 1.0092, whatever the efficiency; no color.
      {"sugar gives full gravity",
       "5",
       "gallons",
       "10",
       {Malt("  1.00", "lb.", "Corn Sugar")},
       " 1.00 lbs.",
       "old color",
       "1.009"},
      {"last line in kg. shows kgs.",
       "5",
       "gallons",
       "75",
       {Malt("  1.00", "lb.", "Pale Malt"), Malt("  1.00", "kg.", "Pale Malt")},
       // 3.2 lb / 2.2; gravity 1 + 0.036 x 3.2 / 5 x 0.75; color 2.0 x 3.2 / 5.
       " 1.45 kgs.",
       "  1.3",
       "1.017"},
      {"last line in lb. shows lbs.",
       "5",
       "gallons",
       "75",
       {Malt("  1.00", "kg.", "Pale Malt"), Malt("  1.00", "lb.", "Pale Malt")},
       " 3.20 lbs.",
       "  1.3",
       "1.017"},
      // 1000 g = 2.20625 lb, 8 oz = 0.5 lb, shown in kgs. because g. is last.
      {"grams and ounces",
       "5",
       "gallons",
       "75",
       {Malt("  8.00", "oz.", "Crystal 60"), Malt("1000.00", "g.", "Crystal 60")},
       " 1.23 kgs.",
       " 32.5",
       "1.014"},
      // 20 liters = 5.284 gallons: 1 + 0.036 x 5 / 5.284 x 0.75 = 1.02555; color 1.89.
      {"liters",
       "20",
       "liters",
       "75",
       {Malt("  5.00", "lb.", "Pale Malt")},
       " 5.00 lbs.",
       "  1.9",
       "1.026"},
      // 5 imp gal = 6.0045 gallons: 1 + 0.036 x 6 / 6.0045 x 0.75 = 1.02698.
      {"imperial gallons",
       "5",
       "imp gal",
       "75",
       {Malt("  6.00", "lb.", "Pale Malt")},
       " 6.00 lbs.",
       "  2.0",
       "1.027"},
      {"malt gone from the table: weight only",
       "5",
       "gallons",
       "75",
       {Malt("  2.00", "lb.", "Munich"), Malt("  1.00", "lb.", "Pale Malt")},
       " 3.00 lbs.",
       "  0.4",
       "1.005"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FormulatorFigures figures = Untouched();
    RecalculateMalts({c.volume, c.unit, c.efficiency, c.malts, {}}, lookup_, IbuPreferences{},
                     FigureMethods{}, &figures);
    EXPECT_EQ(figures.total_malt, c.want_total);
    EXPECT_EQ(figures.color, c.want_color);
    EXPECT_EQ(figures.orig_grav, c.want_grav);
    // The hop list is empty in each case, so the marker text must survive.
    EXPECT_EQ(figures.hop_ibus, "old ibus");  // no hops, no sum above 0
  }
}

// The same list by other methods: 10 lb of Crystal 60 in 5 gallons is a sum of 120 MCU.
TEST_F(FormulationTest, FiguresByTheChosenMethods) {
  // One ounce at 5.0 % in 5 gallons gives 1 x 5.0 x 74.9 / 5 = 74.9, to be multiplied by the
  // utilization. By default that is 0.20, and the gravity of 1.051 divides it by 1 + 0.001 / 0.2 =
  // 1.005: 14.98 / 1.005 = 14.9.
  const FormulationInputs inputs{"5",
                                 "gallons",
                                 "75",
                                 {Malt(" 10.00", "lb.", "Crystal 60")},
                                 {Hop(" 1.00", "oz.", " 5.0%", "60 min")}};
  // For Daniels, 0.2 x 120 + 8.4 = 32.4 SRM, and 32.4 x 1.97 = 63.8 EBC.
  struct Case {
    const char* name;
    FigureMethods methods;
    std::string want_color, want_ibus;
  } const kCases[] = {
      {"defaults", {}, "120.0", "14.9"},
      {"Morey, Tinseth",
       {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kSrm},
       StrReal(1.4922 * std::pow(120.0, 0.6859), 5, 1),
       StrReal(74.9 * TinsethUtilization(60, 1.051), 4, 1)},
      {"Daniels in EBC, Rager",
       {IbuMethod::kRager, ColorMethod::kDaniels, ColorScale::kEbc},
       " 63.8",
       StrReal(74.9 * RagerUtilization(60) / (1 + 0.001 / 0.2), 4, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FormulatorFigures figures = Untouched();
    RecalculateMalts(inputs, lookup_, IbuPreferences{}, c.methods, &figures);
    // The methods change color and bitterness but leave the gravity the same in each case.
    EXPECT_EQ(figures.orig_grav, "1.051");  // 1 + 0.034 x 10 / 5 x 0.75
    EXPECT_EQ(figures.color, c.want_color);
    EXPECT_EQ(figures.hop_ibus, c.want_ibus);
  }
}

TEST_F(FormulationTest, LookupKeyIsUpperCaseNameCutTo25) {
  FormulatorFigures figures = Untouched();
  const std::string long_name = "Pale Malt, two-row, from a very long list";
  // The line is put together here and not by the Malt helper, and its name runs past the 25
  // characters a key may have.
  RecalculateMalts({"5", "gallons", "75", {"  1.00\tlb.\t" + long_name}, {}}, lookup_,
                   IbuPreferences{}, FigureMethods{}, &figures);
  // One malt line asks the table once; the size is checked before the first key is read.
  ASSERT_EQ(keys_asked_.size(), 1u);
  EXPECT_EQ(keys_asked_[0], UpperText(long_name.substr(0, 25)));
}

// An empty, zero, unreadable or negative volume cannot be divided by, so both recalculations must
// return before they write anything, the weight included. The lists are not empty, so it is the
// volume alone that stops them.
TEST_F(FormulationTest, NoVolumeLeavesEveryFigureAsItWas) {
  for (const char* volume : {"", "0", "abc", "-5"}) {
    SCOPED_TRACE(volume);
    FormulatorFigures figures = {"w", "c", "g", "i"};
    const FormulationInputs inputs{volume,
                                   "gallons",
                                   "75",
                                   {Malt("  1.00", "lb.", "Pale Malt")},
                                   {Hop(" 1.00", "oz.", " 5.0%", "60 min")}};
    RecalculateMalts(inputs, lookup_, IbuPreferences{}, FigureMethods{}, &figures);
    RecalculateHops(inputs, IbuPreferences{}, FigureMethods{}, &figures);
    EXPECT_EQ(figures.total_malt, "w");
    EXPECT_EQ(figures.color, "c");
    EXPECT_EQ(figures.orig_grav, "g");
    EXPECT_EQ(figures.hop_ibus, "i");
  }
}

// A boil under 10 minutes is written " 5 min"; by Tinseth it adds bitterness of its own.
TEST_F(FormulationTest, ShortBoilsCountTheirMinutes) {
  // The number may or may not have a leading blank, and " 5 min" and "5 min" must give the same
  // result.
  for (const char* minutes : {" 5 min", " 0 min", "5 min"}) {
    SCOPED_TRACE(minutes);
    // The expected value comes from the formula for a single addition, so this test covers how the
    // minutes are read and passed on, not the formula.
    const double want = HopIbu(5, 1, 5.0, ValReal(minutes), 1.050, {}, IbuMethod::kTinseth);
    EXPECT_NEAR(
        SumHopIbu({Hop(" 1.00", "oz.", " 5.0%", minutes)}, 5.0, 1.050, {}, IbuMethod::kTinseth),
        want, 1e-12);
  }
}

// The base value is 0.20 x 1 x 5.0 x 74.9 / 5 = 14.98, with no correction at a gravity of 1.050. A
// second addition of 2 oz. at 25 minutes uses 0.11 and adds 16.478. Boiling 3 gallons for a batch
// of 5 raises the gravity to 1 + 0.05 x 5 / 3 = 1.0833, which divides the base by about 1.167.
TEST_F(FormulationTest, HopSums) {
  struct Case {
    const char* name;
    std::vector<std::string> hops;
    double gravity;
    IbuPreferences preferences;
    double want;
  } const kCases[] = {
      {"worked example", {Hop(" 1.00", "oz.", " 5.0%", "60 min")}, 1.050, {}, 14.98},
      {"grams", {Hop("28.35", "g.", " 5.0%", "60 min")}, 1.050, {}, 14.98 * 28.35 * 0.0353},
      {"minutes without a blank are 60", {Hop(" 1.00", "oz.", " 5.0%", "10")}, 1.050, {}, 14.98},
      {"10 minutes", {Hop(" 1.00", "oz.", " 5.0%", "10 min")}, 1.050, {}, 0},
      {"two additions",
       {Hop(" 1.00", "oz.", " 5.0%", "60 min"), Hop(" 2.00", "oz.", " 5.0%", "25 min")},
       1.050,
       {},
       14.98 + 0.11 * 2 * 5.0 * 74.9 / 5},
      {"3-gallon boil",
       {Hop(" 1.00", "oz.", " 5.0%", "60 min")},
       1.050,
       {3, 'g'},
       14.98 / (1 + (0.05 * 5 / 3 - 0.05) / 0.2)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SumHopIbu(c.hops, 5.0, c.gravity, c.preferences, IbuMethod::kTable), c.want, 1e-9);
  }
}

// The boil of 3 gallons makes the result depend on the gravity, so the cases can be told apart:
// 14.98 / 1.1 shows as 13.6 for the assumed 1.042, and a gravity of 1.050 gives 12.8.
TEST_F(FormulationTest, HopFigureUsesTheGravityShown) {
  const std::vector<std::string> hops = {Hop(" 1.00", "oz.", " 5.0%", "60 min")};
  const IbuPreferences three_gallons{3, 'g'};
  struct Case {
    const char* name;
    std::string orig_grav;
    std::string want;
  } const kCases[] = {
      // 1.042 over a 3-gallon boil: BG 1.07, GA 0.1.
      {"no gravity yet is 1.042", "", StrReal(14.98 / 1.1, 4, 1)},
      {"zero reads as no gravity", "0", StrReal(14.98 / 1.1, 4, 1)},
      {"gravity shown", "1.050", StrReal(14.98 / (1 + (0.05 * 5 / 3 - 0.05) / 0.2), 4, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FormulatorFigures figures = Untouched();
    // Set by hand because the hop calculation takes the gravity from this text and not from the
    // malts, which are left empty here.
    figures.orig_grav = c.orig_grav;
    RecalculateHops({"5", "gallons", "75", {}, hops}, three_gallons, FigureMethods{}, &figures);
    EXPECT_EQ(figures.hop_ibus, c.want);
  }
  FormulatorFigures figures = Untouched();
  RecalculateHops({"5", "gallons", "75", {}, {}}, three_gallons, FigureMethods{}, &figures);
  EXPECT_EQ(figures.hop_ibus, "old ibus") << "removing every hop leaves the last bitterness";
}

// Under a decimal comma the gravity is shown as 1,080 and must be read back as 1.080 for the
// bitterness, which a 3-gallon boil makes depend on it.
TEST_F(FormulationTest, DecimalCommaRoundTripsTheGravity) {
  // No reset is needed at the end, since the fixture's destructor sets the country back.
  SetCountryCode(49);
  // 10 lb of pale malt in 5 gallons at 75 %: 1 + 0.036 x 10 / 5 x 0.75 = 1.054.
  const FormulationInputs inputs{"5",
                                 "gallons",
                                 "75",
                                 {Malt(" 10,00", "lb.", "Pale Malt")},
                                 {Hop(" 1,00", "oz.", " 5,0%", "60 min")}};
  FormulatorFigures figures = Untouched();
  RecalculateMalts(inputs, lookup_, IbuPreferences{3, 'g'}, FigureMethods{}, &figures);
  EXPECT_EQ(figures.total_malt, "10,00 lbs.");
  EXPECT_EQ(figures.orig_grav, "1,054");
  // 1 + 0.054 x 5 / 3 = 1.09, which is 0.04 above 1.050 and divides 14.98 by 1.2, so the figure
  // shown is 12,5.
  const double boil_gravity = 1 + 0.054 * 5 / 3;
  EXPECT_EQ(figures.hop_ibus, StrReal(14.98 / (1 + (boil_gravity - 1.050) / 0.2), 4, 1));
}

}  // namespace
}  // namespace diduv
