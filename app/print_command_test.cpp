// The reports on the command line: the text output holds exactly the lines the report sent, with
// a form feed line for each page break the report made; the PDF shows the same lines on pages
// that start where the report's pages start; mistakes and failures end with their exit status
// and a plain message; the real program does it without a display.
#include "app/print_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "brewing/bitterness.h"
#include "brewing/color.h"
#include "brewing/formulation_memo.h"
#include "brewing/formulation_model.h"
#include "brewing/list_lines.h"
#include "database/data_lock.h"
#include "database/formulation_store.h"
#include "database/log_store.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/tables.h"
#include "database/tasting_store.h"
#include "recipes/formulator_window.h"
#include "shell/command_ids.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/recording_printer.h"
#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::RecordingPrinter;
using testing::WriteBytes;

// Sixteen characters in the exact form ReadClock accepts. It leaves the seconds at 0, so headers
// made at this time show "9: 5: 0", the hour, minute and second padded with a blank rather than a
// zero.
constexpr char kNow[] = "03/14/2027 09:05";

// Opened in binary so that the line ends are seen as the command wrote them. The LF that ends the
// last line adds no empty entry, and a page break arrives as an entry holding just "\f". A file
// that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// For comparisons of a whole file, where blanks and line ends count. A missing file gives an empty
// string, so it shows up as a mismatch with the wanted text.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line with its runs of blanks made one blank and its ends trimmed: how a line of the text
// output and the same line read back from the PDF compare.
std::string Squeezed(const std::string& line) {
  return QString::fromStdString(line).simplified().toStdString();
}

// The non-empty lines of each page of a PDF file, squeezed.
std::vector<std::vector<std::string>> PdfPages(const std::string& file) {
  // Needs the pdftotext tool on the PATH. The "-" sends its text to standard output, and -layout
  // keeps text that stands on one printed row together as one line, which the comparison with the
  // report's lines depends on.
  QProcess process;
  process.start(QStandardPaths::findExecutable("pdftotext"),
                {"-layout", QString::fromStdString(file), "-"});
  // The checks here are EXPECT because an ASSERT can stand only in a function returning void.
  // After a failure the function still returns what it read, and the caller's comparison fails
  // too.
  EXPECT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << "pdftotext (poppler-utils) failed";
  std::vector<std::vector<std::string>> pages;
  // pdftotext ends each page with a form feed, so the split leaves one empty piece after the last
  // page, removed below. Just one piece is taken away: a document whose last page is truly blank
  // still counts that page.
  QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
  if (!texts.isEmpty() && texts.back().trimmed().isEmpty()) texts.removeLast();
  for (const QString& text : texts) {
    // The page is added before its lines are looked at, so a blank page stays in the result as an
    // empty list and the page counts remain right.
    pages.emplace_back();
    for (const QString& line : text.split('\n')) {
      if (!line.trimmed().isEmpty()) pages.back().push_back(Squeezed(line.toStdString()));
    }
  }
  return pages;
}

