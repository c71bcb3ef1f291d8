// The recipe report's lines on the recording printer: the header, the statistics with and without
// the alcohol line, the text with its TABs, the page break of a long text, the log entries with
// their figures and notes, and a report that asks for nothing.
#include "reports/recipe_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "printing/print_job.h"
#include "storage/country.h"
#include "testing/program_state.h"
#include "testing/recording_printer.h"

namespace diduv {
namespace {

// Each test runs on a freshly reset program with a fixed clock and a recording printer, so that
// whole reports, the date and time included, can be compared line by line.
class RecipeReportTest : public ::testing::Test {
 protected:
  RecipeReportTest() {
    testing::ResetProgramState();
    SetCentury(true);
    // Gives the "03/14/1995  9: 5: 3" that NameLine expects; the hour, minute and second below ten
    // show that they are padded with blanks, not zeros.
    SetClock(testing::FixedClock(1995, 3, 14, 9, 5, 3));
    // After the reset, which puts the program's print job back to no printer at all.
    printer_.emplace(RecordingDeviceSettings{.character_height = 20, .printable_height = 5000});
  }
  // The body of a destructor runs before the members are destroyed, so the program state is reset
  // while the recording printer still exists.
  ~RecipeReportTest() override { testing::ResetProgramState(); }

  // Both gravities are set, so the alcohol line prints unless a test clears one. The text has an
  // empty line and a line with a TAB, and there are no log entries.
  static RecipeReport Pale() {
    RecipeReport r;
    r.name = "Pale Ale";
    r.category = "Pale Ale";
    r.method = "All Grain";
    r.sg = 1.050;
    r.fg = 1.010;
    r.volume = 5;
    r.unit = "gallons";
    r.age_weeks = 3;
    r.lines = {"8 lb pale malt", "", "\tmash at 152 F"};
    return r;
  }

  // Printed on a page tall enough that only the report breaks pages.
  std::vector<std::string> Print(const RecipeReport& report, const PrintOptions& options) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(PrintRecipeReport(testing::kRecorderName, report, options));
    return printer_->Lines();
  }

  // Comes from the code under test, so comparisons with it cannot catch a wrong title; the tests
  // that spell the title out do that.
  static std::string Header(int page) { return RecipeReportTitleLine(page); }
  static std::string NameLine() {
    // Three blanks part the time from the name field and five centre its 50 places in 60. The name
    // takes 8 of the 50, which leaves 42 blanks behind it.
    return "03/14/1995  9: 5: 3" + std::string(3 + 5, ' ') + "Pale Ale" + std::string(42, ' ');
  }

