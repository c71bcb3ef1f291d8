// The formulator's recipe report line by line on the recording printer: the header with the
// window's name, the statistics from the window's figures, the lists with TABs as two blanks, the
// notes, the page break of a long list, and the log entries of a stored recipe.
#include "reports/formulator_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "database/records.h"
#include "storage/country.h"
#include "storage/dates.h"
#include "storage/engine.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"
#include "testing/recording_printer.h"

namespace diduv {
namespace {

class FormulatorReportTest : public testing::DatabaseTest {
 protected:
  FormulatorReportTest() {
    SetCentury(true);
    SetClock(testing::FixedClock(1995, 3, 14, 9, 5));
    Open();
  }

  static Formulation Amber() {
    Formulation f;
    f.name = "Amber Dream ";
    f.style_line = "American Amber Ale       \t1.044-1.056\t 4.5- 5.7\t 20-40\t 11.0- 18.0";
    f.method = "All Grain";
    f.malts.lines = {"  8.00\tlb.\tPale 2-Row               "};
    f.hops.lines = {" 1.00\toz.\tCascade        \t 5.5%\t60 min"};
    f.figures = {" 8.00 lbs.", "  3.2", "1.050", "17.3"};
    return f;
  }

  // A page of the recording printer holds 43 lines unless it is made taller.
  std::vector<std::string> Print(const Formulation& f, const PrintOptions& options,
                                 int printable_height = 1000) {
    RecordingDeviceSettings settings;
    settings.printable_height = printable_height;
    testing::RecordingPrinter printer(settings);
    if (!PrintFormulatorReport(testing::kRecorderName, f, options)) return {"not printed"};
    return printer.Lines();
  }