// Each test starts from a fresh set of records: a plain recipe, a recipe long enough for two
// pages, and a log entry with one tasting for the plain recipe. SetUp stores them and closes the
// tables again, since the command under test opens, locks and closes the data directory itself.
class PrintCommandTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    ::setenv("DIDUV_NOW", kNow, 1);
    CopySeedFiles();
    Open();
    AddHop(0, "Cascade", 0, 5.5);
    RecipeData pale;
    // The name is stored as a code page 437 byte, so the tests also cover the conversion to UTF-8
    // on output. The hex escape ends at the "n", which is no hex digit.
    pale.name = "Pils\x84ner Pale";  // code page 437 a-umlaut
    pale.category = "Pale Ale";
    pale.method = "All Grain";
    pale.sg = 1.050;
    pale.fg = 1.010;
    pale.volume = 5;
    pale.unit = "gallons";
    pale.age_weeks = 3;
    // The leading TAB and the empty line are there on purpose: the text output must turn the first
    // into blanks and keep the second.
    pale.lines = {"Malts:", "\t8 lb pale malt", "", "Boil 60 minutes."};
    ASSERT_EQ(StoreRecipe(&pale).status, StoreOutcome::Status::kStored);
    pale_ = pale.id;
    RecipeData long_text;
    long_text.name = "Long Notes";
    // Sixty lines together with the header exceed one page of 55 lines but not two, so the report
    // breaks its page exactly once.
    for (int i = 1; i <= 60; ++i) long_text.lines.push_back("Note " + std::to_string(i));
    ASSERT_EQ(StoreRecipe(&long_text).status, StoreOutcome::Status::kStored);
    long_ = long_text.id;
    LogEntryData entry;
    entry.id_rcp = pale_;
    entry.date_started = "03/01/2027";
    entry.date_bottled = "03/15/2027";
    // The measured finishing gravity differs from the recipe's 1.010, so the recipe's statistics
    // show 5.2% alcohol and its log entry 4.9%; a report that mixed up the two records would be
    // noticed.
    entry.starting_gravity = "1.050";
    entry.finishing_gravity = "1.012";
    entry.hop_ibus = "32.5";
    entry.notes = "Pitched at 68 F\r\nDry hopped\tthree days";
    ASSERT_EQ(StoreLogEntry(&entry, nullptr, true).status, LogStoreOutcome::Status::kStored);
    batch_ = entry.id_log;
    TastingData tasting;
    tasting.id_log = batch_;
    tasting.judge = "Ann";
    // Fourteen days after the bottling date above, which is the age the judging report must print.
    tasting.date = "03/29/2027";
    // The ratings add up to 38, the total the judging report must show: 3 + 2 + 6 + 8 + 4 + 3 + 4
    // + 8. A changed rating needs a changed total there.
    tasting.ratings = {3, 2, 6, 8, 4, 3, 4, 8};
    const std::string notes = "Clean and bright\r\nA dry, bitter finish";
    ASSERT_TRUE(StoreTasting(&tasting, &notes));
    tasting_ = tasting.num_taste;
    Close();
  }
  // The environment belongs to the whole test process, so a clock left set would reach later
  // tests.
  void TearDown() override { ::unsetenv("DIDUV_NOW"); }

  std::string Out(const std::string& name) const { return File(name); }

  // Runs the command in this process; the output and messages land in out_ and err_.
  int Run(std::vector<std::string> args) {
    // The option goes last, which the parser allows since options may stand anywhere. A --data-dir
    // already in args would be overridden, because the parser keeps the last value it meets.
    args.insert(args.end(), {"--data-dir", dir()});
    // The streams are emptied first, so after a call they hold the output of that run alone, also
    // when a test calls Run in a loop.
    out_.str("");
    err_.str("");
    return RunPrintCommand(args, out_, err_);
  }

  int32_t pale_ = 0;
  int32_t long_ = 0;
  int32_t batch_ = 0;    // a log entry of pale_, bottled 03/15/2027, with notes
  int32_t tasting_ = 0;  // its tasting of 03/29/2027, with notes
  std::ostringstream out_;
  std::ostringstream err_;
};

// The page header at kNow, in UTF-8, for the recipe named cp437_name.
std::string Header(int page, const std::string& cp437_name) {
  // The name is padded before it is converted, while one character is still one byte. "Pilsäner
  // Pale" has 13 characters and gets 37 blanks; padded as UTF-8, where the umlaut takes two bytes,
  // it would get 36.
  return Spaces(27) + "ZIVU Recipe Report" + Spaces(24) + "Page:   " + std::to_string(page) +
         "\n03/14/2027  9: 5: 0" + Spaces(3) + Spaces(5) + Cp437ToUtf8(PadRight(cp437_name, 50)) +
         "\n\n";
}