  // Optional, so that the constructor can build it in its body, after the reset, and not before
  // the body runs.
  std::optional<testing::RecordingPrinter> printer_;
};

// The empty options passed to Print are the defaults: statistics and text, no log entries. The two
// cases differ only in the ending gravity, and with 0 the alcohol line disappears while the others
// stay.
TEST_F(RecipeReportTest, HeaderStatisticsAndTextAsQuoted) {
  struct Case {
    const char* name;
    double fg;
    std::vector<std::string> statistics;
  };
  const Case cases[] = {
      {"both gravities: alcohol line",
       1.010,
       {"   Category         :  Pale Ale", "   Method           :  All Grain",
        "   Starting Gravity :  1.050", "   Ending Gravity   :  1.010",
        "   Alcohol content  :  5.2%", "   Recipe Makes     :  5.0 gallons",
        "   Age Beer         :  3 weeks.", ""}},
      {"no ending gravity: no alcohol line",
       0,
       {"   Category         :  Pale Ale", "   Method           :  All Grain",
        "   Starting Gravity :  1.050", "   Ending Gravity   :  0.000",
        "   Recipe Makes     :  5.0 gallons", "   Age Beer         :  3 weeks.", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeReport report = Pale();
    report.fg = c.fg;
    std::vector<std::string> want = {
        "                           ZIVU Recipe Report                        Page:   1",
        NameLine(), ""};
    want.insert(want.end(), c.statistics.begin(), c.statistics.end());
    // The TAB of the third text line comes out as eight blanks, and the empty line is kept.
    want.insert(want.end(), {"8 lb pale malt", "", "        mash at 152 F"});
    EXPECT_EQ(Print(report, {}), want);
  }
  // Both cases printed a document on the same recorder; the last one is looked at.
  const auto& document = *printer_->documents().back();
  EXPECT_EQ(document.job_name, "PRecipe");
  EXPECT_EQ(document.title, "Recipe - Pale Ale");
  EXPECT_EQ(ProgramPrintJob().top_margin(), 3);
  EXPECT_EQ(ProgramPrintJob().bottom_margin(), 3);
  EXPECT_EQ(ProgramPrintJob().left_offset(), 10);
}

TEST_F(RecipeReportTest, LongTextBreaksToPageTwoWithANewHeader) {
  RecipeReport report = Pale();
  report.lines.clear();
  for (int i = 1; i <= 60; ++i) report.lines.push_back("line " + std::to_string(i));
  const std::vector<std::string> lines = Print(report, {});
  // Header 4 + statistics 8 = 12 counted: lines 1 to 44 fill page 1 (counter 56 > 55).
  const auto eject = std::find(lines.begin(), lines.end(), "\f");
  ASSERT_NE(eject, lines.end());
  EXPECT_EQ(*(eject - 1), "line 44");
  EXPECT_EQ(*(eject + 1),
            "                           ZIVU Recipe Report                        Page:   2");
  EXPECT_EQ(*(eject + 2), NameLine());
  EXPECT_EQ(*(eject + 3), "");
  EXPECT_EQ(*(eject + 4), "line 45");
  EXPECT_EQ(lines.back(), "line 60");
  // Page 2 starts at 4 and takes the 16 lines that are left, which brings the counter to 20, so
  // there is no second break.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 1);
}

// The first entry has every figure and two notes. The second has no ending gravity, bitterness or
// notes, so its alcohol and bitterness lines are missing, but its closing rule and empty line
// still print.
TEST_F(RecipeReportTest, LogEntriesWithTheirFiguresAndNotes) {
  RecipeReport report = Pale();
  RecipeLogEntry newer;
  newer.started = "04/01/1995";
  newer.bottled = "04/15/1995";
  newer.sg = 1.050;
  newer.fg = 1.010;
  newer.ibu = 12.5;
  newer.notes = {"fermented cool", "clear"};
  RecipeLogEntry older;
  older.started = "01/02/1995";
  older.bottled = "  /  /    ";
  older.sg = 1.048;
  PrintOptions options;
  options.text = false;
  options.statistics = false;
  options.log_entries = true;
  report.log_entries = {newer, older};
  const std::vector<std::string> want = {
      Header(1),
      NameLine(),
      "",
      std::string(33, '=') + " Log Entries " + std::string(33, '='),
      "   Date Started     : 04/01/1995",
      "   Date Bottled     : 04/15/1995",
      "   Starting Gravity : 1.050",
      "   Ending Gravity   : 1.010",
      "   Alcohol content  : 5.2%",
      "   Hop IBUs         : 12.50",
      "",
      "fermented cool",
      "clear",
      std::string(79, '='),
      "",
      "   Date Started     : 01/02/1995",
      "   Date Bottled     :   /  /    ",
      "   Starting Gravity : 1.048",
      "   Ending Gravity   : 0.000",
      "",
      std::string(79, '='),
      "",
  };
  EXPECT_EQ(Print(report, options), want);

  // Without log entries there is no banner, even when they are asked for.
  report.log_entries.clear();
  // The report still succeeds and prints its header, because the options did ask for something.
  EXPECT_EQ(Print(report, options), (std::vector<std::string>{Header(1), NameLine(), ""}));
}

TEST_F(RecipeReportTest, LogEntriesNameTheBitternessMethod) {
  RecipeReport report = Pale();
  RecipeLogEntry entry;
  entry.started = "04/01/1995";
  entry.ibu = 12.5;
  report.log_entries = {entry};
  report.ibu_method = IbuMethod::kTinseth;
  PrintOptions options;
  options.text = false;
  options.statistics = false;
  options.log_entries = true;
  const std::vector<std::string> lines = Print(report, options);
  // Stops the test before lines[8] could be read past the end.
  ASSERT_GE(lines.size(), 9u);
  // Three header lines, the banner, two dates and two gravities come first, as indexes 0 to 7;
  // there is no alcohol line without gravities. The label is 18 characters, one more than its 17
  // places, so the colon moves right by one.
  EXPECT_EQ(lines[8], "   Hop IBUs (Tinseth): 12.50");
}

// At 52 the check for 8 more lines gives 60, above 55, so the page breaks before the banner and
// not between the banner and its entry.
TEST_F(RecipeReportTest, EntryThatWouldNotFitStartsANewPage) {
  RecipeReport report = Pale();
  report.lines.assign(40, "x");  // counter 12 + 40 = 52: an entry needs 8 more
  RecipeLogEntry entry;
  entry.started = "04/01/1995";
  report.log_entries = {entry};
  PrintOptions options;
  options.log_entries = true;
  const std::vector<std::string> lines = Print(report, options);
  const auto eject = std::find(lines.begin(), lines.end(), "\f");
  ASSERT_NE(eject, lines.end());
  EXPECT_EQ(*(eject - 1), "x");
  // The three header lines of the new page stand between the eject and the banner.
  EXPECT_EQ(*(eject + 4), std::string(33, '=') + " Log Entries " + std::string(33, '='));
}

TEST_F(RecipeReportTest, NothingAskedNothingPrinted) {
  PrintOptions none;
  none.text = none.statistics = none.log_entries = false;
  EXPECT_FALSE(PrintRecipeReport(testing::kRecorderName, Pale(), none));
  // Not even an empty document was opened: the options are tested before the printer.
  EXPECT_TRUE(printer_->documents().empty());
}

}  // namespace
}  // namespace diduv