  std::string header1(int page) {
    return Spaces(27) + "ZIVU Recipe Report" + Spaces(24) + "Page: " + StrInt(page, 3);
  }
  std::string header2() { return TodayText() + " " + TimeText() + Spaces(5) + "Amber Dream"; }
};

TEST_F(FormulatorReportTest, AnUnsavedFormulationPrintsHeaderStatisticsAndLists) {
  Formulation f = Amber();
  f.notes = "Mash at 152 F\r\nno line break at the end";
  const std::vector<std::string> want = {
      header1(1),
      header2(),
      "",
      "   Category         :  American Amber Ale       ",
      "   Method           :  All Grain",
      "   Starting Gravity :  1.050",
      "   Ending Gravity   :  1.013",
      "   Alcohol content  :  4.8%",
      "   Recipe Makes     :  5.0 gallons",
      "   Total Grain      :  8.00 lbs.",
      "   Color (srm)      :  3.2",
      "   Efficiency       : 75%",
      "   Hop IBUs         : 17.3",
      "",
      "Malts/Sugars:",
      "  8.00  lb.  Pale 2-Row               ",
      "",
      "Hops:",
      " 1.00  oz.  Cascade           5.5%  60 min",
      "",
      "Notes:",
      "Mash at 152 F",
      "no line break at the end",
  };
  // A log entry of recipe 0 is never printed for an unsaved formulation.
  EXPECT_EQ(Print(f, {true, true, true}), want);
}

// With another method than the program's own, the colour and bitterness lines name it, so no
// printed figure leaves open how it was made; the other lines keep their places.
TEST_F(FormulatorReportTest, TheFiguresNameTheirMethods) {
  struct Case {
    const char* name;
    FigureMethods methods;
    const char* color_line;
    const char* ibus_line;
  } const kCases[] = {
      {"Tinseth and Morey",
       {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kSrm},
       "   Color (Morey SRM):  3.2",
       "   Hop IBUs (Tinseth): 17.3"},
      {"Rager and Daniels in EBC",
       {IbuMethod::kRager, ColorMethod::kDaniels, ColorScale::kEbc},
       "   Color (Daniels EBC):  3.2",
       "   Hop IBUs (Rager) : 17.3"},
      {"the sum in EBC",
       {IbuMethod::kTable, ColorMethod::kSum, ColorScale::kEbc},
       "   Color (EBC)      :  3.2",
       "   Hop IBUs         : 17.3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Formulation f = Amber();
    f.methods = c.methods;
    const std::vector<std::string> lines = Print(f, {false, true, false});
    ASSERT_EQ(lines.size(), 3u + 11u);
    EXPECT_EQ(lines[10], c.color_line);
    EXPECT_EQ(lines[11], "   Efficiency       : 75%");
    EXPECT_EQ(lines[12], c.ibus_line);
  }
}

TEST_F(FormulatorReportTest, TheChoicesSelectTheParts) {
  const Formulation f = Amber();
  EXPECT_EQ(Print(f, {false, false, false}), std::vector<std::string>{"not printed"});
  const std::vector<std::string> text_only = Print(f, {true, false, false});
  ASSERT_GE(text_only.size(), 4u);
  EXPECT_EQ(text_only[3], "Malts/Sugars:");
  Formulation no_gravity = f;
  no_gravity.figures.orig_grav = "";
  const std::vector<std::string> stats = Print(no_gravity, {false, true, false});
  // Without a gravity there is neither an ending gravity nor an alcohol line.
  EXPECT_EQ(stats.size(), 3u + 9u);
  EXPECT_EQ(stats[5], "   Starting Gravity :  ");
  EXPECT_EQ(stats[6], "   Recipe Makes     :  5.0 gallons");
}

TEST_F(FormulatorReportTest, ALongMaltListContinuesOnASecondPage) {
  Formulation f = Amber();
  f.malts.lines.assign(60, "  1.00\tlb.\tPale 2-Row               ");
  // A clock that moves on a minute at every reading: every page bears the time the print began.
  SetClock([minute = std::make_shared<int>(5)] {
    std::tm t{};
    t.tm_year = 95;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 9;
    t.tm_min = (*minute)++;
    return t;
  });
  const std::vector<std::string> lines = Print(f, {true, true, false}, 3000);
  const auto page_break = std::find(lines.begin(), lines.end(), "\f");
  ASSERT_NE(page_break, lines.end());
  // The header counts 4, the statistics 9 + 2, "Malts/Sugars:" 1: the counter passes 55 with the
  // 40th malt line.
  EXPECT_EQ(page_break - lines.begin(), 3 + 11 + 1 + 40);
  EXPECT_EQ(*(page_break + 1), header1(2));
  EXPECT_EQ(*(page_break + 2), lines[1]);
}

TEST_F(FormulatorReportTest, AStoredRecipePrintsItsLogEntriesNewestFirst) {
  AddRecipe(4, "Amber Dream");
  AddLog(1, 4, "03/01/1995");
  AddLog(2, 4, "04/01/1995");
  AddLog(3, 5, "05/01/1995");  // another recipe's
  Select(kLogArea);
  GoTop();
  while (!dEOF()) {
    if (LogEntry().ID_LOG == 2) {
      LogEntry().ST_GRAV = 1.050;
      LogEntry().END_GRAV = 1.010;
      LogEntry().QTY_HOP_IB = 12.5;
      MemoStream notes;
      AssignMemo(notes, LogEntry().TXT_LOG);
      notes.Rewrite();
      notes.WriteLine("bottled with corn sugar");
      ASSERT_EQ(notes.Close(), 0);
      Replace();
    }
    SKIP(1);
  }
  Formulation f = Amber();
  f.recipe_id = 4;
  const std::vector<std::string> lines = Print(f, {false, false, true});
  const std::vector<std::string> want = {
      header1(1),
      header2(),
      "",
      std::string(33, '=') + " Log Entries " + std::string(33, '='),
      "   Date Started     : 04/01/1995",
      "   Date Bottled     :   /  /    ",
      "   Starting Gravity : 1.050",
      "   Ending Gravity   : 1.010",
      "   Alcohol content  : 5.2%",
      "   Hop IBUs         : 12.50",
      "",
      "bottled with corn sugar",
      std::string(79, '='),
      "",
      "   Date Started     : 03/01/1995",
      "   Date Bottled     :   /  /    ",
      "   Starting Gravity : 0.000",
      "   Ending Gravity   : 0.000",
      "",
      std::string(79, '='),
      "",
  };
  EXPECT_EQ(lines, want);
}

}  // namespace
}  // namespace diduv