TEST_F(PrintCommandTest, TextOutputHoldsTheReportsLines) {
  // The figures come from the recipe stored in SetUp, as the report formats them: a volume of 5
  // prints as 5.0. The empty line at the end belongs to the statistics and is absent when they are
  // switched off.
  const std::string stats =
      "   Category         :  Pale Ale\n"
      "   Method           :  All Grain\n"
      "   Starting Gravity :  1.050\n"
      "   Ending Gravity   :  1.010\n"
      "   Alcohol content  :  5.2%\n"
      "   Recipe Makes     :  5.0 gallons\n"
      "   Age Beer         :  3 weeks.\n"
      "\n";
  // TABs as eight blanks; the name in UTF-8.
  const std::string text = "Malts:\n        8 lb pale malt\n\nBoil 60 minutes.\n";
  const std::string header = Header(1, "Pils\x84ner Pale");
  // The title row is as wide as the closing rule: 33 + 13 + 33 = 79. The TAB in the notes becomes
  // a fixed eight blanks and does not run to a tab stop: after the ten characters of "Dry hopped",
  // a stop at column 16 would have given six.
  const std::string entry = Replicate('=', 33) + " Log Entries " + Replicate('=', 33) +
                            "\n   Date Started     : 03/01/2027\n   Date Bottled     : 03/15/2027\n"
                            "   Starting Gravity : 1.050\n   Ending Gravity   : 1.012\n"
                            "   Alcohol content  : 4.9%\n   Hop IBUs         : 32.50\n\n"
                            "Pitched at 68 F\nDry hopped        three days\n" +
                            Replicate('=', 79) + "\n\n";
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string want;
  } const kCases[] = {
      {"statistics and text", {}, header + stats + text},
      {"text only", {"--no-statistics"}, header + text},
      {"statistics only", {"--no-text"}, header + stats},
      {"with the log entries", {"--log-entries", "--no-text"}, header + stats + entry},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The report's switches are added after the --text option, so these cases also show that a
    // switch is recognised behind an option with a value.
    std::vector<std::string> args = {"print", "recipe", std::to_string(pale_), "--text",
                                     Out("r.txt")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), 0) << err_.str();
    // The whole file is compared, so a stray line, a missing blank at a line's end or an
    // unexpected form feed fails the case.
    EXPECT_EQ(ReadAll(Out("r.txt")), c.want);
    EXPECT_EQ(err_.str(), "");
  }
}

// The PDF holds the text output's lines on the report's own pages: the page has room for the
// report's 55 lines, so no sheet ends before the report breaks its page.
TEST_F(PrintCommandTest, PdfShowsTheTextOutputsLinesOnTheReportsPages) {
  ASSERT_EQ(Run({"print", "recipe", std::to_string(long_), "--pdf", Out("r.pdf"), "--text",
                 Out("r.txt")}),
            0)
      << err_.str();
  const std::vector<std::string> text = ReadLines(Out("r.txt"));
  // Starts with one page, because the report writes no form feed before its first page; each form
  // feed line then opens the next.
  std::vector<std::vector<std::string>> report_pages(1);
  for (const std::string& line : text) {
    // The form feed has to be looked for before squeezing: simplified() treats it as white space,
    // and the page break would pass for a blank line.
    if (line == "\f") {
      report_pages.emplace_back();
    } else if (!Squeezed(line).empty()) {
      report_pages.back().push_back(Squeezed(line));
    }
  }
  // An ASSERT, since the next check reads the second page.
  ASSERT_EQ(report_pages.size(), 2u) << "60 text lines pass the report's 55 lines once";
  EXPECT_EQ(report_pages[1][0], "ZIVU Recipe Report Page: 2");

  const std::vector<std::vector<std::string>> pdf = PdfPages(Out("r.pdf"));
  std::vector<std::string> pdf_lines;
  std::vector<std::string> pdf_page_starts;
  for (const std::vector<std::string>& page : pdf) {
    // A page without text has no first line, and front() on an empty list is undefined.
    if (!page.empty()) pdf_page_starts.push_back(page.front());
    pdf_lines.insert(pdf_lines.end(), page.begin(), page.end());
  }
  std::vector<std::string> text_lines;
  for (const std::vector<std::string>& page : report_pages) {
    text_lines.insert(text_lines.end(), page.begin(), page.end());
    // The flat comparison below proves the lines and their order but not where the pages break.
    // This check ties the start of each report page to the start of a PDF page.
    EXPECT_NE(std::find(pdf_page_starts.begin(), pdf_page_starts.end(), page.front()),
              pdf_page_starts.end())
        << page.front();
  }
  EXPECT_EQ(pdf_lines, text_lines);
  EXPECT_EQ(pdf.size(), report_pages.size());
  // The PDF is announced before the text file. The line count takes in blank lines and form feed
  // lines, because each is an entry of the transcript.
  EXPECT_EQ(out_.str(), std::to_string(pdf.size()) + " pages written to " + Out("r.pdf") + ".\n" +
                            std::to_string(text.size()) + " lines written to " + Out("r.txt") +
                            ".\n");
}

