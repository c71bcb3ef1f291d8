// The brewing log's printouts on the recording printer, line by line: the log report, the
// judging report and the bottle labels.
#include <gtest/gtest.h>

#include "printing/print_job.h"
#include "reports/judging_report.h"
#include "reports/label_sheet.h"
#include "reports/log_report.h"
#include "storage/text.h"
#include "testing/recording_printer.h"

namespace diduv {
namespace {

using testing::kRecorderName;
using testing::RecordingPrinter;

// The reports take the time as a parameter and print it unchanged, so whole pages can be compared
// with fixed text.
const std::string kPrintedAt = "03/30/1994  9: 5: 3";

// A page tall enough that only the reports' own page breaks show.
RecordingDeviceSettings TallPage() {
  RecordingDeviceSettings settings;
  // At the default height the recorder's page holds 43 lines and would end before the reports' own
  // limit of 55 is reached.
  settings.printable_height = 100000;
  return settings;
}

// An entry for which each optional line is printed; tests zero or replace single fields to make a
// line go away. The names are padded with blanks as the records hold them, so the tests also cover
// where a report trims them and where it must not.
LogPrintRecords Records() {
  LogPrintRecords r;
  r.recipe_found = true;
  r.recipe_name = PadRight("Pale Ale", 50);
  r.category = PadRight("Classic Pale Ale", 25);
  r.batch_quantity = 5;
  r.batch_unit = "gallons";
  r.log_found = true;
  r.id_log = 12;
  r.date_started = "03/14/1994";
  r.date_bottled = "03/28/1994";
  r.starting_gravity = 1.050;
  r.finishing_gravity = 1.012;
  r.hop_ibus = 24.5;
  r.notes = {"Pitched at 68 F", "\tDry hopped"};
  return r;
}

// Title and gap have to repeat the report's own constants, blanks included. The name is padded to
// 50 before centring, as in Records().
std::vector<std::string> Header(const std::string& title, const std::string& gap, int page) {
  return {Spaces(30) + title + "Page: " + StrInt(page, 3),
          kPrintedAt + gap + CenterText(PadRight("Pale Ale", 50), 60), ""};
}

std::vector<std::string> LogHeader(int page) {
  return Header("ZIVU Log Report" + Spaces(24), "   ", page);
}

// Puts the parts end to end; an empty part adds nothing, which lets a case leave out an optional
// block.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Whole documents are compared, so an optional line that should be absent fails the test just as a
// wrong one does.
TEST(LogReportTest, LinesAsLaidOut) {
  struct Case {
    const char* name;
    double finishing;
    double ibus;
    std::vector<std::string> body;
  } const kCases[] = {
      {"every line",
       1.012,
       24.5,
       {"   Starting Gravity : 1.050", "   Ending Gravity   : 1.012", "   Alcohol content  : 5%",
        "   Hop IBUs         :  24.5"}},
      {"finishing gravity 0: no alcohol; no IBUs: no IBU line",
       0,
       0,
       {"   Starting Gravity : 1.050", "   Ending Gravity   : 0.000"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case keeps the documents of earlier cases out of the comparison.
    RecordingPrinter printer(TallPage());
    LogPrintRecords r = Records();
    r.finishing_gravity = c.finishing;
    r.hop_ibus = c.ibus;
    ASSERT_TRUE(PrintLogReport(r, kPrintedAt, kRecorderName));
    EXPECT_EQ(printer.documents().back()->job_name, "PLog");
    // The name's padding is no part of the title a PDF file is proposed under.
    EXPECT_EQ(printer.documents().back()->title, "Log - Pale Ale");
    // The two date lines are common to the cases; the case's own lines follow, then the empty line
    // that parts the entry from the notes.
    std::vector<std::string> body = {"   Date Started     : 03/14/1994",
                                     "   Date Bottled     : 03/28/1994"};
    body.insert(body.end(), c.body.begin(), c.body.end());
    body.push_back("");
    // The TAB that opens the second note must come out as eight blanks.
    EXPECT_EQ(printer.Lines(),
              Join({LogHeader(1), body, {"Pitched at 68 F", Spaces(8) + "Dry hopped"}}));
  }
}

// The two names fall on either side of the 17-character label width: "Hop IBUs (Rager)" has 16 and
// gets one blank before the colon, "Hop IBUs (Tinseth)" has 18 and gets none.
TEST(LogReportTest, ABitternessMethodOtherThanTheTableIsNamed) {
  for (const auto& [method, want] : {std::pair{IbuMethod::kTinseth, "   Hop IBUs (Tinseth):  24.5"},
                                     std::pair{IbuMethod::kRager, "   Hop IBUs (Rager) :  24.5"}}) {
    SCOPED_TRACE(want);
    RecordingPrinter printer(TallPage());
    ASSERT_TRUE(PrintLogReport(Records(), kPrintedAt, kRecorderName, method));
    const std::vector<std::string> lines = printer.Lines();
    // Stops the test before the index below could run past the end.
    ASSERT_GE(lines.size(), 9u);
    // Three header lines, two dates, two gravities and the alcohol line come first, so the
    // bitterness is at index 8.
    EXPECT_EQ(lines[8], want);
  }
}

TEST(LogReportTest, SixtyNotesLinesBreakAfterTheFortyFifthWithAHeader) {
  RecordingPrinter printer(TallPage());
  LogPrintRecords r = Records();
  // Both zeros are needed for the figures below: the alcohol and bitterness lines would each add 1
  // to the count, and the break would come after the 43rd note instead.
  r.finishing_gravity = 0;
  r.hop_ibus = 0;
  r.notes.clear();
  for (int i = 1; i <= 60; ++i) r.notes.push_back("note " + StrInt(i));
  ASSERT_TRUE(PrintLogReport(r, kPrintedAt, kRecorderName));
  const std::vector<std::string> lines = printer.Lines();
  // The header counts 4 and the entry 7, so the 45th notes line makes 56, above 55: the page
  // breaks after it. Printed: 3 header lines and 5 of the entry before the notes.
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(lines[8 + 44], "note 45");
  // The form feed is a line of its own at index 53, so the second header takes 54 to 56 and the
  // notes go on at 57.
  EXPECT_EQ(lines[8 + 45], "\f");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 54, lines.begin() + 57), LogHeader(2));
  EXPECT_EQ(lines[57], "note 46");
  // The 15 notes left over bring the second page's count to only 19, so there is no further break.
  EXPECT_EQ(lines.back(), "note 60");
}

// A missing entry is no failure: the call still succeeds and the header still carries the recipe
// name.
TEST(LogReportTest, MissingEntryPrintsTheHeaderOnly) {
  RecordingPrinter printer(TallPage());
  LogPrintRecords r = Records();
  r.log_found = false;
  ASSERT_TRUE(PrintLogReport(r, kPrintedAt, kRecorderName));
  EXPECT_EQ(printer.Lines(), LogHeader(1));
}

// The ratings are in the order of the printed lines and add up to 50. The total is given as text
// in three places, " 50", because the report prints it as it stands and does not add up the
// ratings.
JudgingReportData Judging() {
  JudgingReportData j;
  j.judged_by = "A. Judge";
  j.judged_on = "04/11/1994";
  j.tasting.ratings = {4, 3, 8, 10, 5, 5, 5, 10};
  j.total_text = " 50";
  return j;
}

// The ratings block is the same in each case; only the age line before it and the comments after
// it vary.
TEST(JudgingReportTest, LinesAsLaidOut) {
  const std::vector<std::string> ratings = {"",
                                            "   Appearance (14%)",
                                            "     Clarity       :  4",
                                            "     Head Retention:  3",
                                            "",
                                            "   Aroma/Bouquet (16%)",
                                            "     Aroma/Bouquet :  8",
                                            "",
                                            "   Taste (50%)",
                                            "     Balance       : 10",
                                            "     Aftertaste    :  5",
                                            "     Bubbles       :  5",
                                            "     Body          :  5",
                                            "",
                                            "   Overall (20%)",
                                            "     Drinkability  : 10",
                                            "",
                                            "   Total           : 50",
                                            ""};
  struct Case {
    const char* name;
    std::string judged_on;
    bool has_notes;
    std::vector<std::string> age;
    std::vector<std::string> comments;
  } const kCases[] = {
      {"14 days after bottling, with notes",
       "04/11/1994",
       true,
       {"   Age when tasted : 14 days"},
       {"   Comments:", "Malty", "", "Clean finish"}},
      {"on the bottling day: no age; Notes not used: no comments", "03/28/1994", false, {}, {}},
      {"no date: no age", "", false, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingPrinter printer(TallPage());
    JudgingReportData j = Judging();
    j.judged_on = c.judged_on;
    j.has_notes = c.has_notes;
    // Set in each case, also where Notes was not used: has_notes alone decides whether comments
    // are printed. The text holds an empty line and a last line with no line break, and both must
    // be handled.
    j.notes = "Malty\r\n\r\nClean finish";
    ASSERT_TRUE(PrintJudgingReport(j, Records(), kPrintedAt, kRecorderName));
    EXPECT_EQ(printer.documents().back()->job_name, "PJudge");
    EXPECT_EQ(printer.documents().back()->title, "Judging - Pale Ale");
    // The category keeps its padding to 25 characters, while an empty date leaves its label with
    // nothing after it.
    EXPECT_EQ(printer.Lines(),
              Join({Header("ZIVU Judging Report" + Spaces(18), "     ", 1),
                    {"   Category        : Classic Pale Ale         ",
                     "   Judged by       : A. Judge", "   Judged on       : " + c.judged_on},
                    c.age,
                    ratings,
                    c.comments}));
  }
}

TEST(LabelSheetTest, DefaultLines) {
  struct Case {
    const char* name;
    std::string recipe;
    double finishing;
    std::string batch;
    std::string alcohol;
  } const kCases[] = {
      {"both gravities", "Pale Ale", 1.012, "Batch 12   SG 1.050 FG 1.012", "4.9% alc"},
      {"finishing gravity 0", "Pale Ale", 0, "Batch 12   SG 1.050", ""},
      {"a 40-character name is cut to 33", std::string(40, 'N'), 1.012,
       "Batch 12   SG 1.050 FG 1.012", "4.9% alc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogPrintRecords r = Records();
    // Padded to 50 so that the name is only centred properly if the blanks are trimmed first.
    r.recipe_name = PadRight(c.recipe, 50);
    r.finishing_gravity = c.finishing;
    const LabelLines lines = DefaultLabelLines(r);
    // For a name of up to 33 characters substr changes nothing, so one expression serves the short
    // and the cut names.
    EXPECT_EQ(lines[0], CenterText(c.recipe.substr(0, 33), 33));
    EXPECT_EQ(lines[1], CenterText("Bottled on 03/28/1994", 33));
    EXPECT_EQ(lines[2], CenterText(c.batch, 33));
    // Without alcohol the line must be truly empty, not 33 blanks.
    EXPECT_EQ(lines[3], c.alcohol.empty() ? "" : CenterText(c.alcohol, 33));
  }
  // Checked against literal blanks rather than CenterText, which the report uses too: 8 characters
  // in 33 leave 25, of which 12 go in front and none are added behind.
  EXPECT_EQ(DefaultLabelLines(Records())[3], Spaces(12) + "4.9% alc");
}

// Two counts inside the range come back without a reason, and one on each side of it is held at 0
// or 99 with its reason. The imperial gallon is the larger one, hence more labels for the same
// quantity.
TEST(LabelSheetTest, ProposedCountsAreHeldWithinTheField) {
  struct Case {
    double quantity;
    const char* unit;
    int count;
    const char* reason;
  } const kCases[] = {
      {5, "gallons", 48, ""},
      {5, "imp gal", 59, ""},
      {0.4, "gallons", 0, "a batch under half a gallon"},
      {99.9, "gallons", 99, "more than 99 bottles"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.quantity) + c.unit);
    const LabelCountProposal p = ProposeLabels(c.quantity, c.unit);
    EXPECT_EQ(p.count, c.count);
    EXPECT_EQ(p.reason, c.reason);
  }
}

// The cases separate the two ways a text can be too big: a line that is too long is shortened
// without a flag, and only text after the fourth line break sets more_lines.
TEST(LabelSheetTest, TextSplitsIntoFourLinesOfAtMost34) {
  struct Case {
    const char* name;
    std::string text;
    LabelLines lines;
    bool more;
  } const kCases[] = {
      {"four lines", "a\r\nb\r\nc\r\nd", {"a", "b", "c", "d"}, false},
      {"a 35-character line prints as 34",
       std::string(35, 'x') + "\r\nb",
       {std::string(34, 'x'), "b", "", ""},
       false},
      {"a fifth line does not fit", "a\r\nb\r\nc\r\nd\r\ne", {"a", "b", "c", "d"}, true},
      {"a line break after the fourth line is no fifth line",
       "a\r\nb\r\nc\r\nd\r\n",
       {"a", "b", "c", "d"},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SplitLabel split = SplitLabelText(c.text);
    EXPECT_EQ(split.lines, c.lines);
    EXPECT_EQ(split.more_lines, c.more);
  }
}

// The same recorder takes both print runs, and back() picks the document printed last.
TEST(LabelSheetTest, EachLabelIsFourLinesAndTwoEmptyOnes) {
  RecordingPrinter printer(TallPage());
  ASSERT_TRUE(PrintLabelSheet({"a", "b", "c", "d"}, 2, kRecorderName, "Irish Red Ale"));
  EXPECT_EQ(printer.documents().back()->job_name, "PLabels");
  EXPECT_EQ(printer.documents().back()->title, "Labels - Irish Red Ale");
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(printer.Lines(),
            (std::vector<std::string>{"a", "b", "c", "d", "", "", "a", "b", "c", "d", "", ""}));
  // Zero labels still open and end a document, so the call succeeds with a title but no lines.
  ASSERT_TRUE(PrintLabelSheet({"a", "b", "c", "d"}, 0, kRecorderName, ""));
  EXPECT_EQ(printer.documents().back()->title, "Labels");  // no name: the report alone
  EXPECT_EQ(printer.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace diduv