TEST_F(PrintCommandTest, MistakesAndFailuresEndWithTheirStatus) {
  DataDirectoryLock other_copy;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* now;
    int want_status;
    const char* want_message;
  } const kCases[] = {
      {"no output", {"print", "recipe", "1"}, kNow, 2, "Name the output"},
      {"no report", {"print", "--pdf", "x.pdf"}, kNow, 2, "Name the report"},
      {"unknown report", {"print", "menu", "1", "--pdf", "x.pdf"}, kNow, 2, "no report menu"},
      {"unknown option",
       {"print", "recipe", "1", "--notes", "--pdf", "x.pdf"},
       kNow,
       2,
       "Unknown option --notes for print recipe"},
      {"not an ID", {"print", "recipe", "0", "--pdf", "x.pdf"}, kNow, 2, "0 is not an ID"},
      {"two IDs", {"print", "recipe", "1", "2", "--pdf", "x.pdf"}, kNow, 2, "needs ID"},
      {"a clock not of the form",
       {"print", "recipe", "1", "--pdf", "x.pdf"},
       "2027-03-14 09:05",
       2,
       "DIDUV_NOW must be"},
      {"a day that does not exist",
       {"print", "recipe", "1", "--pdf", "x.pdf"},
       "02/29/2027 09:05",
       2,
       "DIDUV_NOW must be"},
      {"no such recipe",
       {"print", "recipe", "99", "--text", "x.txt"},
       kNow,
       1,
       "There is no recipe with the ID 99."},
      {"nothing asked for",
       {"print", "recipe", "1", "--text", "x.txt", "--no-text", "--no-statistics"},
       kNow,
       1,
       "leave nothing to print"},
      {"a file that cannot be written",
       {"print", "recipe", "1", "--pdf", "/no/such/folder/x.pdf"},
       kNow,
       1,
       "diduv: Cannot write /no/such/folder/x.pdf: No such file or directory.\n"},
      {"a bitterness method the program does not know",
       {"print", "recipe", "1", "--ibu-method", "garetz", "--pdf", "x.pdf"},
       kNow,
       2,
       "diduv: --ibu-method takes table, tinseth or rager, not garetz; see diduv --help.\n"},
      {"a colour method without its name",
       {"print", "recipe", "1", "--pdf", "x.pdf", "--color-method="},
       kNow,
       2,
       "diduv: --color-method takes sum, morey or daniels; see diduv --help.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ::setenv("DIDUV_NOW", c.now, 1);
    EXPECT_EQ(Run(c.args), c.want_status);
    EXPECT_NE(err_.str().find(c.want_message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }

  ::setenv("DIDUV_NOW", kNow, 1);
  std::ostringstream out, err;
  EXPECT_EQ(
      RunPrintCommand({"print", "recipe", "1", "--text", Out("x.txt"), "--data-dir", File("empty")},
                      out, err),
      1);
  EXPECT_NE(err.str().find("There are no recipe tables in"), std::string::npos) << err.str();

  ASSERT_EQ(other_copy.Acquire(dir()), "");
  EXPECT_EQ(Run({"print", "recipe", "1", "--text", Out("x.txt")}), 1);
  EXPECT_NE(err_.str().find("already running"), std::string::npos) << err_.str();
}

// A write cut short (a full disk; here the process's limit on the size of a file) is a failure
// with the reason where the system gives one, never "written": no cut or empty file takes the
// name asked for, and a file there before stays as it was.
TEST_F(PrintCommandTest, AWriteCutShortIsAFailureAndLeavesNoCutFile) {
  ::setenv("DIDUV_NOW", kNow, 1);
  WriteBytes(Out("before.pdf"), "the PDF printed before");
  struct Case {
    const char* name;
    std::string option;
    std::string file;
    rlim_t limit;
    std::string says;  // the start of the message
  } const cases[] = {
      {"text output past the limit", "--text", Out("cut.txt"), 100,
       "diduv: Cannot write " + Out("cut.txt") + ": File too large.\n"},
      {"a PDF past the limit", "--pdf", Out("cut.pdf"), 4096,
       "diduv: Cannot write " + Out("cut.pdf")},
      {"a PDF over one printed before", "--pdf", Out("before.pdf"), 4096,
       "diduv: Cannot write " + Out("before.pdf")},
      {"text output to a folder", "--text", dir(), RLIM_INFINITY,
       "diduv: Cannot write " + dir() + ": Is a directory.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool folder = c.file == dir();
    const std::string before = !folder && Exists(c.file) ? ReadBytes(c.file) : "";
    // A write past the limit fails with EFBIG instead of ending the process.
    const sighandler_t was = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = c.limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int status = Run({"print", "recipe", std::to_string(pale_), c.option, c.file});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, was);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str().rfind(c.says, 0), 0u) << err_.str();
    if (!folder) {
      EXPECT_EQ(Exists(c.file) ? ReadBytes(c.file) : "", before);
    }
    EXPECT_FALSE(Exists(c.file + ".$$$"));
  }
}

// The brewing log's printouts: the PDF holds the text output's lines; the log and the judging show
// the stored entry and tasting (the comments only with --notes); the labels repeat the proposed
// or the given number of times, running over the sheets without a form feed in the text, since
// those page ends are the paper's, not the report's.
TEST_F(PrintCommandTest, LogJudgingAndLabelsAsPdfAndText) {
  const std::string log = std::to_string(batch_);
  const std::string n = std::to_string(tasting_);
  // Each label carries this line once, so counting it counts the labels.
  const std::string bottled = "Bottled on 03/15/2027";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> want_lines;  // squeezed lines the text must hold
    std::vector<std::string> unwanted;    // squeezed lines it must not hold
    size_t want_label_count;              // lines holding bottled (labels only)
    // A count above 0 must match exactly; 0 means that the text has to run over at least four
    // sheets.
    int want_pdf_pages;
  } const kCases[] = {
      {"log",
       {"print", "log", log},
       {"ZIVU Log Report Page: 1", "Date Bottled : 03/15/2027", "Alcohol content : 5%",
        "Hop IBUs : 32.5", "Pitched at 68 F", "Dry hopped three days"},
       {},
       0,
       1},
      {"judging",
       {"print", "judging", log, n},
       {"ZIVU Judging Report Page: 1", "Judged by : Ann", "Judged on : 03/29/2027",
        "Age when tasted : 14 days", "Total : 38"},
       {"Comments:", "Clean and bright"},
       0,
       1},
      {"judging with its notes",
       {"print", "judging", log, n, "--notes"},
       {"Comments:", "Clean and bright", "A dry, bitter finish"},
       {},
       0,
       1},
      {"labels as proposed",
       {"print", "labels", log},
       {"Pilsäner Pale", "4.9% alc"},
       {"\f"},
       48,
       0},
      {"three labels",
       {"print", "labels", log, "--count", "3"},
       {"Batch " + log + " SG 1.050 FG 1.012"},
       {},
       3,
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // All the cases share the two file names, as each run replaces what the one before it wrote.
    args.insert(args.end(), {"--pdf", Out("r.pdf"), "--text", Out("r.txt")});
    ASSERT_EQ(Run(args), 0) << err_.str();
    std::vector<std::string> text;
    size_t labels = 0;
    for (const std::string& line : ReadLines(Out("r.txt"))) {
      if (Squeezed(line) == bottled) ++labels;
      if (!Squeezed(line).empty()) text.push_back(line == "\f" ? line : Squeezed(line));
    }
    for (const std::string& want : c.want_lines) {
      EXPECT_NE(std::find(text.begin(), text.end(), want), text.end()) << want;
    }
    for (const std::string& unwanted : c.unwanted) {
      EXPECT_EQ(std::find(text.begin(), text.end(), unwanted), text.end()) << unwanted;
    }
    EXPECT_EQ(labels, c.want_label_count);
    const std::vector<std::vector<std::string>> pdf = PdfPages(Out("r.pdf"));
    std::vector<std::string> pdf_lines;
    for (const std::vector<std::string>& page : pdf) {
      pdf_lines.insert(pdf_lines.end(), page.begin(), page.end());
    }
    // The pages are joined before comparing, because label sheets end where the paper does and the
    // text file does not mark those places.
    EXPECT_EQ(pdf_lines, text);
    if (c.want_pdf_pages > 0) {
      EXPECT_EQ(static_cast<int>(pdf.size()), c.want_pdf_pages);
    } else {
      EXPECT_GE(pdf.size(), 4u) << "48 labels of six lines run over several sheets";
    }
  }
  // The IDs 99 and 9 are well formed and fail on lookup with status 1. The others are refused by
  // the parser with status 2: a missing operand, a count of three digits, and a switch that
  // belongs to the judging report.
  struct Refusal {
    std::vector<std::string> args;
    int want_status;
    const char* want_message;
  } const kRefusals[] = {
      {{"print", "log", "99", "--text", "x.txt"}, 1, "There is no log entry with the ID 99."},
      {{"print", "judging", log, "9", "--text", "x.txt"}, 1, "has no tasting 9."},
      {{"print", "judging", log, "--text", "x.txt"}, 2, "needs LOGID TASTING"},
      {{"print", "labels", log, "--count", "100", "--text", "x.txt"}, 2, "from 0 to 99"},
      {{"print", "log", log, "--notes", "--text", "x.txt"}, 2, "Unknown option --notes"},
  };
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.want_message);
    EXPECT_EQ(Run(r.args), r.want_status);
    EXPECT_NE(err_.str().find(r.want_message), std::string::npos) << err_.str();
  }
}

// A formulated recipe prints as its formulator window prints it right after opening it: the
// formulator's statistics with the figures recalculated, the malt and hop lists and the notes.
TEST_F(PrintCommandTest, AFormulatedRecipePrintsAsItsWindowPrintsIt) {
  Open();
  const std::vector<MaltEntry> malts = ListMalts();
  const std::vector<StyleEntry> styles = ReferenceStyles();
  ASSERT_GE(malts.size(), 2u);
  ASSERT_GE(styles.size(), 3u);
  Formulation f;
  f.name = "Seeded Pale";
  f.style_line = FormulatorStyleLines()[2];
  f.method = "All Grain";
  std::vector<std::string> picked;
  for (const MaltEntry& m : {malts[0], malts[1]}) {
    picked.push_back(MaltListLine(m.name, m.gravity, m.lovibond, m.mash));
  }
  PickMalts(picked, &f.malts);
  PickHops(ReferenceHopLines(), &f.hops);
  f.notes = "Mash at 152 F\r\nDry hop\tthree days";
  RecipeData recipe = FormulationRecipe(f);
  ASSERT_EQ(StoreFormulation(&recipe).status, StoreOutcome::Status::kStored);
  Close();

  ASSERT_EQ(Run({"print", "recipe", std::to_string(recipe.id), "--text", Out("f.txt")}), 0)
      << err_.str();
  const std::vector<std::string> printed = ReadLines(Out("f.txt"));

  Open();
  SetClock([] {
    std::tm tm{};
    tm.tm_year = 2027 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    return tm;
  });
  FakeShell shell;
  RecordingPrinter recorder;
  ScriptedDialogs dialogs;  // the print options as they open: text and statistics
  {
    FormulatorWindow window(shell, recipe.id);
    window.HandleCommand(kCmPrint);
  }
  std::vector<std::string> window_lines;
  for (const std::string& line : recorder.Lines()) window_lines.push_back(Cp437ToUtf8(line));
  EXPECT_EQ(printed, window_lines);
  ASSERT_GE(printed.size(), 20u);
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Malts/Sugars:"), printed.end());
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Dry hop  three days"), printed.end());
  EXPECT_EQ(printed[3].substr(0, 23), "   Category         :  ");
  EXPECT_NE(printed[3].find(TrimRight(styles[2].name)), std::string::npos) << printed[3];
}

// The methods of the command line name themselves beside the figures they make, for that run
// only: the saved choice (the defaults here) prints as before.
TEST_F(PrintCommandTest, AReportPrintedByOtherMethodsNamesThem) {
  Open();
  const std::vector<MaltEntry> malts = ListMalts();
  ASSERT_FALSE(malts.empty());
  Formulation f;
  f.name = "Late Hopped Pale";
  f.style_line = FormulatorStyleLines()[0];
  ASSERT_GT(malts[0].lovibond, 0);
  f.malts.lines = {FormulatedMaltLine(9, "lb.", malts[0].name)};
  f.hops.lines = {FormulatedHopLine(1, "oz.", "Cascade", 5.5, 60),
                  FormulatedHopLine(1, "oz.", "Cascade", 5.5, 5)};
  RecipeData recipe = FormulationRecipe(f);
  ASSERT_EQ(StoreFormulation(&recipe).status, StoreOutcome::Status::kStored);
  Close();
  const auto statistics = [&](std::vector<std::string> methods) {
    std::vector<std::string> args = {"print",  "recipe",     std::to_string(recipe.id),
                                     "--text", Out("m.txt"), "--no-text"};
    args.insert(args.end(), methods.begin(), methods.end());
    EXPECT_EQ(Run(args), 0) << err_.str();
    return ReadLines(Out("m.txt"));
  };
  const std::vector<std::string> saved = statistics({});
  const std::vector<std::string> chosen =
      statistics({"--ibu-method=tinseth", "--color-method", "Morey"});
  ASSERT_EQ(saved.size(), 14u);
  ASSERT_EQ(chosen.size(), 14u);
  EXPECT_EQ(saved[10].substr(0, 21), "   Color (srm)      :");
  EXPECT_EQ(saved[12].substr(0, 22), "   Hop IBUs         : ");
  EXPECT_EQ(chosen[10].substr(0, 21), "   Color (Morey SRM):");
  EXPECT_EQ(chosen[12].substr(0, 23), "   Hop IBUs (Tinseth): ");
  // The same sums by the other curves: Morey over the colour sum, Tinseth over the same gravity
  // of the boil, where the 5-minute hops count too.
  const double mcu = ValReal(saved[10].substr(21));
  EXPECT_EQ(chosen[10].substr(21), StrReal(MoreySrm(mcu), 5, 1));
  const double og = ValReal(saved[5].substr(23));
  EXPECT_EQ(chosen[12].substr(23), StrReal(HopIbu(5, 1, 5.5, 60, og, {}, IbuMethod::kTinseth) +
                                               HopIbu(5, 1, 5.5, 5, og, {}, IbuMethod::kTinseth),
                                           4, 1));
  for (size_t i : {3, 4, 5, 6, 7, 8, 9, 11}) EXPECT_EQ(chosen[i], saved[i]) << i;
  // Nothing of the options is kept: the next run prints by the saved choice again.
  EXPECT_EQ(statistics({}), saved);
  // The choice saved in the preferences file, which the options replace for their run.
  WriteBytes(File("DIDUV.INI"), "ibu.method=rager\ncolor.scale=ebc\n");
  const std::vector<std::string> rager = statistics({});
  ASSERT_EQ(rager.size(), 14u);
  EXPECT_EQ(rager[10].substr(0, 21), "   Color (EBC)      :");
  EXPECT_EQ(rager[12].substr(0, 22), "   Hop IBUs (Rager) : ");
  EXPECT_EQ(statistics({"--ibu-method", "table", "--srm"}), saved);
}

// The program itself, as a script runs it on a machine without a display.
TEST_F(PrintCommandTest, TheProgramPrintsWithoutADisplay) {
  const ProgramRun run =
      RunBuiltProgram({"--data-dir", QString::fromStdString(dir()), "print", "recipe",
                       QString::number(pale_), "--pdf", QString::fromStdString(Out("p.pdf")),
                       "--text=" + QString::fromStdString(Out("p.txt"))},
                      {{"DIDUV_NOW", kNow}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "nothing from Qt on standard error";
  EXPECT_EQ(run.out,
            "1 page written to " + Out("p.pdf") + ".\n15 lines written to " + Out("p.txt") + ".\n");
  const std::vector<std::vector<std::string>> pdf = PdfPages(Out("p.pdf"));
  ASSERT_EQ(pdf.size(), 1u);
  std::vector<std::string> text;
  for (const std::string& line : ReadLines(Out("p.txt"))) {
    if (!Squeezed(line).empty()) text.push_back(Squeezed(line));
  }
  EXPECT_EQ(pdf[0], text);
  EXPECT_EQ(pdf[0][1], "03/14/2027 9: 5: 0 Pilsäner Pale");

  // A page that cannot be written: the reason in one line, nothing of Qt's.
  const ProgramRun failed =
      RunBuiltProgram({"--data-dir", QString::fromStdString(dir()), "print", "recipe",
                       QString::number(pale_), "--pdf", "/no/such/folder/p.pdf"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "diduv: Cannot write /no/such/folder/p.pdf: No such file or directory.\n");
}

}  // namespace
}  // namespace diduv
